#pragma once

#include "model/UnitTables.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class TBraskEngine;
class TBraskZone;

// One nation of the scenario: names, alliance, flag and colour, political character,
// ratings, technology levels, default AI script and its stance toward every nation.
// Its Index is its position in the engine's nation list; files, force tables and stance
// tables refer to nations by that index.
class TNation
{
public:
    explicit TNation(TBraskEngine *engine);
    TNation(TBraskEngine *engine, const QString &record);
    ~TNation();
    TNation(const TNation &) = delete;
    TNation &operator=(const TNation &) = delete;

    // Sets the fields from a "Nation=" record; raises EFieldError for a stance or tech
    // level that is not a number (the fields before it keep their new values).
    void Decode(QStringView record);
    QString Encode() const;
    // The same, given the positions of the engine's nations that no longer have the alliance
    // they were read with (TBraskEngine::NationsOffTheirReadAlliance), found once for all the
    // nations of a save.
    QString Encode(const std::vector<int> &offReadAlliance) const;

    TBraskEngine *Engine() const { return m_engine; }

    qint32 Index() const { return m_index; }
    void SetIndex(qint32 value);
    const QString &Name() const { return m_name; }
    void SetName(const QString &value) { m_name = value; }
    const QString &Possessive() const { return m_possessive; }
    void SetPossessive(const QString &value) { m_possessive = value; }
    const QString &Alliance() const { return m_alliance; }
    void SetAlliance(const QString &value) { m_alliance = value; }
    bool MajorPower() const { return m_majorPower; }
    // A nation of an engine that becomes or stops being a major power moves to the end of the
    // major powers, which stand first (see TBraskEngine::MajorPowerChanged).
    void SetMajorPower(bool value);
    const QString &FlagFile() const { return m_flagFile; }
    void SetFlagFile(const QString &value) { m_flagFile = value; }
    bool Imperial() const { return m_imperial; }
    void SetImperial(bool value) { m_imperial = value; }
    bool LocalViewer() const { return m_localViewer; }
    void SetLocalViewer(bool value);
    bool RevealsAll() const { return m_revealsAll; }
    void SetRevealsAll(bool value) { m_revealsAll = value; }
    TBraskZone *Capital() const { return m_capital; }
    void SetCapital(TBraskZone *zone) { m_capital = zone; }
    qint32 Stability() const { return m_stability; }
    void SetStability(qint32 value); // kept within 0 to 100
    qint32 CarriedValue() const { return m_carriedValue; }
    void SetCarriedValue(qint32 value) { m_carriedValue = value; }
    bool Alive() const { return m_alive; }
    void SetAlive(bool value) { m_alive = value; }
    qint32 Diplomatic() const { return m_diplomatic; }
    void SetDiplomatic(qint32 value) { m_diplomatic = value; }
    qint32 Neutrality() const { return m_neutrality; }
    void SetNeutrality(qint32 value) { m_neutrality = value; }
    quint8 ColorIndex() const { return m_colorIndex; }
    void SetColorIndex(quint8 value);
    const QString &AIScript() const { return m_aiScript; }
    void SetAIScript(const QString &value) { m_aiScript = value; }
    bool Fanatical() const { return m_fanatical; }
    void SetFanatical(bool value) { m_fanatical = value; }

    float TechLevel(int unitType) const;
    void SetTechLevel(int unitType, float value);

    // The stance table: entry i belongs to the nation whose Index is i. Positions outside
    // the table read as 0 and ignore writes.
    int StanceCount() const { return m_stanceCount; }
    int StanceEntry(int position) const;
    void SetStanceEntry(int position, int value); // stores the low 8 bits, no rules
    void SetStanceCount(int count);                // new entries 0, existing kept
    void RemoveStanceEntry(int position);          // later entries move down by one
    void MoveStanceEntry(int from, int to);        // the entries between shift by one
    void DropStancesFrom(int position);            // entries from there on read as 0

    // Reading a file gives members of alliances 100 toward their own alliance and -100 toward
    // the others. Those entries are not stored one by one: the nation keeps the alliance it
    // was read with, and an entry that was not set otherwise is worked out from it and the
    // read alliance of the nation standing at that position, for positions below the number
    // of nations read. Every entry reads as if it had been stored.
    void TakeAllianceStances(); // the reading's rule, for this nation and all read with it
    void KeepAllianceStances(); // stores the entries the rule gives and leaves the rule
    const QString &AllianceAsRead() const { return m_allianceAsRead; }
    int AllianceStanceLimit() const { return m_allianceStanceLimit; }
    // Calls `differs` for each position below `count` whose entries in a and b are not equal.
    // `unlike` lists the positions at which the two engines hold nations read with different
    // alliances; other positions where neither table has an entry of its own are equal
    // without being looked at, when a and b were read with the same alliance.
    static void ForEachStanceDifference(const TNation &a, const TNation &b, int count, const std::vector<int> &unlike,
                                        const std::function<void(int)> &differs);

    int Stance(const TNation *other) const;
    // The stance setter: symmetric, reported, and the annexation rule at 100.
    void SetStance(TNation *other, int value);
    bool AlliedTo(const TNation *other) const;

    int ForceSlot() const;
    int NationTotalZoneValue() const;

    // Everything the nation holds but its engine and index, stance table included: what an
    // editor keeps to put a nation back as it was. SetValues writes the fields as they are,
    // without the rules of the setters (a major power is not moved).
    struct TStanceEntry
    {
        int Position;
        qint8 Value;
        bool operator==(const TStanceEntry &) const = default;
    };
    struct TValues
    {
        QString Name, Possessive, Alliance, FlagFile, AIScript, AllianceAsRead;
        bool MajorPower = false, Imperial = false, LocalViewer = false, RevealsAll = false, Alive = true,
             Fanatical = false;
        std::array<float, UnitTypeCount> TechLevel{};
        TBraskZone *Capital = nullptr;
        qint32 Stability = 0, CarriedValue = 0, Diplomatic = 0, Neutrality = 0;
        quint8 ColorIndex = 0;
        int StanceCount = 0;
        int AllianceStanceLimit = 0;
        std::vector<TStanceEntry> Stances;
        bool operator==(const TValues &) const = default;
    };
    TValues Values() const;
    void SetValues(const TValues &values);
    int MapColor() const;

private:
    // Tells the engine's map that what its zones show may have changed (colour, index,
    // major power, sight).
    void ZonesChanged();

    TBraskEngine *m_engine;
    qint32 m_index = 0;
    QString m_name;
    QString m_possessive;
    QString m_alliance;
    bool m_majorPower = false;
    QString m_flagFile;
    bool m_imperial = false;
    bool m_localViewer = false;
    std::array<float, UnitTypeCount> m_techLevel;
    bool m_revealsAll = false;
    TBraskZone *m_capital = nullptr;
    qint32 m_stability = 100;
    qint32 m_carriedValue = 0;
    bool m_alive = true;
    qint32 m_diplomatic = 0;
    // The table holds m_stanceCount entries. A file can declare any length, so only the
    // entries set are kept, by position; the others are 0 or given by the alliance rule.
    const TStanceEntry *FindStance(int position) const;
    bool AllianceStance(int position, int &value) const;
    bool WritesStance(int position, QString &out) const;
    int m_stanceCount = 0;
    std::vector<TStanceEntry> m_stances; // sorted by position, all below m_stanceCount
    QString m_allianceAsRead;            // empty: the alliance rule gives no entry
    int m_allianceStanceLimit = 0;       // positions the alliance rule covers: 0 to this - 1
    qint32 m_neutrality = 0;
    quint8 m_colorIndex = 0;
    QString m_aiScript;
    bool m_fanatical = false;
};
