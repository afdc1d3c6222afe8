/*
 * Captures what an edit of nations or alliances can touch as a snapshot, and moves the document
 * from one snapshot to the other on redo and undo. Zones are tracked apart: their states are taken
 * before the edit and compared with the zones afterwards, which leaves only those that changed. In
 * both directions the document gets the state being left as well as the one being entered.
 */
#include "editor/commands/NationCommands.h"

#include "editor/ScenarioDocument.h"
#include "model/BraskEngine.h"

TNationsState TNationsState::Of(const TScenarioDocument &document, const std::vector<std::shared_ptr<TNation>> &alsoOf)
{
    const TBraskEngine &engine = document.Engine();
    TNationsState state;
    state.Nations = engine.NationList();
    state.MajorPowers = engine.MajorPowerCount();
    for (const std::shared_ptr<TNation> &nation : state.Nations)
        state.Values.emplace_back(nation, nation->Values());
    // A nation outside the engine's list, such as one an edit adds or removes, has its values
    // recorded too. One already in the list is skipped, as the loop above has stored it.
    for (const std::shared_ptr<TNation> &nation : alsoOf)
        if (std::find(state.Nations.begin(), state.Nations.end(), nation) == state.Nations.end())
            state.Values.emplace_back(nation, nation->Values());
    state.Sorted = document.SortedNations();
    state.Alliances = document.Alliances();
    state.EngineAlliances = engine.Alliances();
    for (qsizetype i = 0; i < document.Reinforcements.Count(); ++i) {
        TReinforcement *reinforcement = document.Reinforcements[i];
        // The reinforcement gives only a raw pointer, so its shared owner is looked up in the
        // list. It stays null when the reinforcement names no nation or one that is not listed.
        std::shared_ptr<TNation> nation;
        if (TNation *named = reinforcement->Nation())
            for (const std::shared_ptr<TNation> &each : state.Nations)
                if (each.get() == named)
                    nation = each;
        state.ReinforcementNations.emplace_back(reinforcement, nation);
    }
    return state;
}

// Fills Zones and Before in the same order and leaves After empty. Call it before the edit and
// pass the result to ZoneDifferences once the edit is made.
TZoneChange ZoneStates(const QList<TBraskZone *> &zones)
{
    TZoneChange states;
    states.Zones = zones;
    states.Before.reserve(zones.size());
    for (const TBraskZone *zone : zones)
        states.Before << TZoneState::Of(*zone);
    return states;
}

// Reads each zone again and compares it with the Before entry at its index. If three zones were
// captured and only the second changed, the result holds that one zone with one Before and one
// After.
TZoneChange ZoneDifferences(const TZoneChange &before)
{
    TZoneChange change;
    for (qsizetype i = 0; i < before.Zones.size(); ++i) {
        TBraskZone *zone = before.Zones[i];
        TZoneState now = TZoneState::Of(*zone);
        if (now == before.Before[i])
            continue;
        change.Zones << zone;
        change.Before << before.Before[i];
        change.After << now;
    }
    return change;
}

TNationsCommand::TNationsCommand(TScenarioDocument &document, const QString &text, TNationsState before,
                                 TNationsState after, TZoneChange zones)
    : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after)),
      m_zones(std::move(zones))
{
}

void TNationsCommand::redo()
{
    m_document.SetNationsState(m_before, m_after);
    // The nations come first here, so that a nation the edit adds is in the lists before a zone
    // names it.
    if (!m_zones.Zones.isEmpty())
        m_document.SetZoneStates(m_zones.Zones, m_zones.After);
}

void TNationsCommand::undo()
{
    // The zones first, while the nations they name are still in the lists.
    if (!m_zones.Zones.isEmpty())
        m_document.SetZoneStates(m_zones.Zones, m_zones.Before);
    m_document.SetNationsState(m_after, m_before);
}
