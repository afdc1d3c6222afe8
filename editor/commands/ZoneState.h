#pragma once

#include "model/BraskZone.h"

#include <QList>
#include <array>

class TNation;

// What the editor changes on a zone (owners, value, factories, resources, flags, terrain or
// Arctic, forces), as values: a command keeps it before and after its edit. Border defences
// are kept apart by the commands that change them.
struct TZoneState
{
    TNation *Owner = nullptr;
    TNation *OriginalOwner = nullptr;
    qint32 Value = 0;
    qint32 Factories = 0;
    qint32 ResourceMultiple = 0;
    float Resources = 0;
    bool Capital = false;
    bool Port = false;
    bool Airfield = false;
    bool Rockets = false;
    quint8 TerrainOrArctic = 0;
    std::array<std::array<quint16, UnitTypeCount>, TBraskZone::ForceSlotCount> Forces{};

    static TZoneState Of(const TBraskZone &zone);
    void ApplyTo(TBraskZone &zone) const;
    bool operator==(const TZoneState &) const = default;
};

// Zones with their states before and after one edit.
struct TZoneChange
{
    QList<TBraskZone *> Zones;
    QList<TZoneState> Before;
    QList<TZoneState> After;
};
