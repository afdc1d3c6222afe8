#pragma once

#include "editor/ZoneTableColumns.h"

#include <QDockWidget>
#include <QList>
#include <QMimeData>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QTableView;
class TBraskZone;
class TMapPage;
class TPromptService;
class TScenarioDocument;
class TZoneTableFilter;
class TZoneTableModel;

// "Zones": every zone of the map in one table (ZoneColumns), sorted by a click on a header and
// filtered by a text in the names and by owner. The rows selected are the Map page's
// selection, both ways. A cell edits in place; with several rows selected, the value typed
// into one of them goes to all of them. Ctrl+C copies the selected cells as tab-separated
// text (with a header row when whole rows are selected) and Ctrl+V pastes such text from the
// current cell, so that a spreadsheet is a round trip. Each edit is one command.
class TZonesDock : public QDockWidget
{
    Q_OBJECT
public:
    TZonesDock(TScenarioDocument &document, TMapPage &mapPage, TPromptService &prompts, QWidget *parent = nullptr);
    ~TZonesDock() override;

    TZoneTableModel &Model() const { return *m_model; }
    TZoneTableFilter &Filter() const { return *m_filter; }
    // The zones of the selected rows in the table's order, the current row's first.
    QList<TBraskZone *> SelectedZones() const;

    // Gives `text` to the column of the zones (those it applies to) as one command; a value
    // refused shows its message and changes nothing. Answers whether the value was taken.
    bool SetCells(const QList<TBraskZone *> &zones, int column, const QString &text);

    // The selected cells as tab-separated text.
    QString SelectedText() const;
    // Pastes tab-separated text from the current cell (or, with a header row, into the named
    // columns from the current row); one value fills the current column of every selected
    // row. A value refused names its row and column, and nothing changes.
    bool PasteText(const QString &text);

    // The copy's data (the tab-separated text) for the selected cells; with whole rows
    // selected, OnCopy may add its own.
    std::unique_ptr<QMimeData> CopyData() const;
    // Whether the selection is of whole rows: a copy of zones rather than of cells.
    bool WholeRowsSelected() const;
    // Adds data of its own to a copy of whole rows (the zones' whole records, say).
    std::function<void(QMimeData &mime, const QList<TBraskZone *> &zones)> OnCopy;
    // Offered a paste first, with the zones selected; true when it took it.
    std::function<bool(const QMimeData &mime, const QList<TBraskZone *> &zones)> OnPaste;

    // "Export Zones ..." and "Import Zones ...": a CSV file of the whole table. The import is
    // one command; a problem shows its message naming the line and column, and changes nothing.
    bool ExportCsv(const QString &path);
    bool ImportCsv(const QString &path);
    void ExportZones();
    void ImportZones();

public Q_SLOTS:
    // Ctrl+C and Ctrl+V of the table.
    void Copy();
    void Paste();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool EditCell(int row, int column, const QString &text);
    bool Apply(const QString &text, const std::vector<ZoneColumns::TCellEdit> &edits);
    void ShowMapSelection();
    void TableSelectionChanged();
    void FillOwners();
    void OwnerChosen();
    int ViewRowOf(const TBraskZone *zone) const;
    TBraskZone *ZoneAtViewRow(int row) const;

    QLineEdit *edtZonesFilter = nullptr;
    QComboBox *cmbZonesOwner = nullptr;
    QTableView *tblZones = nullptr;

    TScenarioDocument &m_document;
    TMapPage &m_mapPage;
    TPromptService &m_prompts;
    TZoneTableModel *m_model = nullptr;
    TZoneTableFilter *m_filter = nullptr;
    // Set while one side's selection is given to the other, so that it does not come back.
    bool m_syncing = false;
};
