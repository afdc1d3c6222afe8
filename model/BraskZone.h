#pragma once

#include "map/Zone.h"
#include "model/text/RandomAccessList.h"
#include "model/UnitTables.h"

#include <QPointer>
#include <array>
#include <memory>
#include <vector>

class TBraskEngine;
class TNation;
class TBraskZone;

// Game data that a unit owns and releases with itself.
class TUnitData
{
public:
    virtual ~TUnitData() = default;
};

// A group of units of one nation standing in one zone (a game object; the editor never
// creates one). Its counts are also contained in its zone's force table.
class TUnit : public TRandomAccessListItem
{
public:
    TUnit(TBraskEngine *engine, qint32 id, TNation *owner, TBraskZone *zone);
    // Leaves the engine's unit list and its zone, then raises the engine's OnRemoveUnit.
    ~TUnit() override;
    TUnit(const TUnit &) = delete;
    TUnit &operator=(const TUnit &) = delete;

    TBraskEngine *Engine() const { return m_engine; }
    TNation *Owner() const { return m_owner; }
    TBraskZone *Zone() const { return m_zone; }
    quint16 Count(int unitType) const { return m_counts[size_t(unitType)]; }
    void SetCount(int unitType, quint16 value) { m_counts[size_t(unitType)] = value; }

    // Moves the unit's counts to the new owner's force slot in its zone.
    void ChangeOwner(TNation *newOwner);

    std::unique_ptr<TUnitData> Data1; // may be none
    std::unique_ptr<TUnitData> Data2;
    std::array<quint8, 2> Markers = {0, 0}; // cleared by PrepareForPlay

private:
    friend class TBraskEngine;
    friend class TBraskZone;
    TBraskEngine *m_engine;
    TNation *m_owner;
    TBraskZone *m_zone;
    std::array<quint16, UnitTypeCount> m_counts{};
};

// One defended border: the value as decimal text and the neighbouring zone.
struct TBorderDefense
{
    QString Value;
    TBraskZone *Zone;
    bool operator==(const TBorderDefense &) const = default;
};

// A zone of the map with the scenario's data on it: owners, value, factories, resources,
// flags, border defences and the forces standing in it (8 force slots x 16 unit types).
class TBraskZone : public TZone
{
public:
    static constexpr int ForceSlotCount = 8;

    TBraskZone(TBraskEngine *engine, const QString &line, TZoneGraph *surface);
    ~TBraskZone() override;

    TBraskZone *AsBraskZone() override { return this; }
    int ColorIndex() const override;

    TBraskEngine *Engine() const;

    // Decodes the record after the zone name of a "Zone=" line. Raises EFieldError for an
    // owner that names no nation or a field that is not a number.
    void Decode(QStringView record);
    QString Encode() const;
    void EncodeTo(QString &out) const; // appends the record
    // Setters, decoding and resets report to the zone's graph (TZone::Changed), so the map
    // shows every change at its next frame.

    // Back to no owner, no forces, no value (the flags and pending borders stay).
    void Reset();
    // Reset, and also the map data a file sets (port, airfield, terrain, rockets, pending
    // border entries): the zone as a scenario file that does not name it leaves it.
    void ResetAll();

    qint32 Value() const { return m_value; }
    void SetValue(qint32 value) { m_value = value; Changed(); }
    qint32 Factories() const { return m_factories; }
    void SetFactories(qint32 value) { m_factories = value; Changed(); }
    TNation *Owner() const { return m_owner; }
    void SetOwner(TNation *nation) { m_owner = nation; Changed(); }
    TNation *OriginalOwner() const { return m_originalOwner; }
    void SetOriginalOwner(TNation *nation) { m_originalOwner = nation; Changed(); }
    qint32 ResourceMultiple() const { return m_resourceMultiple; }
    void SetResourceMultiple(qint32 value) { m_resourceMultiple = value; Changed(); }
    bool Capital() const { return m_capital; }
    void SetCapital(bool value) { m_capital = value; Changed(); }
    float Resources() const { return m_resources; }
    void SetResources(float value) { m_resources = value; Changed(); }
    bool Port() const { return m_port; }
    void SetPort(bool value) { m_port = value; Changed(); }
    bool Airfield() const { return m_airfield; }
    void SetAirfield(bool value) { m_airfield = value; Changed(); }
    bool Rockets() const { return m_rockets; }
    void SetRockets(bool value) { m_rockets = value; Changed(); }
    quint8 TerrainOrArctic() const { return m_terrainOrArctic; }
    qint32 ZoneIndex() const { return m_zoneIndex; }
    void SetZoneIndex(qint32 value) { m_zoneIndex = value; }
    quint8 SightMask() const { return m_sightMask; }
    void SetSightMask(quint8 value) { m_sightMask = value; Changed(); }
    // The impulse counters and the pending border entries, public fields, are declared after
    // the private ones, where they pack tighter.

    quint16 ForceCount(int slot, int unitType) const;
    // One force slot's counts by unit type; `slot` must be 0 to 7.
    const std::array<quint16, UnitTypeCount> &ForcesRow(int slot) const;
    void SetForceCount(int slot, int unitType, quint16 count);
    void ClearForces();

    bool HasPort() const;
    bool HasAirfield() const;
    int TerrainDefense() const;
    void SetTerrainDefense(int value); // land zones only
    bool IsArctic() const;
    void SetArctic(bool value);        // sea zones only
    bool IsFriendlyTo(const TNation *nation) const;
    bool IsSeen() const;

    TBraskZone *BraskNeighbors(int index) const;

    int BorderDefense(const TBraskZone *neighbor) const;
    void SetBorderDefense(TBraskZone *neighbor, int value);
    int BorderCount() const { return m_borders ? int(m_borders->size()) : 0; }
    TBraskZone *BorderZone(int index) const;
    int BorderValue(int index) const;
    const QString &BorderText(int index) const;
    // The defended borders as a list, and putting a list back as it was (an editor's undo).
    std::vector<TBorderDefense> Borders() const { return m_borders ? *m_borders : std::vector<TBorderDefense>(); }
    void SetBorders(const std::vector<TBorderDefense> &borders);
    // The terrain or Arctic byte as it is, without the land or sea rule of its setters.
    void SetTerrainOrArctic(quint8 value) { m_terrainOrArctic = value; Changed(); }

    const std::vector<TUnit *> &UnitList() const;

private:
    friend class TUnit;
    friend class TBraskEngine;
    void FreeUnits();
    void CheckBorderIndex(int index) const;
    // The counts of one force slot, made when `make` is set and the slot has none yet;
    // nullptr for a slot without counts otherwise.
    std::array<quint16, UnitTypeCount> *ForceCounts(int slot, bool make);

    // The fields are ordered so that a zone, of which a map holds tens of thousands, wastes
    // no padding.
    QPointer<TBraskEngine> m_engine;
    TNation *m_owner = nullptr;
    TNation *m_originalOwner = nullptr;
    // The force slots that hold counts, in slot order, each made when a count in it is first
    // set: most zones of a map hold no forces, and those that do hold a few nations' forces.
    struct TForceRow
    {
        quint8 Slot;
        std::array<quint16, UnitTypeCount> Counts;
    };
    std::vector<TForceRow> m_forces;
    // Owned: freed with the zone or by the engine. Made for the first unit: the editor
    // creates none.
    std::unique_ptr<std::vector<TUnit *>> m_units;
    std::unique_ptr<std::vector<TBorderDefense>> m_borders;
    qint32 m_value = 0;
    qint32 m_factories = 0;
    qint32 m_resourceMultiple = 0;
    qint32 m_zoneIndex = -1;
    float m_resources = 0;
    bool m_capital = false;
    bool m_port = false;
    quint8 m_sightMask = 0;
    bool m_airfield = false;
    quint8 m_terrainOrArctic = 0;
    bool m_rockets = false;

public:
    std::array<qint32, 2> ImpulseCounters = {0, 0};
    // Border entries read from the file, applied once every zone exists.
    qint32 PendingBorderCount = 0;
    QString PendingBorderText;
};
