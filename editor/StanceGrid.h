#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class TNation;
class TScenarioDocument;

// Every nation's stance toward every other as a table: the row's nation toward the column's,
// as stored (-128 to 127). Rows and columns stand by alliance (in the order of the alliance
// list, nations without one last), then in nation order; a filter keeps the rows of one
// alliance. The table follows the document's signals.
class TStanceGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TRole {
        AllianceRole = Qt::UserRole + 1, // header: the alliance the nation is grouped under
        GroupStartRole,                  // header: true for the first nation of its group
        StanceRole,                      // cell: the stance as an integer
    };

    explicit TStanceGridModel(TScenarioDocument &document, QObject *parent = nullptr);

    // No filter: all nations; otherwise the rows of that alliance ("" for those without one).
    void SetAllianceFilter(const std::optional<QString> &alliance);
    const std::optional<QString> &AllianceFilter() const { return m_filter; }

    TNation *RowNation(int row) const;
    TNation *ColumnNation(int column) const;
    int RowOf(const TNation *nation) const;
    int ColumnOf(const TNation *nation) const;
    // The alliance a nation is grouped under: one of the document's alliance names, the
    // nation's own alliance text when the list lacks it, or "" for none.
    QString GroupOf(const TNation *nation) const;
    // The group names in order: the alliance list, alliances only nations name, "" last.
    const QStringList &Groups() const { return m_groups; }

    // Called for a cell typed in: the row's nation, the column's and the text. True when the
    // stance was set.
    std::function<bool(TNation *, TNation *, const QString &)> OnEdit;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The colour of a stance: red at -100 and below, through a light neutral at 0, to green at
    // 100 and above.
    static QColor StanceColor(int stance);

private:
    // The nations anew, in group order; rows after the filter.
    void Rebuild();
    void Forget();
    void StancesChanged();
    int GroupIndex(const TNation *nation) const;
    QVariant HeaderOf(const QList<TNation *> &nations, int section, int role) const;

    TScenarioDocument &m_document;
    std::optional<QString> m_filter;
    QList<TNation *> m_columns;
    QList<TNation *> m_rows;
    QStringList m_groups; // the group names in order, for the group marks
};

// Draws the band between two alliance groups: a line before the first row and the first column
// of each group.
class TStanceGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The table view of the grid: Ctrl+C copies the selected block and Ctrl+V pastes one at the
// current cell, as tab-separated lines of numbers, the way a spreadsheet exchanges them. The
// keys are the table's while it has the focus, before any shortcut of the window.
class TStanceGridView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    std::function<void()> OnCopy;
    std::function<void()> OnPaste;
    // Asked before a cell opens for typing; false keeps it closed.
    std::function<bool()> BeforeEdit;
    void setModel(QAbstractItemModel *model) override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    int m_resets = 0; // times the model was laid out anew
};

// The "Stance Grid" of the Nations/Alliances page: the alliance filter, the pair of nations of
// the current cell, and the table. A cell edits at once, as one command; so does a pasted block.
class TStanceGrid : public QWidget
{
    Q_OBJECT
public:
    TStanceGrid(TScenarioDocument &document, QWidget *parent = nullptr);

    TStanceGridModel &Model() const { return *m_model; }
    // The nations of the current cell, or none.
    TNation *RowNation() const;
    TNation *ColumnNation() const;
    // Makes the nation's row current, keeping the column; nothing when the filter hides it.
    void ShowRowOf(const TNation *nation);

    // The selected block as tab-separated lines, one per row, each ended by a line end.
    QString SelectedText() const;
    void CopySelection();
    // Pastes tab-separated lines of numbers at the current cell: all of the block as one
    // command, or none of it with a message when a value is no stance or the block goes past
    // the grid. False when nothing was set.
    bool PasteText(const QString &text);
    void PasteClipboard();

    // The page's part: a message to show, whether an edit may go ahead (pending edits of the
    // page settled), and the nation of a row that became current.
    std::function<void(const QString &)> ShowMessage;
    std::function<bool()> BeforeEdit;
    std::function<void(TNation *)> OnRowNation;

private:
    bool EditCell(TNation *nation, TNation *other, const QString &text);
    void ShowFilters();
    void ShowPair();
    void Message(const QString &text) const;

    TScenarioDocument &m_document;
    TStanceGridModel *m_model = nullptr;
    QComboBox *cmbStanceFilter = nullptr;
    QLabel *lblStancePair = nullptr;
    TStanceGridView *gridStances = nullptr;
    bool m_following = false;             // the current cell moves for the page, not the designer
    std::pair<TNation *, TNation *> m_keep; // the current cell's nations over a new layout
};
