/*
 * Carries the state of one map zone and of the units standing in it, and turns a zone to and from
 * its semicolon-separated scenario record. Forces are kept twice: as unit objects in the zone's
 * list, and as counts per force slot and unit type, with rows only for slots that have been given
 * a count. Decode fills a zone from a record and EncodeTo writes the same fields back in the same
 * order, so the two must change together. Setters call Changed so that the zone reports its new
 * state. Nations are reached through the engine by position, so they must be in place before a
 * record is decoded.
 */
#include "model/BraskZone.h"

#include "map/ZoneGraph.h"
#include "model/BraskEngine.h"
#include "model/text/Errors.h"
#include "model/Nation.h"
#include "model/text/StringUtils.h"
#include "model/text/TextWriter.h"

#include <algorithm>

// ---- TUnit ----

TUnit::TUnit(TBraskEngine *engine, qint32 id, TNation *owner, TBraskZone *zone)
    : m_engine(engine), m_owner(owner), m_zone(zone)
{
    ID = id;
}

// Unlinks the unit from the engine's path mover, the engine's unit list and the zone's list before
// OnRemoveUnit runs, so a handler no longer finds it there. The pointer it receives is to an
// object being destroyed and must not be kept. The zone's force counts are not reduced here.
TUnit::~TUnit()
{
    Data1.reset();
    Data2.reset();
    if (m_engine && m_engine->PathMover == this)
        m_engine->PathMover = nullptr;
    if (m_engine) {
        const qsizetype position = m_engine->m_units.IndexOf(this);
        if (position >= 0)
            m_engine->m_units.DeleteAt(position);
    }
    if (m_zone && m_zone->m_units) {
        auto &list = *m_zone->m_units;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    if (m_engine && m_engine->OnRemoveUnit)
        m_engine->OnRemoveUnit(m_engine, this);
}

// Moves the unit's counts from the old owner's force row to the new one's, then changes the owner.
// A null nation counts as slot -1, so only the other side's row is touched.
void TUnit::ChangeOwner(TNation *newOwner)
{
    if (m_zone) {
        const int to = newOwner ? newOwner->ForceSlot() : -1;
        const int from = m_owner ? m_owner->ForceSlot() : -1;
        for (int t = 0; t < UnitTypeCount; ++t) {
            const quint16 n = m_counts[size_t(t)];
            // The add is stored before the subtraction reads its count, so nations sharing one
            // slot come out even: with 10 in the row and 3 in the unit, it goes to 13 and back to
            // 10.
            if (to >= 0 && to < TBraskZone::ForceSlotCount)
                m_zone->SetForceCount(to, t, quint16(m_zone->ForceCount(to, t) + n));
            if (from >= 0 && from < TBraskZone::ForceSlotCount)
                m_zone->SetForceCount(from, t, quint16(m_zone->ForceCount(from, t) - n));
        }
    }
    m_owner = newOwner;
}

// ---- TBraskZone ----

TBraskZone::TBraskZone(TBraskEngine *engine, const QString &line, TZoneGraph *surface)
    : TZone(surface, line), m_engine(engine)
{
}

TBraskEngine *TBraskZone::Engine() const
{
    return m_engine.data();
}

TBraskZone::~TBraskZone()
{
    // Must happen while the members still exist, because each dying unit reaches back into this
    // zone's list.
    FreeUnits();
}

void TBraskZone::FreeUnits()
{
    // Each unit takes itself out of the list as it goes.
    while (m_units && !m_units->empty())
        delete m_units->back();
    // Only after the loop: the units' destructors look for themselves in this vector.
    m_units.reset();
}

// A zone without units has no vector, so callers get a shared empty one and need no null check.
const std::vector<TUnit *> &TBraskZone::UnitList() const
{
    static const std::vector<TUnit *> none;
    return m_units ? *m_units : none;
}

int TBraskZone::ColorIndex() const
{
    // Arctic comes before ownership, so an arctic zone keeps its colour even if it has an owner.
    if (IsArctic())
        return ArcticPaletteIndex;
    if (m_owner)
        return m_owner->MapColor();
    return TZone::ColorIndex();
}

// Clears what play and ownership put into the zone but keeps port, airfield, terrain, rockets and
// the pending border text; ResetAll clears those too.
void TBraskZone::Reset()
{
    Changed();
    FreeUnits();
    m_borders.reset();
    ClearForces();
    m_factories = 0;
    m_owner = nullptr;
    m_originalOwner = nullptr;
    m_resourceMultiple = 0;
    m_value = 0;
    m_capital = false;
    m_resources = 0;
}

void TBraskZone::ResetAll()
{
    Reset();
    m_port = false;
    m_airfield = false;
    m_terrainOrArctic = 0;
    m_rockets = false;
    PendingBorderCount = 0;
    PendingBorderText.truncate(0); // keeps its buffer for the next record read into the zone
}

quint16 TBraskZone::ForceCount(int slot, int unitType) const
{
    if (slot < 0 || slot >= ForceSlotCount || unitType < 0 || unitType >= UnitTypeCount)
        throw EListError(slot < 0 || slot >= ForceSlotCount ? slot : unitType);
    return ForcesRow(slot)[size_t(unitType)];
}

// A slot without a row reads as all zeros, so reading never creates one.
const std::array<quint16, UnitTypeCount> &TBraskZone::ForcesRow(int slot) const
{
    static const std::array<quint16, UnitTypeCount> none{};
    for (const TForceRow &row : m_forces)
        if (row.Slot == slot)
            return row.Counts;
    return none;
}

// Rows stay sorted by slot: the search stops at the first slot not below the wanted one, which is
// also the place to insert. With rows 0, 3 and 5, slot 4 goes in before 5. Returns null if the row
// is missing and make is false. Use the pointer before rows are added or cleared again.
std::array<quint16, UnitTypeCount> *TBraskZone::ForceCounts(int slot, bool make)
{
    auto at = std::find_if(m_forces.begin(), m_forces.end(), [slot](const TForceRow &row) { return row.Slot >= slot; });
    if (at != m_forces.end() && at->Slot == slot)
        return &at->Counts;
    if (!make)
        return nullptr;
    return &m_forces.insert(at, TForceRow{quint8(slot), {}})->Counts;
}

void TBraskZone::SetForceCount(int slot, int unitType, quint16 count)
{
    if (slot < 0 || slot >= ForceSlotCount || unitType < 0 || unitType >= UnitTypeCount)
        throw EListError(slot < 0 || slot >= ForceSlotCount ? slot : unitType);
    // A count of 0 in a slot without counts leaves it without.
    if (std::array<quint16, UnitTypeCount> *counts = ForceCounts(slot, count != 0))
        (*counts)[size_t(unitType)] = count;
    Changed();
}

void TBraskZone::ClearForces()
{
    Changed();
    m_forces = {};
}

// With eoAllPorts on, the coast alone decides and the stored flag is ignored but kept, so turning
// the option off brings it back.
bool TBraskZone::HasPort() const
{
    if (m_engine && HasOption(m_engine->Options(), eoAllPorts))
        return IsCoastal();
    return m_port;
}

bool TBraskZone::HasAirfield() const
{
    if (m_engine && HasOption(m_engine->Options(), eoAllAirfields))
        return true;
    return m_airfield;
}

// One byte serves two purposes: the defence value on land (IsSea 0) and the arctic flag where
// IsSea is 1. Each getter and setter therefore checks the kind of zone first, or a defence of 2
// could be read as arctic.
int TBraskZone::TerrainDefense() const
{
    return IsSea() != 0 ? 0 : m_terrainOrArctic;
}

void TBraskZone::SetTerrainDefense(int value)
{
    if (IsSea() == 0)
        m_terrainOrArctic = quint8(value);
    Changed();
}

bool TBraskZone::IsArctic() const
{
    return IsSea() == 1 && m_terrainOrArctic != 0;
}

void TBraskZone::SetArctic(bool value)
{
    if (IsSea() == 1)
        m_terrainOrArctic = value ? 1 : 0;
    Changed();
}

bool TBraskZone::IsFriendlyTo(const TNation *nation) const
{
    if (IsSea() != 0)
        return false;
    return m_owner && m_owner->AlliedTo(nation);
}

bool TBraskZone::IsSeen() const
{
    if (!m_engine)
        return false;
    // The count of major powers can be set apart from the nation list, so the smaller number
    // bounds the loop: a count of 7 with 5 nations checks positions 0 to 4.
    const int majors = std::min(m_engine->MajorPowerCount(), m_engine->NationCount());
    for (int i = 0; i < majors; ++i) {
        const TNation *nation = m_engine->Nations(i);
        // The sight mask is tested only for indexes 0 to 7.
        if (nation->LocalViewer() && nation->Index() >= 0 && nation->Index() <= 7
            && SetBitOfChar(m_sightMask, nation->Index()))
            return true;
    }
    return false;
}

TBraskZone *TBraskZone::BraskNeighbors(int index) const
{
    TBraskZone *zone = Neighbors(index)->AsBraskZone();
    if (!zone)
        throw EInvalidCast();
    return zone;
}

int TBraskZone::BorderDefense(const TBraskZone *neighbor) const
{
    if (!m_borders)
        return 0;
    // Looks only at this zone's own list, so the neighbour may hold a different value for the same
    // border. Text that is not a number counts as 0.
    for (const TBorderDefense &entry : *m_borders)
        if (entry.Zone == neighbor)
            return StrToIntDef(entry.Value, 0);
    return 0;
}

void TBraskZone::SetBorders(const std::vector<TBorderDefense> &borders)
{
    Changed();
    if (borders.empty())
        m_borders.reset();
    else
        m_borders = std::make_unique<std::vector<TBorderDefense>>(borders);
}

// A value of 0 removes the entry, and a new entry is made only for a positive value, so zero
// borders take no place in the list or the saved record.
void TBraskZone::SetBorderDefense(TBraskZone *neighbor, int value)
{
    Changed();
    if (!m_borders) {
        if (value == 0)
            return;
        m_borders = std::make_unique<std::vector<TBorderDefense>>();
    }
    for (auto it = m_borders->begin(); it != m_borders->end(); ++it) {
        if (it->Zone != neighbor)
            continue;
        if (value != 0)
            it->Value = QString::number(value);
        else
            m_borders->erase(it);
        // Leaving at once is required after the erase, which invalidates the iterator.
        return;
    }
    if (value > 0)
        m_borders->push_back({QString::number(value), neighbor});
}

// The callers dereference m_borders straight after this check, so it relies on BorderCount being 0
// when there is no list.
void TBraskZone::CheckBorderIndex(int index) const
{
    if (index < 0 || index >= BorderCount())
        throw EListError(index);
}

TBraskZone *TBraskZone::BorderZone(int index) const
{
    CheckBorderIndex(index);
    return (*m_borders)[size_t(index)].Zone;
}

int TBraskZone::BorderValue(int index) const
{
    CheckBorderIndex(index);
    return StrToIntDef((*m_borders)[size_t(index)].Value, 0);
}

const QString &TBraskZone::BorderText(int index) const
{
    CheckBorderIndex(index);
    return (*m_borders)[size_t(index)].Value;
}

// Reads the fields strictly by position, each call cutting one token off the front of rest. The
// reserved fields must still be consumed, or every later field would shift.
void TBraskZone::Decode(QStringView record)
{
    Changed(); // also when a field fails: the fields before it are set
    const QChar semi = QLatin1Char(';');
    QStringView rest = record;
    m_value = NextTokenInt(rest, semi);
    m_factories = NextTokenInt(rest, semi);
    NextTokenInt(rest, semi); // reserved
    m_resourceMultiple = NextTokenInt(rest, semi);
    NextToken(rest, semi); // reserved
    // A record that ends before the owner field (or leaves it empty) has no owner, not
    // the nation at position 0.
    const QStringView ownerField = NextToken(rest, semi);
    const int owner = ownerField.isEmpty() ? -1 : StrToIntDef(ownerField, 0);
    auto nationAt = [this](int position) -> TNation * {
        if (!m_engine)
            throw EListError(position);
        return m_engine->Nations(position);
    };
    InField("owner", [&] { m_owner = owner < 0 ? nullptr : nationAt(owner); });

    ClearForces();
    QStringView forces = NextToken(rest, semi);
    // The field is a run of slot#type#count# triples: "2#0#5#2#3#1#" gives slot 2 five units of
    // type 0 and one of type 3. A triple out of range is consumed but skipped, and a repeated slot
    // and type takes the last count.
    while (!forces.isEmpty()) {
        const int slot = NextTokenInt(forces, QLatin1Char('#'));
        const int type = NextTokenInt(forces, QLatin1Char('#'));
        const int count = NextTokenInt(forces, QLatin1Char('#'));
        if (slot >= 0 && slot < ForceSlotCount && type >= 0 && type < UnitTypeCount)
            if (std::array<quint16, UnitTypeCount> *counts = ForceCounts(slot, quint16(count) != 0))
                (*counts)[size_t(type)] = quint16(count);
    }

    const QStringView original = NextToken(rest, semi);
    InField("original owner", [&] {
        // -1 is "no original owner" and stays so; only a record that leaves the field empty
        // takes the owner.
        if (original.isEmpty())
            m_originalOwner = m_owner;
        else if (original == QLatin1String("-1"))
            m_originalOwner = nullptr;
        else
            m_originalOwner = nationAt(StrToInt(original));
    });

    m_capital = NextTokenBool(rest, semi);
    // Needs the owner read above: the nation is told of its capital, and a zone without an owner
    // cannot be one.
    if (m_capital) {
        if (m_owner)
            m_owner->SetCapital(this);
        else
            m_capital = false;
    }

    // A record that ends after the capital flag takes its value as its resources, so a value of 12
    // gives 12.0.
    if (!rest.isEmpty())
        m_resources = InField("resources", [&] { return NextTokenSingle(rest, semi); });
    else
        m_resources = float(m_value);

    // Border entries refer to zones by their position on the surface, so they are only kept as
    // text here; m_borders is left as it was.
    PendingBorderCount = NextTokenInt(rest, semi);
    AssignText(PendingBorderText, NextToken(rest, semi));
    m_port = NextTokenBool(rest, semi);
    m_airfield = NextTokenBool(rest, semi);
    m_terrainOrArctic = quint8(NextTokenInt(rest, semi));
    m_rockets = NextTokenBool(rest, semi);
}

QString TBraskZone::Encode() const
{
    QString text;
    EncodeTo(text);
    return text;
}

// Fields are written straight into `out`: a save encodes thousands of zones.
void TBraskZone::EncodeTo(QString &out) const
{
    const char16_t semi = u';';
    TTextWriter w(out);
    const auto field = [&w](qint64 value) { w.IntField(value, u';'); };
    field(m_value);
    field(m_factories);
    field(0);
    field(m_resourceMultiple);
    field(0);
    // Owners are written as positions with -1 for none, which Decode turns back into a null owner.
    field(m_owner ? m_owner->Index() : -1);
    for (const TForceRow &row : m_forces)
        for (int type = 0; type < UnitTypeCount; ++type) {
            const quint16 count = row.Counts[size_t(type)];
            // Zero counts are left out, so a row whose counts have all dropped to 0 leaves nothing
            // in the record.
            if (count > 0) {
                w.IntField(row.Slot, u'#');
                w.IntField(type, u'#');
                w.IntField(count, u'#');
            }
        }
    w.Char(semi);
    // Written as -1 and not left empty, since Decode would fill an empty field with the current
    // owner.
    field(m_originalOwner ? m_originalOwner->Index() : -1);
    field(m_capital ? 1 : 0);
    w.Float(double(m_resources));
    w.Char(semi);
    const int borderCount = BorderCount();
    field(borderCount);
    // In list order, which is the order the entries were read in: an unchanged zone saves
    // the same text.
    for (int i = 0; i < borderCount; ++i) {
        const TBorderDefense &entry = (*m_borders)[size_t(i)];
        w.TextField(entry.Value, u'#');
        w.IntField(Surface() ? Surface()->IndexOf(entry.Zone) : -1, u'#');
    }
    w.Char(semi);
    // The stored flags go out, not HasPort and HasAirfield, so the engine's all-ports and
    // all-airfields options do not end up in the zone's record.
    field(m_port ? 1 : 0);
    field(m_airfield ? 1 : 0);
    field(m_terrainOrArctic);
    field(m_rockets ? 1 : 0);
}
