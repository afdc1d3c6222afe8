/*
 * Shows the map's zones as table rows and follows the document through its signals. m_zones leads
 * from row to zone and m_rows from zone to row; both are always replaced together inside a model
 * reset. Reading goes through ZoneColumns, while an edit leaves through OnEdit and shows up when
 * the document reports the changed zones. The filter class sorts and filters on top, taking zones
 * directly from the source model rather than through its roles.
 */
#include "editor/ZoneTableModel.h"

#include "editor/ScenarioDocument.h"
#include "editor/ZoneTableColumns.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"

#include <algorithm>

TZoneTableModel::TZoneTableModel(TScenarioDocument &document, QObject *parent)
    : QAbstractTableModel(parent), m_document(document)
{
    // The rows are plain pointers to zones, so they must go before the scenario does and return
    // once the next one is loaded.
    connect(&m_document, &TScenarioDocument::ScenarioClosing, this, &TZoneTableModel::Clear);
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, &TZoneTableModel::Refill);
    connect(&m_document, &TScenarioDocument::ZonesChanged, this, &TZoneTableModel::ZonesChanged);
    // Owner names change with the nations.
    connect(&m_document, &TScenarioDocument::NationsChanged, this, [this] {
        // Without rows the last index would have row -1 and be invalid. The two owner columns are
        // neighbours, so one range covers them.
        if (!m_zones.isEmpty())
            Q_EMIT dataChanged(index(0, ZoneColumns::Owner), index(rowCount() - 1, ZoneColumns::OriginalOwner));
    });
    connect(&m_document, &TScenarioDocument::Changed, this, &TZoneTableModel::CheckZoneCount);
    // A scenario may be open already, and its loaded signal will not come again.
    Refill();
}

int TZoneTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_zones.size());
}

int TZoneTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ZoneColumns::Count;
}

// A flag has no display text and appears as a check box alone, though EditRole still gives its "1"
// or "0". An invalid index has row -1, finds no zone and gets an empty answer.
QVariant TZoneTableModel::data(const QModelIndex &index, int role) const
{
    const TBraskZone *zone = ZoneAt(index.row());
    if (!zone)
        return {};
    const int column = index.column();
    const bool flag = ZoneColumns::Kind(column) == ZoneColumns::TKind::Flag;
    switch (role) {
    case Qt::DisplayRole:
        return flag ? QVariant() : QVariant(ZoneColumns::Text(column, *zone));
    case Qt::EditRole:
        return ZoneColumns::Text(column, *zone);
    case Qt::CheckStateRole:
        // Answering no state, rather than unchecked, keeps the box out of cells whose field the
        // zone lacks.
        if (!flag || !ZoneColumns::AppliesTo(column, *zone))
            return {};
        return ZoneColumns::Text(column, *zone) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (ZoneColumns::Kind(column) == ZoneColumns::TKind::Number)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case SortRole:
        return ZoneColumns::SortValue(column, *zone);
    default:
        return {};
    }
}

QVariant TZoneTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ZoneColumns::Count)
        return ZoneColumns::Header(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Asks the same two questions as ZoneColumns::Read, so a cell whose every new text would be
// ignored or refused is not offered for editing.
Qt::ItemFlags TZoneTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const TBraskZone *zone = ZoneAt(index.row());
    const int column = index.column();
    if (!zone || !ZoneColumns::Editable(column) || !ZoneColumns::AppliesTo(column, *zone))
        return flags;
    flags |= Qt::ItemIsEditable;
    if (ZoneColumns::Kind(column) == ZoneColumns::TKind::Flag)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// Leaves the rows untouched and emits no dataChanged itself. Check states become the texts that
// ZoneColumns uses for flags, so both roles reach OnEdit in one form.
bool TZoneTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!ZoneAt(index.row()) || !OnEdit)
        return false;
    if (role == Qt::CheckStateRole)
        return OnEdit(index.row(), index.column(),
                      value.value<Qt::CheckState>() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    if (role == Qt::EditRole)
        return OnEdit(index.row(), index.column(), value.toString());
    return false;
}

TBraskZone *TZoneTableModel::ZoneAt(int row) const
{
    return row >= 0 && row < m_zones.size() ? m_zones[row] : nullptr;
}

int TZoneTableModel::RowOf(const TBraskZone *zone) const
{
    return m_rows.value(zone, -1);
}

void TZoneTableModel::Refill()
{
    beginResetModel();
    m_zones.clear();
    m_rows.clear();
    const TBraskEngine &engine = m_document.Engine();
    // Without a surface the table stays empty, whatever the engine counts.
    const int count = m_document.Surface() ? engine.ZoneCount() : 0;
    m_zones.reserve(count);
    m_rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The row is the engine's own index of the zone, which keeps both containers in map order.
        m_rows.insert(engine.Zones(i), i);
        m_zones << engine.Zones(i);
    }
    endResetModel();
}

void TZoneTableModel::Clear()
{
    if (m_zones.isEmpty())
        return;
    beginResetModel();
    m_zones.clear();
    m_rows.clear();
    endResetModel();
}

void TZoneTableModel::ZonesChanged(const QList<TBraskZone *> &zones)
{
    // One notice for the rows from the first to the last changed.
    int first = -1;
    int last = -1;
    for (const TBraskZone *zone : zones) {
        const int row = RowOf(zone);
        if (row < 0)
            continue;
        // A `first` of -1 means no row yet and would win every min, so it is tested apart; `last`
        // can start at -1 because any row beats it.
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
    }
    // Changes in rows 3 and 40 refresh 3 to 40, the rows between included. Zones not in the table
    // give no notice.
    if (first >= 0)
        Q_EMIT dataChanged(index(first, 0), index(last, ZoneColumns::Count - 1));
}

// Runs on every Changed signal, so it resets only when the count differs: a reset costs the views
// their selection.
void TZoneTableModel::CheckZoneCount()
{
    // The map gained or lost zones (a map set edit): the rows are taken again.
    const int count = m_document.Surface() ? m_document.Engine().ZoneCount() : 0;
    if (count != m_zones.size())
        Refill();
}

TZoneTableFilter::TZoneTableFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    // The default display role would have nothing to compare for flags; this one gives doubles.
    setSortRole(TZoneTableModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void TZoneTableFilter::SetText(const QString &text)
{
    m_text = text.trimmed();
    invalidateRowsFilter();
}

// The nation is only compared by address, never read. With the Nation filter and a null nation,
// the zones without an owner are shown.
void TZoneTableFilter::SetOwner(TOwnerFilter filter, const TNation *nation)
{
    m_owner = filter;
    m_nation = nation;
    invalidateRowsFilter();
}

// The cast is unchecked, so the source model must be a TZoneTableModel. A row has to pass both the
// name and the owner test.
bool TZoneTableFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const auto *table = static_cast<const TZoneTableModel *>(sourceModel());
    const TBraskZone *zone = table->ZoneAt(sourceRow);
    if (!zone)
        return false;
    if (!m_text.isEmpty() && !zone->Name().contains(m_text, Qt::CaseInsensitive))
        return false;
    switch (m_owner) {
    case TOwnerFilter::All:
        return true;
    case TOwnerFilter::Unowned:
        return !zone->Owner();
    case TOwnerFilter::Nation:
        return zone->Owner() == m_nation;
    }
    return true;
}
