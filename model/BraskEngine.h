#pragma once

#include "map/ZoneGraph.h"
#include "model/BraskZone.h"
#include "model/ChangeSink.h"
#include "model/text/MyUtils.h"
#include "model/Nation.h"
#include "model/text/ObjectList.h"
#include "model/text/RandomAccessList.h"
#include "model/ScenarioRecords.h"
#include "model/text/StringUtils.h"
#include "model/UnitTables.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TZoneGraph;
class TStorm; // a game object this program does not contain

// The root of the scenario model: general settings, nations, alliances, random events,
// victory conditions and reinforcements, the lines of the scenario file last read, and the
// link to the zone surface whose zones are the scenario's zones. It also carries the game's
// rules for annexation, conquest, path costs and change reports.
class TBraskEngine : public QObject
{
    Q_OBJECT
public:
    using TNationZoneEvent = std::function<void(TBraskEngine *sender, TNation *nation, TBraskZone *zone)>;
    using TNationEvent = std::function<void(TBraskEngine *sender, TNation *nation)>;
    using TTwoNationEvent = std::function<void(TBraskEngine *sender, TNation *nation1, TNation *nation2)>;
    using TDiplomacyEvent = std::function<void(TBraskEngine *sender, TNation *nation, TNation *targetNation, int n)>;
    using TUnitEvent = std::function<void(TBraskEngine *sender, TUnit *unit)>;
    using TStormEvent = std::function<void(TBraskEngine *sender, TStorm *storm)>;
    using TRandomEventEvent = std::function<void(TBraskEngine *sender, TRandomEvent *event)>;
    using TZoneEvent = std::function<void(TBraskEngine *sender, TBraskZone *zone)>;
    using TUnitTypeEvent = std::function<void(TBraskEngine *sender, TNation *nation, TUnitType unitType)>;
    using TResearchEvent = std::function<void(TBraskEngine *sender, TNation *nation, TResearchGroup group)>;
    using TStringEvent = std::function<void(TBraskEngine *sender, const QString &s)>;
    // Shows a message and goes on (the editor uses a message box).
    using TMessageHandler = std::function<void(const QString &message)>;

    explicit TBraskEngine(QObject *owner = nullptr);
    // A scratch engine (a save's read-back, a check beside the editor) leaves the program's
    // number and date formats as they are: another engine, on another thread maybe, uses them.
    struct TKeepProgramFormats
    {
    };
    explicit TBraskEngine(TKeepProgramFormats, QObject *owner = nullptr);
    ~TBraskEngine() override;

    // Called once the engine's links are set: installs the path-cost rule on the surface.
    void Loaded();

    // ---- linked components ----
    QObject *ImpulseAssigner() const { return m_impulseAssigner; }
    void SetImpulseAssigner(QObject *assigner) { m_impulseAssigner = assigner; }
    TChangeSink *RealTimeEngine() const { return m_realTimeEngine; }
    void SetRealTimeEngine(TChangeSink *engine) { m_realTimeEngine = engine; }
    TZoneGraph *ZoneSpriteSurface() const { return m_surface; }
    void SetZoneSpriteSurface(TZoneGraph *surface);
    // Something every zone may show changed (options, nations, their colours and order):
    // the surface draws its next frame. Changes of one zone report through the zone.
    void ZonesChanged();
    // The zone factory to install as the surface's OnCreateZone: scenario zones of this engine.
    std::function<std::unique_ptr<TZone>(TZoneGraph *, const QString &)> ZoneFactory();

    // ---- the scenario file ----
    const QString &ScenarioFile() const { return m_scenarioFile; }
    // Reads the scenario file (see ScenarioFile.cpp). Raises EFileError or ELoadError.
    void SetScenarioFile(const QString &fileName);
    // Reads lines as if they were the named file's: what the save routine checks its lines with.
    void ReadScenarioText(const QString &fileName, const QStringList &lines);
    const QStringList &ScenarioLines() const { return m_scenarioLines; }
    QString MapSetName() const;
    void ApplyZoneRecords();
    // Lets go of the record lines of the text read last (Nation, Zone, RandomEvent,
    // VictoryCondition, Reinforcement) once the host holds the scenario in its model; the
    // other lines stay, so MapSetName and the general keys still answer. An ApplyZoneRecords
    // after it finds no records to apply.
    void ReleaseRecordLines();
    void PrepareForPlay();
    void Reset();

    TMessageHandler OnMessage;
    // The line of the scenario file that the last OnMessage was about (1-based).
    int MessageLine() const { return m_messageLine; }

    // ---- general settings ----
    const QString &Description() const { return m_description; }
    void SetDescription(const QString &value) { m_description = value; }
    TDateTime StartDate() const { return m_startDate; }
    void SetStartDate(TDateTime value) { m_startDate = value; }
    float ImpulseRate() const { return m_impulseRate; }
    void SetImpulseRate(float value) { m_impulseRate = value; }
    TEngineOptions Options() const { return m_options; }
    void SetOptions(TEngineOptions value)
    {
        m_options = value;
        ZonesChanged();
    }
    bool WrapsHorizontally() const { return m_wrapsHorizontally; }
    void SetWrapsHorizontally(bool value) { m_wrapsHorizontally = value; }
    bool WrapsVertically() const { return m_wrapsVertically; }
    void SetWrapsVertically(bool value) { m_wrapsVertically = value; }
    qint32 MajorPowerCount() const { return m_majorPowerCount; }
    void SetMajorPowerCount(qint32 value)
    {
        m_majorPowerCount = value;
        ZonesChanged();
    }
    qint32 DeclaredNationCount() const { return m_declaredNationCount; }
    void SetDeclaredNationCount(qint32 value) { m_declaredNationCount = value; }
    bool ShowAllDetails() const { return m_showAllDetails; }
    void SetShowAllDetails(bool value)
    {
        m_showAllDetails = value;
        ZonesChanged();
    }
    qint32 TotalZoneValue() const { return m_totalZoneValue; }
    const QStringList &Alliances() const { return m_alliances; }

    bool UniformPathCost = false;
    bool NavalPathMode = false;
    bool SuppressReports = false;
    TUnit *PathMover = nullptr;

    // ---- nations ----
    int NationCount() const { return int(m_nations.size()); }
    TNation *Nations(int position) const;
    std::shared_ptr<TNation> NationShared(int position) const;
    int IndexOfNation(const TNation *nation) const;
    TNation *NationByName(const QString &name) const;
    TNation *AddNation(std::shared_ptr<TNation> nation);
    TNation *CreateNation() { return AddNation(std::make_shared<TNation>(this)); }
    // Removes and frees the nation; the others keep their stances and forces.
    void RemoveNation(TNation *nation);
    // The nation list as it stands, and putting one back (an editor's undo): the nations take
    // their positions as indexes; nothing else is changed.
    const std::vector<std::shared_ptr<TNation>> &NationList() const { return m_nations; }
    void SetNationList(std::vector<std::shared_ptr<TNation>> nations, int majorPowerCount);
    void SetAlliances(const QStringList &alliances) { m_alliances = alliances; }
    // Moves a nation to another position; every stance table follows. Zone forces stay.
    void MoveNation(int from, int to);
    // Positions of the nations whose alliance is not the one they were read with (nations
    // added since the reading included), in order.
    std::vector<int> NationsOffTheirReadAlliance() const;
    // Keeps the major powers first and MajorPowerCount equal to their number when a nation's
    // flag changes: a new major power moves to the end of the major powers with a force row
    // of its own; a former one moves behind them and its units join the shared row.
    void MajorPowerChanged(TNation *nation);
    // Counts the nations flagged as major powers, as reading a file does.
    int CountMajorPowers() const;
    void AddAlliance(const QString &name) { m_alliances.append(name); }
    void RemoveAlliance(const QString &name);

    // ---- zones (those of the linked surface, in map order) ----
    int ZoneCount() const;
    TBraskZone *Zones(int position) const;
    TBraskZone *ZoneByName(const QString &name) const;

    // ---- units ----
    int UnitCount() const { return int(m_units.Count()); }
    TUnit *Units(int position) const;
    TUnit *UnitByID(qint32 id) const;
    // Places a new unit in the engine and its zone; its counts join the zone's forces.
    TUnit *AddUnit(qint32 id, TNation *owner, TBraskZone *zone, const std::array<quint16, UnitTypeCount> &counts);

    // ---- records ----
    TObjectList<TRandomEvent> RandomEvents;
    TObjectList<TVictoryCondition> VictoryConditions;
    TObjectList<TReinforcement> Reinforcements;
    void RemoveVictoryCondition(TVictoryCondition *condition) { VictoryConditions.Remove(condition); }

    // ---- game rules ----
    void AdjustStance(TNation *a, TNation *b, int amount);
    void ConquerNation(TNation *winner, TNation *loser, bool peaceful);
    void HandOverNation(TNation *winner, TNation *loser, const QString &captured, bool peaceful, TNation *exile);
    void TransferZones(TNation *from, TNation *to);
    int PathCostBetween(TBraskZone *zone1, TBraskZone *zone2);
    // The path-cost rule installed on the surface.
    int PathCost(TBraskZone *zone1, TBraskZone *zone2) const;
    void ReportChange(int code, std::initializer_list<TVarRec> values);

    // Uniform in [0, 1); replaceable so that tests can fix the draws.
    std::function<double()> Random;

    // ---- events ----
    TNationZoneEvent OnAirStrikeZone, OnAtomicBomb, OnBombZone, OnBombardZone, OnInvadeZone,
        OnConquerZone, OnRocketAttack;
    TNationEvent OnAlliance, OnCoup;
    TTwoNationEvent OnDeclareAllies, OnDeclareWar, OnExileGovt, OnConquerNation;
    TDiplomacyEvent OnDiplomacy;
    TUnitEvent OnRemoveUnit;
    TStormEvent OnCreateStorm, OnRemoveStorm, OnMoveStorm;
    TRandomEventEvent OnRandomEvent;
    TZoneEvent OnReinforcement;
    TUnitTypeEvent OnUpgradeUnitType;
    TResearchEvent OnUpgradeTech;
    TStringEvent OnRemovePlayer, OnPlayerSurrender;

private:
    friend class TUnit;
    void BeginRead(const QString &fileName);
    void ReadScenarioLines();
    void FreeUnits();
    void ForgetZones();
    void RemoveFromForceSlots(int removedIndex, bool wasMajor);
    void ShiftForceRowsUp(int fromSlot, int majors);

    QPointer<QObject> m_impulseAssigner;
    QPointer<TChangeSink> m_realTimeEngine;
    QPointer<TZoneGraph> m_surface;
    QMetaObject::Connection m_surfaceClearing;
    bool m_pathCostInstalled = false; // the surface's OnPathCost is this engine's rule

    QString m_scenarioFile;
    QStringList m_scenarioLines;
    // The records of the scenario read before, which the next read decodes into: reading
    // a scenario again (the editor's Load, a save's read-back) makes no new objects or
    // texts for them. What the read does not use is freed at its end.
    template <class T>
    struct TSpareRecords
    {
        std::vector<std::unique_ptr<T>> Items; // in reverse list order: the first is taken first
        void Keep(TObjectList<T> &list);
        std::unique_ptr<T> Take(TBraskEngine *engine);
    };
    TSpareRecords<TRandomEvent> m_spareEvents;
    TSpareRecords<TVictoryCondition> m_spareConditions;
    TSpareRecords<TReinforcement> m_spareReinforcements;
    std::vector<std::shared_ptr<TNation>> m_nations;
    QStringList m_alliances;
    TDateTime m_startDate = 0;
    QString m_description;
    TRandomAccessList m_units;
    qint32 m_majorPowerCount = 0;
    qint32 m_declaredNationCount = 0;
    qint32 m_totalZoneValue = 0;
    float m_impulseRate = 0;
    TEngineOptions m_options = 0;
    bool m_wrapsVertically = false;
    bool m_wrapsHorizontally = false;
    bool m_showAllDetails = false;
    int m_messageLine = 0;
};
