/*
 * Keeps a nation's state, converts it to and from a comma-separated record, and answers what it
 * means for play and for the map: stance, alliance, force slot, colour. The stance table is
 * sparse: a sorted list holds the entries set, and AllianceStance works out the others from the
 * alliances two nations were read with. StanceEntry joins both sources, so an entry that is set
 * hides the rule's. Lookups by binary search need the list sorted by position, without duplicates,
 * and every method that edits positions restores that. Other nations are reached through the
 * engine by index, and without an engine those parts give defaults.
 */
#include "model/Nation.h"

#include "model/BraskEngine.h"
#include "model/text/Errors.h"
#include "model/text/StringUtils.h"
#include "model/text/TextWriter.h"

#include <algorithm>

TNation::TNation(TBraskEngine *engine)
    : m_engine(engine)
{
    // The array has no initial values of its own; 1.0 is also what Decode gives a level that the
    // record leaves out.
    m_techLevel.fill(1.0f);
    // The length must be set before any entry, because SetStanceEntry ignores positions at or
    // beyond it.
    SetStanceCount(engine ? engine->DeclaredNationCount() : 0);
}

TNation::TNation(TBraskEngine *engine, const QString &record)
    : TNation(engine)
{
    // The delegated constructor has already sized the stance table, so the entries in the record
    // find room.
    Decode(record);
}

TNation::~TNation() = default;

void TNation::SetStability(qint32 value)
{
    m_stability = std::clamp(value, 0, 100);
}

float TNation::TechLevel(int unitType) const
{
    if (unitType < 0 || unitType >= UnitTypeCount)
        throw EListError(unitType);
    return m_techLevel[size_t(unitType)];
}

void TNation::SetTechLevel(int unitType, float value)
{
    if (unitType < 0 || unitType >= UnitTypeCount)
        throw EListError(unitType);
    m_techLevel[size_t(unitType)] = value;
}

// The pointer leads into m_stances and is valid only until that list next changes.
const TNation::TStanceEntry *TNation::FindStance(int position) const
{
    const auto it = std::lower_bound(m_stances.begin(), m_stances.end(), position,
                                     [](const TStanceEntry &e, int p) { return e.Position < p; });
    // lower_bound stops at the first position not below the one sought, so a gap in the list
    // yields a later entry, which must not be taken for a match.
    return it != m_stances.end() && it->Position == position ? &*it : nullptr;
}

// The entry the alliance rule of the reading gives at `position`, if it gives one.
bool TNation::AllianceStance(int position, int &value) const
{
    // The limit can be higher than the number of nations the engine holds now, so both are checked
    // before the engine is asked for one.
    if (m_allianceAsRead.isEmpty() || position < 0 || position >= m_allianceStanceLimit || !m_engine
        || position >= m_engine->NationCount())
        return false;
    // Both sides use the alliance as read, not the current one, so a later SetAlliance leaves
    // these entries as they were.
    const QString &other = m_engine->Nations(position)->m_allianceAsRead;
    if (other.isEmpty())
        return false;
    value = other == m_allianceAsRead ? 100 : -100;
    return true;
}

int TNation::StanceEntry(int position) const
{
    if (position < 0 || position >= StanceCount())
        return 0;
    // A stored 0 counts as an entry: a nation set to 0 toward an ally it was read with reads 0,
    // not 100.
    if (const TStanceEntry *entry = FindStance(position))
        return entry->Value;
    int value = 0;
    return AllianceStance(position, value) ? value : 0;
}

void TNation::SetStanceEntry(int position, int value)
{
    if (position < 0 || position >= StanceCount())
        return;
    // Keeps the low 8 bits as a signed number: -100 stays -100, but 200 becomes -56.
    const qint8 entry = qint8(quint8(value & 0xFF));
    // Records list their entries in position order: most land at the end.
    if (m_stances.empty() || m_stances.back().Position < position) {
        m_stances.push_back({position, entry});
        return;
    }
    // Inserting at the lower bound keeps the order: with positions 1 and 5 stored, 3 goes between
    // them.
    const auto it = std::lower_bound(m_stances.begin(), m_stances.end(), position,
                                     [](const TStanceEntry &e, int p) { return e.Position < p; });
    if (it != m_stances.end() && it->Position == position)
        it->Value = entry;
    else
        m_stances.insert(it, {position, entry});
}

void TNation::SetStanceCount(int count)
{
    m_stanceCount = std::max(0, count);
    DropStancesFrom(m_stanceCount);
    // The rule's range only shrinks here. When the table grows again, the new positions read 0
    // instead of coming under the rule.
    m_allianceStanceLimit = std::min(m_allianceStanceLimit, m_stanceCount);
}

// Erases stored entries only; the table length and the rule's limit are left to the caller, as
// SetStanceCount does.
void TNation::DropStancesFrom(int position)
{
    const auto it = std::lower_bound(m_stances.begin(), m_stances.end(), position,
                                     [](const TStanceEntry &e, int p) { return e.Position < p; });
    m_stances.erase(it, m_stances.end());
}

void TNation::RemoveStanceEntry(int position)
{
    if (position < 0 || position >= StanceCount())
        return;
    // Must come before the shift: otherwise the entry at position + 1 would move onto this
    // position and be erased too. With 1, 3 and 5 stored, removing 3 leaves 1 and 4.
    std::erase_if(m_stances, [position](const TStanceEntry &e) { return e.Position == position; });
    for (TStanceEntry &e : m_stances)
        if (e.Position > position)
            --e.Position;
    // One of the positions the rule covered is gone, so its range ends one earlier.
    if (position < m_allianceStanceLimit)
        --m_allianceStanceLimit;
    --m_stanceCount;
}

void TNation::MoveStanceEntry(int from, int to)
{
    const int count = StanceCount();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    // Each entry changes at most once. Moving 1 to 3 turns 1 into 3, 2 into 1 and 3 into 2; moving
    // 3 to 1 does the reverse.
    for (TStanceEntry &e : m_stances) {
        if (e.Position == from)
            e.Position = to;
        else if (from < to && e.Position > from && e.Position <= to)
            --e.Position;
        else if (to < from && e.Position >= to && e.Position < from)
            ++e.Position;
    }
    // The moved entry is now out of place in the list, and the binary searches need it sorted.
    std::sort(m_stances.begin(), m_stances.end(),
              [](const TStanceEntry &a, const TStanceEntry &b) { return a.Position < b.Position; });
}

void TNation::TakeAllianceStances()
{
    // AllianceStance needs this text on both nations, so the rule gives an entry between two of
    // them only once each has taken its own.
    m_allianceAsRead = m_alliance;
    m_allianceStanceLimit = 0;
    if (m_alliance.isEmpty() || !m_engine)
        return;
    // Positions past either count have no nation or no table entry for the rule to fill.
    const int limit = std::min(m_stanceCount, m_engine->NationCount());
    m_allianceStanceLimit = limit;
    // The rule overwrites what the record set toward members of alliances.
    std::erase_if(m_stances, [&](const TStanceEntry &e) {
        return e.Position < limit && !m_engine->Nations(e.Position)->Alliance().isEmpty();
    });
}

void TNation::KeepAllianceStances()
{
    if (m_allianceAsRead.isEmpty())
        return;
    // Merges two sequences in position order, the stored entries and those of the rule, so the
    // result needs no sorting.
    std::vector<TStanceEntry> kept;
    const int limit = std::min(m_allianceStanceLimit, m_stanceCount);
    size_t next = 0;
    for (int p = 0; p < limit; ++p) {
        while (next < m_stances.size() && m_stances[next].Position < p)
            kept.push_back(m_stances[next++]);
        if (next < m_stances.size() && m_stances[next].Position == p) {
            // A stored entry wins over the rule, as in StanceEntry.
            kept.push_back(m_stances[next++]);
            continue;
        }
        int value = 0;
        if (AllianceStance(p, value))
            kept.push_back({p, qint8(value)});
    }
    // Entries at or beyond the limit were never under the rule and are carried over unchanged.
    kept.insert(kept.end(), m_stances.begin() + qsizetype(next), m_stances.end());
    m_stances.swap(kept);
    // Cleared only now, because AllianceStance reads this text during the loop.
    m_allianceAsRead.clear();
    m_allianceStanceLimit = 0;
}

void TNation::ForEachStanceDifference(const TNation &a, const TNation &b, int count, const std::vector<int> &unlike,
                                      const std::function<void(int)> &differs)
{
    const auto check = [&](int q) {
        if (a.StanceEntry(q) != b.StanceEntry(q))
            differs(q);
    };
    // With different read alliances the rule can differ at any position, so no position can be
    // skipped.
    if (a.m_allianceAsRead != b.m_allianceAsRead) {
        for (int q = 0; q < count; ++q)
            check(q);
        return;
    }
    // Elsewhere both give the alliance rule's entry of the same two alliances, or both 0.
    std::vector<int> positions(unlike.begin(), unlike.end());
    // An entry stored in either table can differ from the rule's or from 0 in the other.
    for (const TNation *n : {&a, &b})
        for (const TStanceEntry &e : n->m_stances)
            positions.push_back(e.Position);
    const auto limitOf = [count](const TNation &n) {
        return n.m_allianceAsRead.isEmpty() ? 0 : std::min({n.m_allianceStanceLimit, n.m_stanceCount, count});
    };
    const int limitA = limitOf(a), limitB = limitOf(b);
    const int low = std::min(limitA, limitB), high = std::max(limitA, limitB);
    // Between the two limits only one table is under the rule: with limits 4 and 6, positions 4
    // and 5 are checked.
    for (int q = low; q < high; ++q)
        positions.push_back(q);
    // A position can come from several sources; removing duplicates makes `differs` run at most
    // once for each, in rising order.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (const int q : positions)
        if (q >= 0 && q < count)
            check(q);
}

void TNation::ZonesChanged()
{
    if (m_engine)
        m_engine->ZonesChanged();
}

// The read alliance, the limit and the stored entries belong together: without the first two,
// entries that only the rule gives would be lost. A new field of the class has to be added to
// TValues, here and in SetValues.
TNation::TValues TNation::Values() const
{
    TValues v;
    v.Name = m_name;
    v.Possessive = m_possessive;
    v.Alliance = m_alliance;
    v.FlagFile = m_flagFile;
    v.AIScript = m_aiScript;
    v.AllianceAsRead = m_allianceAsRead;
    v.MajorPower = m_majorPower;
    v.Imperial = m_imperial;
    v.LocalViewer = m_localViewer;
    v.RevealsAll = m_revealsAll;
    v.Alive = m_alive;
    v.Fanatical = m_fanatical;
    v.TechLevel = m_techLevel;
    v.Capital = m_capital;
    v.Stability = m_stability;
    v.CarriedValue = m_carriedValue;
    v.Diplomatic = m_diplomatic;
    v.Neutrality = m_neutrality;
    v.ColorIndex = m_colorIndex;
    v.StanceCount = m_stanceCount;
    v.AllianceStanceLimit = m_allianceStanceLimit;
    v.Stances = m_stances;
    return v;
}

// The stances are taken unchecked, so they must be sorted and below StanceCount, as Values
// delivers them.
void TNation::SetValues(const TValues &v)
{
    m_name = v.Name;
    m_possessive = v.Possessive;
    m_alliance = v.Alliance;
    m_flagFile = v.FlagFile;
    m_aiScript = v.AIScript;
    m_allianceAsRead = v.AllianceAsRead;
    m_majorPower = v.MajorPower;
    m_imperial = v.Imperial;
    m_localViewer = v.LocalViewer;
    m_revealsAll = v.RevealsAll;
    m_alive = v.Alive;
    m_fanatical = v.Fanatical;
    m_techLevel = v.TechLevel;
    m_capital = v.Capital;
    m_stability = v.Stability;
    m_carriedValue = v.CarriedValue;
    m_diplomatic = v.Diplomatic;
    m_neutrality = v.Neutrality;
    m_colorIndex = v.ColorIndex;
    m_stanceCount = v.StanceCount;
    m_allianceStanceLimit = v.AllianceStanceLimit;
    m_stances = v.Stances;
    ZonesChanged();
}

void TNation::SetIndex(qint32 value)
{
    // Changes the number only. Stance tables are not renumbered here; MoveStanceEntry and
    // RemoveStanceEntry do that.
    m_index = value;
    ZonesChanged();
}

void TNation::SetLocalViewer(bool value)
{
    m_localViewer = value;
    ZonesChanged();
}

void TNation::SetColorIndex(quint8 value)
{
    m_colorIndex = value;
    ZonesChanged();
}

void TNation::SetMajorPower(bool value)
{
    // Without this, setting the same value again would make the engine move the nation.
    if (m_majorPower == value)
        return;
    // Set before the engine is called, so that it finds the new status.
    m_majorPower = value;
    ZonesChanged();
    if (m_engine)
        m_engine->MajorPowerChanged(this);
}

int TNation::Stance(const TNation *other) const
{
    // Reads this nation's own table only; the other nation may hold a different entry if
    // SetStanceEntry was used on one side.
    return other ? StanceEntry(other->Index()) : 0;
}

void TNation::SetStance(TNation *other, int value)
{
    if (!other || !other->Alive() || !Alive())
        return;
    // An unchanged stance is neither reported nor announced again.
    if (Stance(other) == value)
        return;
    // Each table is written at the other nation's index, which keeps the pair symmetric.
    SetStanceEntry(other->Index(), value);
    other->SetStanceEntry(Index(), value);
    if (!m_engine)
        return;
    m_engine->ReportChange(30, {Index(), other->Index(), value});
    if (value == 100) {
        if (m_engine->OnDeclareAllies)
            m_engine->OnDeclareAllies(m_engine, this, other);
        // Annexation needs exactly one major power in the pair, and that one is passed first. Two
        // major or two minor powers just become allies. The OnDeclareAllies handler has already
        // run by then.
        if (MajorPower() && !other->MajorPower())
            m_engine->ConquerNation(this, other, true);
        else if (other->MajorPower() && !MajorPower())
            m_engine->ConquerNation(other, this, true);
    } else if (value == -100) {
        if (m_engine->OnDeclareWar)
            m_engine->OnDeclareWar(m_engine, this, other);
    }
}

bool TNation::AlliedTo(const TNation *other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    // Compares the current alliances, not those read from the file; nations without an alliance do
    // not match each other here.
    if (!m_alliance.isEmpty() && m_alliance == other->Alliance())
        return true;
    return Stance(other) >= 100;
}

int TNation::ForceSlot() const
{
    // Major powers stand first in the list, so their index is their slot; all other nations share
    // slot 7. With 5 major powers, index 3 gives 3 and index 9 gives 7.
    return m_engine && m_index < m_engine->MajorPowerCount() ? m_index : 7;
}

int TNation::NationTotalZoneValue() const
{
    if (!m_alive || !m_engine)
        return 0;
    // Summed afresh over all zones on each call, so nothing has to be updated when a zone changes
    // hands.
    int total = 0;
    const int count = m_engine->ZoneCount();
    for (int i = 0; i < count; ++i) {
        const TBraskZone *zone = m_engine->Zones(i);
        if (zone->Owner() == this)
            total += zone->Value();
    }
    return total;
}

int TNation::MapColor() const
{
    // Tests the position in the list, as ForceSlot does, not the major power flag.
    if (!m_engine || m_index >= m_engine->MajorPowerCount())
        return MinorNationPaletteIndex;
    // A colour choice beyond the table (only a hand-edited file has one) draws as a minor.
    if (m_colorIndex >= NationPaletteIndex.size())
        return MinorNationPaletteIndex;
    return NationPaletteIndex[m_colorIndex];
}

void TNation::Decode(QStringView record)
{
    // Reported first, so the map is told even when a field below raises and leaves the record half
    // applied.
    ZonesChanged();
    const QChar comma = QLatin1Char(',');
    QStringView rest = record;
    // NextToken takes its token off the front of `rest`, so the order of these reads is the
    // record's format and must match Encode.
    m_name = NextToken(rest, comma).toString();
    m_alliance = NextToken(rest, comma).toString();
    m_majorPower = NextTokenBool(rest, comma);
    m_possessive = NextToken(rest, comma).toString();
    m_neutrality = NextTokenInt(rest, comma);
    QStringView stances = NextToken(rest, comma);
    InField("stances", [&] {
        // For "1=100;2=-50" the first pair is "1=100": the position is cut off at "=" and the
        // remainder is the value. Positions outside the table are dropped, and entries not named
        // keep their value.
        while (!stances.isEmpty()) {
            QStringView pair = NextToken(stances, QLatin1Char(';'));
            const int position = NextTokenInt(pair, QLatin1Char('='));
            SetStanceEntry(position, StrToInt(pair));
        }
    });
    m_flagFile = NextToken(rest, comma).toString();
    m_imperial = NextTokenBool(rest, comma);
    m_carriedValue = NextTokenInt(rest, comma);
    m_stability = NextTokenInt(rest, comma);
    m_diplomatic = NextTokenInt(rest, comma);
    QStringView levels = NextToken(rest, comma);
    InField("tech levels", [&] {
        // A short list is filled up: "2;1.5" sets the first two types and gives the others 1.0.
        for (int t = 0; t < UnitTypeCount; ++t)
            m_techLevel[size_t(t)] = levels.isEmpty() ? 1.0f : NextTokenSingle(levels, QLatin1Char(';'));
    });
    m_colorIndex = quint8(NextTokenInt(rest, comma));
    m_fanatical = NextTokenBool(rest, comma);
    m_aiScript = NextToken(rest, comma).toString();
}

QString TNation::Encode() const
{
    return Encode(m_engine ? m_engine->NationsOffTheirReadAlliance() : std::vector<int>());
}

// Writes the entry at `position` when a file needs it: an entry that is not 0, and any entry
// between two members of alliances, since reading gives those 100 or -100 unless the record
// lists them; but not an entry the alliance rule gives that reading gives back the same.
bool TNation::WritesStance(int position, QString &out) const
{
    // Needs an engine and a position below its nation count; Encode ensures both.
    const TNation *other = m_engine->Nations(position);
    // Judged by the current alliances, since those are what the file will contain.
    const bool allianceRuleApplies = !m_alliance.isEmpty() && !other->Alliance().isEmpty();
    int value = 0;
    if (position < StanceCount()) {
        // If both nations were read in one alliance and this one has since left for another, the
        // old rule still gives 100 but a new reading would give -100, so 100 is written.
        if (const TStanceEntry *entry = FindStance(position))
            value = entry->Value;
        else if (AllianceStance(position, value) && allianceRuleApplies
                 && value == (m_alliance == other->Alliance() ? 100 : -100))
            return false;
    }
    // Between members of alliances a 0 is written out, as in "4=0;", because leaving it out would
    // mean 100 or -100.
    if (value == 0 && !allianceRuleApplies)
        return false;
    TTextWriter w(out);
    w.IntField(position, u'=');
    w.IntField(value, u';');
    return true;
}

QString TNation::Encode(const std::vector<int> &offReadAlliance) const
{
    const QString comma = QStringLiteral(",");
    QString stances;
    // Without an engine there are no other nations to compare alliances with, so just the stored
    // entries that are not 0 are written.
    if (!m_engine) {
        TTextWriter w(stances);
        for (const TStanceEntry &e : m_stances)
            if (e.Value != 0) {
                w.IntField(e.Position, u'=');
                w.IntField(e.Value, u';');
            }
    } else {
        const int nations = m_engine->NationCount();
        // After a change of alliance the rule may give something else toward any member of an
        // alliance, so every position is looked at.
        if (m_alliance != m_allianceAsRead) {
            for (int p = 0; p < nations; ++p)
                WritesStance(p, stances);
        } else {
            // Where this nation and the one at a position both keep the alliance they were
            // read with, an entry the rule gives reads back the same: only the entries set,
            // the nations that changed alliance and the positions beyond the rule's need a look.
            std::vector<int> positions(offReadAlliance.begin(), offReadAlliance.end());
            for (const TStanceEntry &e : m_stances)
                positions.push_back(e.Position);
            // Nations beyond the limit got no entry from the rule, but a new reading would give
            // them one: with limit 5 and 7 nations, positions 5 and 6 are added.
            if (!m_alliance.isEmpty())
                for (int p = m_allianceAsRead.isEmpty() ? 0 : std::min(m_allianceStanceLimit, nations); p < nations; ++p)
                    positions.push_back(p);
            // Writes each position once and in rising order, which lets Decode append entries
            // instead of searching for their place.
            std::sort(positions.begin(), positions.end());
            positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
            for (const int p : positions)
                if (p >= 0 && p < nations)
                    WritesStance(p, stances);
        }
    }
    QString levels;
    // Every level ends with ";", and the whole list forms one field between commas, as Decode
    // expects.
    for (float level : m_techLevel)
        levels += FloatToStr(double(level)) + QLatin1Char(';');
    return Tokenize({m_name, m_alliance, m_majorPower, m_possessive, m_neutrality, stances,
                     m_flagFile, m_imperial, m_carriedValue, m_stability, m_diplomatic}, comma)
         + levels + comma
         + Tokenize({int(m_colorIndex), m_fanatical, m_aiScript}, comma);
}
