/*
 * Holds a scenario's nations, units and alliances, works on the zones of a graph it does not own,
 * and applies the rules for stances, conquest and path costs. Nations, units and zones refer to
 * each other, so whatever removes one first clears the references to it. Major powers are kept at
 * the front of the nation list, with m_majorPowerCount marking where they end. A nation's position
 * also ties it to its stance entries and, for a major power, to a force row in every zone, so list
 * changes must move these together.
 */
#include "model/BraskEngine.h"

#include "map/ZoneGraph.h"

#include <algorithm>
#include <cmath>
#include <random>

// One table for the whole program, starting from the defaults. The reference is writable, and a
// change through it holds for every engine.
std::array<quint16, ResearchGroupCount> &ResearchThresholds()
{
    static std::array<quint16, ResearchGroupCount> thresholds = DefaultResearchThresholds;
    return thresholds;
}

// Sets the program-wide date formats on top of the other constructor, which leaves them as they
// are.
TBraskEngine::TBraskEngine(QObject *owner)
    : TBraskEngine(TKeepProgramFormats(), owner)
{
    ProgramFormats().ShortDateFormat = QStringLiteral("m/d/yyyy");
    ProgramFormats().LongDateFormat = QStringLiteral("mmmm d, yyyy");
}

TBraskEngine::TBraskEngine(TKeepProgramFormats, QObject *owner)
    : QObject(owner)
{
    // The generator is shared because a std::function may be copied: copies then continue one
    // sequence instead of each repeating it.
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    Random = [generator] { return std::uniform_real_distribution<double>(0.0, 1.0)(*generator); };
}

TBraskEngine::~TBraskEngine()
{
    // Nothing may keep pointing at this engine's nations or units once it is gone.
    FreeUnits();
    // The surface outlives the engine: it must not call the engine's path-cost rule.
    if (m_surface && m_pathCostInstalled)
        m_surface->OnPathCost = nullptr;
    // Goes through the surface instead of Zones(), which throws for a zone of another kind; an
    // exception leaving a destructor would end the program.
    if (m_surface)
        for (int i = 0; i < ZoneCount(); ++i)
            if (TBraskZone *zone = m_surface->Zones(i)->AsBraskZone())
                zone->Reset();
    Reinforcements.Clear();
    VictoryConditions.Clear();
    RandomEvents.Clear();
    m_nations.clear();
}

// Needs the surface to be set already. SetZoneSpriteSurface takes the rule off the surface it
// leaves and puts none on the new one, so this has to run again after a change.
void TBraskEngine::Loaded()
{
    if (!m_surface)
        return;
    m_pathCostInstalled = true;
    m_surface->OnPathCost = [this](TZoneGraph *, TZone *zone1, TZone *zone2, int &cost) {
        TBraskZone *a = zone1->AsBraskZone();
        TBraskZone *b = zone2->AsBraskZone();
        if (!a || !b)
            throw EInvalidCast();
        cost = PathCost(a, b);
    };
}

void TBraskEngine::SetZoneSpriteSurface(TZoneGraph *surface)
{
    if (m_surface == surface)
        return;
    if (m_surface) {
        disconnect(m_surfaceClearing);
        if (m_pathCostInstalled)
            m_surface->OnPathCost = nullptr;
        m_pathCostInstalled = false;
        // The zones stay with their surface: they must not keep pointing at this scenario's
        // nations and units, which the engine may free later.
        FreeUnits();
        // Zones that belong to another engine on the same surface keep their state.
        for (int i = 0; i < m_surface->ZoneCount(); ++i)
            if (TBraskZone *zone = m_surface->Zones(i)->AsBraskZone(); zone && zone->Engine() == this)
                zone->Reset();
        // The nations survive the change of surface, but their capitals are zones of the old one.
        for (const std::shared_ptr<TNation> &nation : m_nations)
            nation->SetCapital(nullptr);
    }
    m_surface = surface;
    if (surface)
        m_surfaceClearing = connect(surface, &TZoneGraph::GraphClearing, this, &TBraskEngine::ForgetZones);
}

std::function<std::unique_ptr<TZone>(TZoneGraph *, const QString &)> TBraskEngine::ZoneFactory()
{
    // The factory may outlive the engine: the guarded pointer then turns null, and the zones it
    // makes get no engine.
    QPointer<TBraskEngine> engine(this);
    return [engine](TZoneGraph *graph, const QString &line) -> std::unique_ptr<TZone> {
        return std::make_unique<TBraskZone>(engine.data(), line, graph);
    };
}

// The zones are about to be freed: nothing of the scenario may keep pointing at them.
void TBraskEngine::ForgetZones()
{
    FreeUnits();
    for (const std::shared_ptr<TNation> &nation : m_nations)
        nation->SetCapital(nullptr);
    PathMover = nullptr;
}

// PathMover goes first because it may be one of the units freed here. The loop ends only because
// deleting a unit takes it off the list.
void TBraskEngine::FreeUnits()
{
    PathMover = nullptr;
    // Each unit leaves the list (and its zone) as it is freed.
    while (m_units.Count() > 0)
        delete static_cast<TUnit *>(m_units.Items(m_units.Count() - 1));
    m_units.Clear();
}

void TBraskEngine::ZonesChanged()
{
    // Null stands for no particular zone: the whole view is to be redrawn.
    if (m_surface)
        m_surface->ZoneChanged(nullptr);
}

// Empties the scenario but keeps the random events, which are only marked as not yet occurred.
// Units and zones let go of the nations before the nation list is cleared.
void TBraskEngine::Reset()
{
    ZonesChanged();
    m_alliances.clear();
    FreeUnits();
    for (const std::unique_ptr<TRandomEvent> &event : RandomEvents)
        event->Occurred = false;
    if (m_surface)
        for (int i = 0; i < ZoneCount(); ++i)
            Zones(i)->Reset();
    m_nations.clear();
    m_majorPowerCount = 0; // it counts the nations, and none is left
    m_units.Clear();
}

// The first matching line wins. The key is compared without regard to case but with its spaces,
// and the value is all that follows the first '=': "mapset=a=b" gives "a=b".
QString TBraskEngine::MapSetName() const
{
    for (const QString &line : m_scenarioLines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QStringView key = eq < 0 ? QStringView(line) : QStringView(line).left(eq);
        if (key.compare(QLatin1String("MapSet"), Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return QString();
}

void TBraskEngine::PrepareForPlay()
{
    qint64 total = 0;
    for (int i = 0; i < ZoneCount(); ++i) {
        TBraskZone *zone = Zones(i);
        total += zone->Value();
        zone->ImpulseCounters = {0, 0};
    }
    m_totalZoneValue = qint32(total);
    for (qsizetype i = 0; i < m_units.Count(); ++i)
        static_cast<TUnit *>(m_units.Items(i))->Markers = {0, 0};
}

// ---- nations ----

TNation *TBraskEngine::Nations(int position) const
{
    if (position < 0 || position >= NationCount())
        throw EListError(position);
    return m_nations[size_t(position)].get();
}

// Shares ownership, so the nation stays alive for the caller even after RemoveNation.
std::shared_ptr<TNation> TBraskEngine::NationShared(int position) const
{
    if (position < 0 || position >= NationCount())
        throw EListError(position);
    return m_nations[size_t(position)];
}

int TBraskEngine::IndexOfNation(const TNation *nation) const
{
    for (size_t i = 0; i < m_nations.size(); ++i)
        if (m_nations[i].get() == nation)
            return int(i);
    return -1;
}

// Case matters here, and of several nations with the same name the first in the list is returned.
TNation *TBraskEngine::NationByName(const QString &name) const
{
    for (const std::shared_ptr<TNation> &nation : m_nations)
        if (nation->Name() == name)
            return nation.get();
    return nullptr;
}

// Appends the nation, then lets a major power move forward: with 2 major and 3 minor nations, a
// new major one starts at position 5 and ends at 2. The returned pointer stays good, since only
// the shared pointers move.
TNation *TBraskEngine::AddNation(std::shared_ptr<TNation> nation)
{
    ZonesChanged();
    m_nations.push_back(std::move(nation));
    TNation *added = m_nations.back().get();
    added->SetIndex(NationCount() - 1);
    for (const std::shared_ptr<TNation> &n : m_nations)
        n->SetStanceCount(NationCount());
    // Has to follow the index and stance counts above, because the move shifts entries in every
    // nation's stance list.
    if (added->MajorPower())
        MajorPowerChanged(added);
    return added;
}

// Takes order and count as given: nothing is sorted, and neither stance lists nor force rows are
// adjusted. The caller must pass the major powers first and a count that fits.
void TBraskEngine::SetNationList(std::vector<std::shared_ptr<TNation>> nations, int majorPowerCount)
{
    ZonesChanged();
    m_nations = std::move(nations);
    for (size_t i = 0; i < m_nations.size(); ++i)
        m_nations[i]->SetIndex(int(i));
    m_majorPowerCount = majorPowerCount;
}

void TBraskEngine::RemoveNation(TNation *nation)
{
    ZonesChanged();
    const int position = IndexOfNation(nation);
    if (position < 0)
        return;
    // Decided by position, not by the nation's flag, since the force rows follow the position.
    const bool wasMajor = position < m_majorPowerCount;
    const int removedIndex = nation->Index();

    // Its units go with it; its zones become unowned.
    for (qsizetype i = m_units.Count(); i-- > 0;) {
        // Deleting shortens the list, so the walk runs from the back, where the positions still to
        // be visited do not shift.
        TUnit *unit = static_cast<TUnit *>(m_units.Items(i));
        if (unit->Owner() == nation)
            delete unit;
    }
    for (int i = 0; i < ZoneCount(); ++i) {
        TBraskZone *zone = Zones(i);
        if (zone->Owner() == nation) {
            zone->SetOwner(nullptr);
            zone->SetCapital(false);
        }
        if (zone->OriginalOwner() == nation)
            zone->SetOriginalOwner(nullptr);
    }
    // Runs while m_majorPowerCount still includes the removed nation, because the shift needs the
    // old number of rows.
    RemoveFromForceSlots(position, wasMajor);

    // Keeps the nation alive past the erase below, as its stances are still to be stored.
    std::shared_ptr<TNation> doomed = m_nations[size_t(position)];
    // Its entries the alliance rule gives refer to the others by position: stored, they stay
    // as they are while it is out of the list.
    doomed->KeepAllianceStances();
    m_nations.erase(m_nations.begin() + position);
    for (size_t i = 0; i < m_nations.size(); ++i) {
        // Every remaining nation drops the same entry, so stance lists and positions agree again.
        m_nations[i]->RemoveStanceEntry(removedIndex);
        m_nations[i]->SetIndex(int(i));
    }
    if (wasMajor)
        --m_majorPowerCount;
    // A capital belongs to an owner: zones left without one are no capital any more.
    for (int i = 0; i < ZoneCount(); ++i)
        if (TBraskZone *zone = Zones(i); !zone->Owner() && zone->Capital())
            zone->SetCapital(false);
    doomed.reset();
}

// Keeps every remaining nation's forces in the row its new index gives it.
void TBraskEngine::RemoveFromForceSlots(int removedPosition, bool wasMajor)
{
    if (!wasMajor)
        return; // the shared row of the minor nations stays as it is
    ShiftForceRowsUp(removedPosition, m_majorPowerCount);
}

// Rows fromSlot + 1 .. of the major powers move up by one and the last of them is cleared.
// The shared row of the minor nations (the last row) never moves and is never cleared.
void TBraskEngine::ShiftForceRowsUp(int fromSlot, int majors)
{
    const int sharedRow = TBraskZone::ForceSlotCount - 1;
    // The limit keeps the shared row from being copied into a major power's row. With 4 major
    // powers and slot 1 removed, row 2 moves to 1, row 3 to 2, and row 3 is cleared.
    const int rows = std::min(majors, sharedRow);
    for (int i = 0; i < ZoneCount(); ++i) {
        TBraskZone *zone = Zones(i);
        for (int slot = fromSlot; slot < rows; ++slot) {
            const bool last = slot + 1 >= rows;
            for (int t = 0; t < UnitTypeCount; ++t)
                zone->SetForceCount(slot, t, last ? 0 : zone->ForceCount(slot + 1, t));
        }
    }
}

// Moves the nation and everybody's stance entries, but neither force rows nor m_majorPowerCount,
// which MajorPowerChanged handles around the call. Equal or out-of-range positions change nothing.
void TBraskEngine::MoveNation(int from, int to)
{
    const int count = NationCount();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    ZonesChanged();
    // A nation whose alliance rule covers only one of the two positions stores its entries
    // first, while they still stand where the rule gives them.
    for (const std::shared_ptr<TNation> &n : m_nations) {
        // The rule covers positions below the limit. With limit 3, a move from 4 to 1 crosses it
        // and the entries are stored, while a move from 2 to 0 stays inside and needs nothing.
        const int limit = n->AllianceStanceLimit();
        if (!n->AllianceAsRead().isEmpty() && (std::min(from, to) < limit) != (std::max(from, to) < limit))
            n->KeepAllianceStances();
    }
    // The nations in between close up by one place: moving 4 to 1 turns A B C D E into A E B C D.
    if (from < to)
        std::rotate(m_nations.begin() + from, m_nations.begin() + from + 1, m_nations.begin() + to + 1);
    else
        std::rotate(m_nations.begin() + to, m_nations.begin() + from, m_nations.begin() + from + 1);
    for (size_t i = 0; i < m_nations.size(); ++i) {
        m_nations[i]->MoveStanceEntry(from, to);
        m_nations[i]->SetIndex(int(i));
    }
}

// Lists the positions of nations whose present alliance differs from the one they were read with.
std::vector<int> TBraskEngine::NationsOffTheirReadAlliance() const
{
    std::vector<int> positions;
    for (size_t i = 0; i < m_nations.size(); ++i)
        if (m_nations[i]->Alliance() != m_nations[i]->AllianceAsRead())
            positions.push_back(int(i));
    return positions;
}

// Counts by the nations' own flags, which can differ from m_majorPowerCount.
int TBraskEngine::CountMajorPowers() const
{
    int majors = 0;
    for (const std::shared_ptr<TNation> &nation : m_nations)
        majors += nation->MajorPower() ? 1 : 0;
    return majors;
}

// Called after the nation's flag has changed; comparing the flag with the position tells which way
// it went. A new major power moves to just behind the last one, and a former one to just behind
// those that remain.
void TBraskEngine::MajorPowerChanged(TNation *nation)
{
    ZonesChanged();
    const int position = IndexOfNation(nation);
    if (position < 0)
        return;
    const int majors = m_majorPowerCount;
    const int sharedRow = TBraskZone::ForceSlotCount - 1;
    if (nation->MajorPower() && position >= majors) {
        MoveNation(position, majors);
        m_majorPowerCount = majors + 1;
    } else if (!nation->MajorPower() && position < majors) {
        // Its units join those of the other minor nations in the shared row.
        if (position < sharedRow)
            for (int i = 0; i < ZoneCount(); ++i) {
                // Counts are 16 bits wide, so the sum is held at the top: 65000 + 1000 gives
                // 65535.
                TBraskZone *zone = Zones(i);
                for (int t = 0; t < UnitTypeCount; ++t)
                    zone->SetForceCount(sharedRow, t, quint16(std::min(
                        65535, zone->ForceCount(sharedRow, t) + zone->ForceCount(position, t))));
            }
        // The merge above must come first, as this overwrites the row. The nation itself moves
        // only afterwards, to the last major place, which becomes the first minor one when the
        // count drops: A B C D with B demoted becomes A C D, then B.
        ShiftForceRowsUp(position, majors);
        MoveNation(position, majors - 1);
        m_majorPowerCount = majors - 1;
    } else {
        // The flags and the order disagreed already (a file that lists its major powers
        // elsewhere): keep the count the file's reading would give.
        m_majorPowerCount = CountMajorPowers();
    }
}

// Ignores case and removes the first match only. Nations that name this alliance are not touched.
void TBraskEngine::RemoveAlliance(const QString &name)
{
    for (qsizetype i = 0; i < m_alliances.size(); ++i)
        if (m_alliances[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_alliances.removeAt(i);
            return;
        }
}

// ---- zones ----

int TBraskEngine::ZoneCount() const
{
    return m_surface ? m_surface->ZoneCount() : 0;
}

// Never returns null: without a surface, or for a zone of another kind, it throws.
TBraskZone *TBraskEngine::Zones(int position) const
{
    if (!m_surface)
        throw EListError(position);
    TBraskZone *zone = m_surface->Zones(position)->AsBraskZone();
    if (!zone)
        throw EInvalidCast();
    return zone;
}

TBraskZone *TBraskEngine::ZoneByName(const QString &name) const
{
    if (!m_surface)
        return nullptr;
    const int position = m_surface->ZoneIndexByName(name);
    return position < 0 ? nullptr : Zones(position);
}

// ---- units ----

TUnit *TBraskEngine::Units(int position) const
{
    return static_cast<TUnit *>(m_units.Items(position));
}

TUnit *TBraskEngine::UnitByID(qint32 id) const
{
    // -1 stands for no unit and is answered without a search.
    if (id == -1)
        return nullptr;
    return static_cast<TUnit *>(m_units.ItemByID(id));
}

// The identity must be zero or more and unused; it is checked before anything is created, so a
// refusal changes nothing. The engine's list holds the unit until it is deleted, and a unit
// without a zone is in that list alone.
TUnit *TBraskEngine::AddUnit(qint32 id, TNation *owner, TBraskZone *zone,
                             const std::array<quint16, UnitTypeCount> &counts)
{
    if (id < 0 || m_units.ItemByID(id))
        throw EBraskError(QStringLiteral("Unit identity %1 is not free").arg(id));
    auto *unit = new TUnit(this, id, owner, zone);
    for (int t = 0; t < UnitTypeCount; ++t)
        unit->SetCount(t, counts[size_t(t)]);
    m_units.Add(unit);
    if (zone) {
        // A zone gets its unit list with its first unit, so the pointer is null until then.
        if (!zone->m_units)
            zone->m_units = std::make_unique<std::vector<TUnit *>>();
        zone->m_units->push_back(unit);
        // A unit without an owner stands in the zone but counts in no force row.
        const int slot = owner ? owner->ForceSlot() : -1;
        if (slot >= 0 && slot < TBraskZone::ForceSlotCount)
            for (int t = 0; t < UnitTypeCount; ++t)
                zone->SetForceCount(slot, t, quint16(zone->ForceCount(slot, t) + counts[size_t(t)]));
    }
    return unit;
}

// ---- game rules ----

void TBraskEngine::AdjustStance(TNation *a, TNation *b, int amount)
{
    // Changes what a thinks of b and not the reverse.
    if (!a || !b || a == b)
        return;
    const int s = a->Stance(b);
    // Both ends of the scale are final here: a stance of 100 or -100 no longer moves.
    if (s == 100 || s == -100)
        return;
    // The neutrality of b dampens the amount, then a random share of it applies. Neutrality 25 and
    // amount -40 give -30, and a draw of 0.5 makes it -15, so a stance of 10 becomes -5.
    const float t = std::nearbyint((1.0f - float(b->Neutrality()) / 100.0f) * float(amount));
    const int d = int(std::nearbyint(float(Random()) * t));
    const int next = std::clamp(s + d, -100, 100);
    if (next != s)
        a->SetStance(b, next);
}

// Makes all the random decisions itself, then has HandOverNation carry them out and reports the
// same values. Needs both nations alive, so a nation already conquered is not conquered twice.
void TBraskEngine::ConquerNation(TNation *winner, TNation *loser, bool peaceful)
{
    if (!winner || !loser || !loser->Alive() || !winner->Alive())
        return;
    TBraskZone *capital = loser->Capital();

    TNation *exile = nullptr;
    // A government can go into exile only after a conquest by force, and only while the loser
    // still owns a zone.
    if (!peaceful) {
        bool ownsZone = false;
        for (int i = 0; i < ZoneCount() && !ownsZone; ++i)
            ownsZone = Zones(i)->Owner() == loser;
        if (ownsZone) {
            float best = 0;
            for (const std::shared_ptr<TNation> &n : m_nations) {
                if (!n->Alive())
                    continue;
                const double r = Random();
                const float f = std::min(1.0f, float(n->Stability()) / 100.0f + float(r));
                // The loser's stance toward the candidate, scaled by stability plus luck: stance
                // 60, stability 50 and a draw of 0.25 give 60 * 0.75 = 45. As the best starts at
                // 0, a nation the loser does not like cannot be chosen, nor can an ally of the
                // winner.
                const float score = float(loser->Stance(n.get())) * f;
                if (best < score && !n->AlliedTo(winner)) {
                    best = std::trunc(score);
                    exile = n.get();
                }
            }
        }
    }

    QString captured;
    if (capital) {
        for (qsizetype i = 0; i < m_units.Count(); ++i) {
            TUnit *unit = static_cast<TUnit *>(m_units.Items(i));
            if (unit->Owner() != loser)
                continue;
            // The farther a unit is from the capital, the better it escapes. k runs from 0 to 9
            // and must exceed the cost: at cost 3 the draws 4 to 9 capture it, six in ten, and
            // from cost 9 on none does. A unit without a zone counts as cost 0. The min holds k at
            // 9 should Random give 1.0.
            const int cost = unit->Zone() ? PathCostBetween(capital, unit->Zone()) : 0;
            const int k = std::min(9, int(Random() * 10.0));
            if (k > cost)
                captured += QString::number(unit->ID) + QLatin1Char('#');
        }
    }

    HandOverNation(winner, loser, captured, peaceful, exile);
    // The loser stays in the nation list, so its index is still valid here; -1 means no exile.
    ReportChange(33, {winner->Index(), loser->Index(), exile ? exile->Index() : -1, peaceful, captured});

    if (!peaceful)
        for (const std::shared_ptr<TNation> &n : m_nations) {
            if (n.get() == loser)
                continue;
            // Friends of the loser turn against the winner, by up to twice their liking: a stance
            // of 30 passes -60. AdjustStance ignores the winner's own turn, where both nations are
            // the same.
            const int d = n->Stance(loser);
            if (d > 0)
                AdjustStance(n.get(), winner, -2 * d);
        }
}

// Draws nothing at random: the outcome is given by the arguments. `captured` holds unit
// identities, each followed by '#', as in "12#7#", and matters only when not peaceful.
void TBraskEngine::HandOverNation(TNation *winner, TNation *loser, const QString &captured,
                                  bool peaceful, TNation *exile)
{
    loser->SetAlive(false);
    // Returns a separate list, so the loops over it do not depend on what a change of owner does
    // to m_units.
    auto unitsOf = [this](TNation *owner) {
        std::vector<TUnit *> owned;
        for (qsizetype i = 0; i < m_units.Count(); ++i) {
            TUnit *unit = static_cast<TUnit *>(m_units.Items(i));
            if (unit->Owner() == owner)
                owned.push_back(unit);
        }
        return owned;
    };
    if (peaceful) {
        TransferZones(loser, winner);
        for (TUnit *unit : unitsOf(loser))
            unit->ChangeOwner(winner);
    } else {
        if (exile) {
            // The handler runs while the zones still belong to the loser, though it is already
            // marked as not alive.
            if (OnExileGovt)
                OnExileGovt(this, loser, exile);
            TransferZones(loser, exile);
        } else {
            TransferZones(loser, winner);
        }
        // A copy to be used up token by token; identities that match no unit are passed over.
        QString rest = captured;
        while (!rest.isEmpty()) {
            TUnit *unit = UnitByID(NextTokenInt(rest, QLatin1Char('#')));
            if (unit)
                unit->ChangeOwner(winner);
        }
        // Comes after the captured units have changed sides, so it finds just those that got away.
        for (TUnit *unit : unitsOf(loser))
            unit->ChangeOwner(exile ? exile : winner);
    }
    if (OnConquerNation)
        OnConquerNation(this, loser, winner);
}

// Changes the present owner only; the original owner stays recorded in the zone.
void TBraskEngine::TransferZones(TNation *from, TNation *to)
{
    if (!to)
        return;
    for (int i = 0; i < ZoneCount(); ++i) {
        TBraskZone *zone = Zones(i);
        if (zone->Owner() == from)
            zone->SetOwner(to);
    }
}

// Distance between two zones without regard to terrain or owners. It leaves UniformPathCost on and
// PathMover null, so a later search with real costs has to set both again.
int TBraskEngine::PathCostBetween(TBraskZone *zone1, TBraskZone *zone2)
{
    PathMover = nullptr;
    UniformPathCost = true;
    if (!m_surface)
        return 0;
    m_surface->FindPath(zone1, zone2);
    // A zone that cannot be reached is as far away as can be.
    if (m_surface->PathCount() == 0)
        return 2147483647;
    return m_surface->PathTotalCost();
}

// The price of one step, 1 or 1000, with the tests in order of precedence: uniform cost overrides
// naval mode, and that overrides the ordinary rules.
int TBraskEngine::PathCost(TBraskZone *zone1, TBraskZone *zone2) const
{
    if (UniformPathCost)
        return 1;
    // In naval mode both ends must be sea for the low price.
    if (NavalPathMode)
        return zone1->IsSea() != 0 && zone2->IsSea() != 0 ? 1 : 1000;
    // Outside naval mode, a step between land and sea gets the high price in either direction.
    if ((zone1->IsSea() != 0) != (zone2->IsSea() != 0))
        return 1000;
    if (zone1->IsSea() != 0)
        return 1;
    // Without a mover, the owner of the starting zone judges, so the price may differ by
    // direction. If there is no judge, or the target has no owner, the step costs 1.
    const TNation *judge = PathMover ? PathMover->Owner() : zone1->Owner();
    if (!judge || !zone2->Owner())
        return 1;
    return zone2->IsFriendlyTo(judge) ? 1 : 1000;
}

// The text starts with the code and a semicolon, as in "33;", followed by the values. A change is
// dropped, not kept for later, while reports are suppressed or no real-time engine accepts them.
void TBraskEngine::ReportChange(int code, std::initializer_list<TVarRec> values)
{
    if (SuppressReports || !m_realTimeEngine || !m_realTimeEngine->AcceptsChanges())
        return;
    m_realTimeEngine->AddChange(QString::number(code) + QLatin1Char(';') + Tokenize(values, QStringLiteral(";")));
}
