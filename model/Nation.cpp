/*
 * Holds one nation's state, keeps its stance table, and reads and writes it as a comma-separated
 * record. The stance table is addressed by nation index and split between a dense array and a
 * hash, and the entry methods hide that split from the rest of the class. SetStance works one
 * level higher: it updates both nations, then tells the engine, which may go on to annex one of
 * them. Setters that affect the map pass through ZonesChanged. A nation may have no engine, so
 * engine calls are guarded and the queries fall back to fixed answers.
 */
#include "model/Nation.h"

#include "model/BraskEngine.h"
#include "model/Errors.h"
#include "model/StringUtils.h"
#include "model/TextWriter.h"

TNation::TNation(TBraskEngine *engine)
    : m_engine(engine)
{
    m_techLevel.fill(1.0f);
    // The table must have its size before Decode runs, because SetStanceEntry silently drops
    // positions outside it.
    SetStanceCount(engine ? engine->DeclaredNationCount() : 0);
}

TNation::TNation(TBraskEngine *engine, const QString &record)
    : TNation(engine)
{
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

int TNation::StanceEntry(int position) const
{
    if (position < 0 || position >= StanceCount())
        return 0;
    if (position < int(m_stances.size()))
        return m_stances[size_t(position)];
    return m_farStances.value(position, 0);
}

void TNation::SetStanceEntry(int position, int value)
{
    if (position < 0 || position >= StanceCount())
        return;
    // Only the low 8 bits survive, read as a signed number: -100 is kept as it is, but 200 comes
    // back as -56.
    const qint8 entry = qint8(quint8(value & 0xFF));
    if (position < int(m_stances.size()))
        m_stances[size_t(position)] = entry;
    else if (entry != 0)
        m_farStances.insert(position, entry);
    else
        m_farStances.remove(position);
}

void TNation::SetStanceCount(int count)
{
    m_stanceCount = std::max(0, count);
    m_stances.resize(size_t(std::min(m_stanceCount, DenseStanceCount)), 0);
    // Dropping the cut-off keys keeps old values from reappearing if the table grows again.
    m_farStances.removeIf([this](const QHash<int, qint8>::iterator &it) { return it.key() >= m_stanceCount; });
}

void TNation::RemoveStanceEntry(int position)
{
    if (position < 0 || position >= StanceCount())
        return;
    if (position < int(m_stances.size())) {
        m_stances.erase(m_stances.begin() + position);
        // The array must stay full while the table is longer than it, so the first far entry moves
        // into its last place; take gives 0 if that entry was not stored. With 1500 entries,
        // removing position 10 brings entry 1024 to position 1023.
        if (m_stanceCount > DenseStanceCount)
            m_stances.push_back(m_farStances.take(DenseStanceCount));
    } else {
        m_farStances.remove(position);
    }
    // The shifted keys go into a fresh hash, since changing keys in place could overwrite entries
    // not yet visited and would disturb the loop.
    QHash<int, qint8> moved;
    for (auto it = m_farStances.cbegin(); it != m_farStances.cend(); ++it)
        if (it.key() > position)
            moved.insert(it.key() - 1, it.value());
        else
            moved.insert(it.key(), it.value());
    m_farStances.swap(moved);
    --m_stanceCount;
}

void TNation::MoveStanceEntry(int from, int to)
{
    const int count = StanceCount();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    const int moved = StanceEntry(from);
    // The copy runs away from the gap, so each entry is read before it is overwritten. Moving 1 to
    // 3 in a, b, c, d gives a, c, d, b.
    if (from < to)
        for (int p = from; p < to; ++p)
            SetStanceEntry(p, StanceEntry(p + 1));
    else
        for (int p = from; p > to; --p)
            SetStanceEntry(p, StanceEntry(p - 1));
    SetStanceEntry(to, moved);
}

void TNation::ZonesChanged()
{
    if (m_engine)
        m_engine->ZonesChanged();
}

void TNation::SetIndex(qint32 value)
{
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
    if (m_majorPower == value)
        return;
    m_majorPower = value;
    ZonesChanged();
    // This comes last, so the engine sees the new flag when it reorders the nations.
    if (m_engine)
        m_engine->MajorPowerChanged(this);
}

int TNation::Stance(const TNation *other) const
{
    return other ? StanceEntry(other->Index()) : 0;
}

void TNation::SetStance(TNation *other, int value)
{
    if (!other || !other->Alive() || !Alive())
        return;
    if (Stance(other) == value)
        return;
    // Both tables are written before anything is reported, so the engine and its handlers already
    // find the new stance on either side.
    SetStanceEntry(other->Index(), value);
    other->SetStanceEntry(Index(), value);
    if (!m_engine)
        return;
    m_engine->ReportChange(30, {Index(), other->Index(), value});
    if (value == 100) {
        if (m_engine->OnDeclareAllies)
            m_engine->OnDeclareAllies(m_engine, this, other);
        // Annexation needs exactly one major power in the pair, and the major power is passed
        // first as the one that gains. Two major or two minor nations just become allies.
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
    // Two nations without an alliance must not count as sharing one, hence the test for an empty
    // name. A shared alliance decides the matter whatever the stance says.
    if (!m_alliance.isEmpty() && m_alliance == other->Alliance())
        return true;
    return Stance(other) >= 100;
}

int TNation::ForceSlot() const
{
    // Comparing the index with the count works because major powers stand first in the list. With
    // five of them, index 3 gives slot 3 and index 5 gives slot 7.
    return m_engine && m_index < m_engine->MajorPowerCount() ? m_index : 7;
}

int TNation::NationTotalZoneValue() const
{
    if (!m_alive || !m_engine)
        return 0;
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
    if (!m_engine || m_index >= m_engine->MajorPowerCount())
        return MinorNationPaletteIndex;
    // A colour choice beyond the table (only a hand-edited file has one) draws as a minor.
    if (m_colorIndex >= NationPaletteIndex.size())
        return MinorNationPaletteIndex;
    return NationPaletteIndex[m_colorIndex];
}

void TNation::Decode(QStringView record)
{
    // The call precedes the parsing, so the engine is told even if a bad field throws and leaves
    // the record half read.
    ZonesChanged();
    const QChar comma = QLatin1Char(',');
    QStringView rest = record;
    m_name = NextToken(rest, comma).toString();
    m_alliance = NextToken(rest, comma).toString();
    // The field is set directly, without SetMajorPower, so decoding does not make the engine
    // reorder its nations.
    m_majorPower = NextTokenBool(rest, comma);
    m_possessive = NextToken(rest, comma).toString();
    m_neutrality = NextTokenInt(rest, comma);
    QStringView stances = NextToken(rest, comma);
    InField("stances", [&] {
        while (!stances.isEmpty()) {
            // The list looks like "2=100;5=-100;". Taking the position off the pair leaves the
            // value in it, which StrToInt then reads. Entries that are not listed keep what they
            // held.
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
        // A list that ends early fills the remaining unit types with 1.0, the same level the
        // constructor gives.
        for (int t = 0; t < UnitTypeCount; ++t)
            m_techLevel[size_t(t)] = levels.isEmpty() ? 1.0f : NextTokenSingle(levels, QLatin1Char(';'));
    });
    m_colorIndex = quint8(NextTokenInt(rest, comma));
    m_fanatical = NextTokenBool(rest, comma);
    m_aiScript = NextToken(rest, comma).toString();
}

QString TNation::Encode() const
{
    const QString comma = QStringLiteral(",");
    QString stances;
    {
        TTextWriter w(stances);
        const int nations = m_engine ? m_engine->NationCount() : StanceCount();
        for (int p = 0; p < nations; ++p) {
            const int s = StanceEntry(p);
            // Reading gives members of alliances 100 or -100 toward each other unless the
            // record lists the entry, so a 0 between two of them is written out too.
            const bool allianceRuleApplies = m_engine && !m_alliance.isEmpty()
                                          && !m_engine->Nations(p)->Alliance().isEmpty();
            if (s != 0 || allianceRuleApplies) {
                w.IntField(p, u'=');
                w.IntField(s, u';');
            }
        }
    }
    QString levels;
    for (float level : m_techLevel)
        levels += FloatToStr(double(level)) + QLatin1Char(';');
    // The field order must match Decode. The levels are appended with no comma before them, so
    // this relies on Tokenize ending its last field with the separator.
    return Tokenize({m_name, m_alliance, m_majorPower, m_possessive, m_neutrality, stances,
                     m_flagFile, m_imperial, m_carriedValue, m_stability, m_diplomatic}, comma)
         + levels + comma
         + Tokenize({int(m_colorIndex), m_fanatical, m_aiScript}, comma);
}
