/*
 * Replays edits of the map set's lines through the document, passing along the map set state that
 * belongs to the side being entered. Two of the commands wrap that replay with changes to scenario
 * records: redo replays the lines first and sets the records after, undo does the reverse.
 */
#include "editor/commands/MapSetCommands.h"

#include "editor/ScenarioDocument.h"
#include "model/Nation.h"

// Both states are read from the document at construction, not at the first redo; the replays pass
// these stored values.
TMapSetCommand::TMapSetCommand(TScenarioDocument &document, const QString &text, TMapSetEdit edit)
    : QUndoCommand(text), m_document(document), m_edit(std::move(edit)), m_stateBefore(document.MapSetState()),
      m_stateAfter(document.NextMapSetState())
{
}

void TMapSetCommand::redo()
{
    // The edit was made on the map set before the command was pushed: the first redo shows it.
    m_document.ReplayMapSetEdit(m_edit, m_shown ? TScenarioDocument::TMapSetReplay::Redo : TScenarioDocument::TMapSetReplay::Show,
                                m_stateAfter);
    // Not cleared by undo, so a later redo replays the edit in full.
    m_shown = true;
}

void TMapSetCommand::undo()
{
    m_document.ReplayMapSetEdit(m_edit, TScenarioDocument::TMapSetReplay::Undo, m_stateBefore);
}

bool TMapSetCommand::mergeWith(const QUndoCommand *other)
{
    // Every command of this id is a map set command.
    const auto *next = static_cast<const TMapSetCommand *>(other);
    // 0 marks an edit outside a drag, so two such commands stay apart although their numbers are
    // equal. Drags 3 and 3 merge, 3 and 4 do not.
    if (Drag() == 0 || next->Drag() != Drag())
        return false;
    m_edit.Append(next->m_edit);
    // m_stateBefore stays as it is, so the merged command spans the whole drag: steps from state 5
    // to 6 and from 6 to 7 become one from 5 to 7.
    m_stateAfter = next->m_stateAfter;
    return true;
}

TZonePropertiesCommand::TZonePropertiesCommand(TScenarioDocument &document, const QString &text, TMapSetEdit edit,
                                               std::vector<TRecordChange<TRandomEvent>> events,
                                               std::vector<TRecordChange<TReinforcement>> reinforcements)
    : TMapSetCommand(document, text, std::move(edit)), m_events(std::move(events)),
      m_reinforcements(std::move(reinforcements))
{
}

void TZonePropertiesCommand::redo()
{
    TMapSetCommand::redo();
    for (const auto &change : m_events)
        m_document.SetRecordValues(change.Position, change.After);
    for (const auto &change : m_reinforcements)
        m_document.SetRecordValues(change.Position, change.After);
}

void TZonePropertiesCommand::undo()
{
    for (const auto &change : m_reinforcements)
        m_document.SetRecordValues(change.Position, change.Before);
    for (const auto &change : m_events)
        m_document.SetRecordValues(change.Position, change.Before);
    TMapSetCommand::undo();
}

void TZoneRecordChanges::Apply(TScenarioDocument &document, bool after) const
{
    for (const auto &change : Events)
        document.SetRecordValues(change.Position, after ? change.After : change.Before);
    for (const auto &change : Reinforcements)
        document.SetRecordValues(change.Position, after ? change.After : change.Before);
    for (const TBorders &change : Borders)
        document.SetBorders(change.Zone, after ? change.After : change.Before);
    // Set on the nation itself, not through the document, so Nation must be a live object whenever
    // this runs.
    for (const TCapital &change : Capitals)
        change.Nation->SetCapital(after ? change.After : change.Before);
}

void TZoneLinesCommand::redo()
{
    TMapSetCommand::redo();
    // The function is asked once, and its answer is kept so that later redos apply the same
    // changes. Clearing it also releases whatever it captured. Without a function m_changes stays
    // empty and Apply does nothing.
    if (m_follow) {
        m_changes = m_follow();
        m_follow = nullptr;
    }
    m_changes.Apply(m_document, true);
}

void TZoneLinesCommand::undo()
{
    // Done while the lines are still in their after form, the same condition under which redo set
    // these records.
    m_changes.Apply(m_document, false);
    TMapSetCommand::undo();
}
