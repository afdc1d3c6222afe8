#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>
#include <functional>

class TBraskZone;
class TNation;
class TScenarioDocument;

// The zones of the scenario's map as a table, one row per zone in map order and the columns of
// ZoneColumns. The model only reads the zones and follows the document's signals; an edit of a
// cell goes to OnEdit, which makes it a command (the cell changes when the document says so).
class TZoneTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The role the table sorts by.
    static constexpr int SortRole = Qt::UserRole;

    explicit TZoneTableModel(TScenarioDocument &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    TBraskZone *ZoneAt(int row) const;
    // The row of a zone, or -1.
    int RowOf(const TBraskZone *zone) const;
    // Takes the zones of the map again.
    void Refill();
    // The zones are about to be freed: the table is emptied.
    void Clear();

    // A cell typed or checked: the zone's row, the column and the text; answers whether it was taken.
    std::function<bool(int row, int column, const QString &text)> OnEdit;

private:
    void ZonesChanged(const QList<TBraskZone *> &zones);
    void CheckZoneCount();
    TScenarioDocument &m_document;
    QList<TBraskZone *> m_zones;
    QHash<const TBraskZone *, int> m_rows;
};

// The table as shown: sorted by a column and filtered by a text in the zone's name and by owner.
class TZoneTableFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    enum class TOwnerFilter { All, Unowned, Nation };

    explicit TZoneTableFilter(QObject *parent = nullptr);
    void SetText(const QString &text);
    void SetOwner(TOwnerFilter filter, const TNation *nation = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_text;
    TOwnerFilter m_owner = TOwnerFilter::All;
    const TNation *m_nation = nullptr;
};
