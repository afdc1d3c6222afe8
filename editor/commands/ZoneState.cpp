/*
 * Copies a zone's values into a plain state and writes them back, so that commands can store,
 * compare and restore zones. Reading and writing must cover the same fields: one that is read but
 * not written would show up as a change that undo cannot take back.
 */
#include "editor/commands/ZoneState.h"

TZoneState TZoneState::Of(const TBraskZone &zone)
{
    TZoneState state;
    state.Owner = zone.Owner();
    state.OriginalOwner = zone.OriginalOwner();
    state.Value = zone.Value();
    state.Factories = zone.Factories();
    state.ResourceMultiple = zone.ResourceMultiple();
    state.Resources = zone.Resources();
    state.Capital = zone.Capital();
    state.Port = zone.Port();
    state.Airfield = zone.Airfield();
    state.Rockets = zone.Rockets();
    state.TerrainOrArctic = zone.TerrainOrArctic();
    for (int slot = 0; slot < TBraskZone::ForceSlotCount; ++slot)
        state.Forces[size_t(slot)] = zone.ForcesRow(slot);
    return state;
}

void TZoneState::ApplyTo(TBraskZone &zone) const
{
    zone.SetOwner(Owner);
    zone.SetOriginalOwner(OriginalOwner);
    zone.SetValue(Value);
    zone.SetFactories(Factories);
    zone.SetResourceMultiple(ResourceMultiple);
    zone.SetResources(Resources);
    zone.SetCapital(Capital);
    zone.SetPort(Port);
    zone.SetAirfield(Airfield);
    zone.SetRockets(Rockets);
    zone.SetTerrainOrArctic(TerrainOrArctic);
    // Only counts that differ are set, unlike the values above, which are written each time. With
    // one changed count in a zone, SetForceCount runs once.
    for (int slot = 0; slot < TBraskZone::ForceSlotCount; ++slot)
        for (int type = 0; type < UnitTypeCount; ++type)
            if (zone.ForceCount(slot, type) != Forces[size_t(slot)][size_t(type)])
                zone.SetForceCount(slot, type, Forces[size_t(slot)][size_t(type)]);
}
