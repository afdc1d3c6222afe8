/*
 * Carries over onto an engine what its loaded lines left out: ownerless zones marked as capitals,
 * each nation's capital zone, and the reinforcements, which are built here and handed over to the
 * caller's list. Zones and nations are named by position, so the engine must already hold them in
 * the snapshot's order.
 */
#include "editor/ScenarioSnapshot.h"

#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/Nation.h"
#include "model/text/ObjectList.h"
#include "model/ScenarioRecords.h"

void ApplySnapshotExtras(const TScenarioSnapshot::TExtras &extras, TBraskEngine &engine,
                         TObjectList<TReinforcement> &reinforcements)
{
    for (const int position : extras.OwnerlessCapitals)
        if (position < engine.ZoneCount())
            engine.Zones(position)->SetCapital(true);
    for (int i = 0; i < engine.NationCount() && i < extras.NationCapitals.size(); ++i) {
        const int position = extras.NationCapitals[i];
        engine.Nations(i)->SetCapital(position >= 0 && position < engine.ZoneCount() ? engine.Zones(position) : nullptr);
    }
    for (const TScenarioSnapshot::TReinforcementValues &values : extras.Reinforcements) {
        auto reinforcement = std::make_unique<TReinforcement>(&engine);
        // A position outside the nation list, such as -1, sets no nation, yet the impulse, zone
        // name and forces are still restored.
        if (values.Nation >= 0 && values.Nation < engine.NationCount())
            reinforcement->SetNation(engine.NationShared(values.Nation));
        reinforcement->Impulse = values.Impulse;
        reinforcement->ZoneName = values.ZoneName;
        for (int t = 0; t < UnitTypeCount; ++t)
            reinforcement->SetForces(t, values.Forces[size_t(t)]);
        reinforcements.Add(std::move(reinforcement));
    }
}
