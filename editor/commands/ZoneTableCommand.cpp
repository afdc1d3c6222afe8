/*
 * Applies a batch of cell edits straight to the zones, compares each touched zone with a snapshot
 * taken beforehand, and keeps only the real differences as one undoable command. Zone states and
 * border defences are compared and stored separately, so a zone may appear in either list or both.
 * Redo and undo then write whole stored values through the document and never replay the cell
 * edits.
 */
#include "editor/commands/ZoneTableCommand.h"

#include "editor/ScenarioDocument.h"

#include <QSet>
#include <QUndoStack>

TZoneTableCommand::TZoneTableCommand(TScenarioDocument &document, const QString &text, TZoneChange change,
                                     std::vector<TZoneBorderChange> borders)
    : QUndoCommand(text), m_document(document), m_change(std::move(change)), m_borders(std::move(borders))
{
}

void TZoneTableCommand::redo()
{
    if (!m_change.Zones.isEmpty())
        m_document.SetZoneStates(m_change.Zones, m_change.After);
    for (const TZoneBorderChange &borders : m_borders)
        m_document.SetBorders(borders.Zone, borders.After);
}

void TZoneTableCommand::undo()
{
    // Undo mirrors redo backwards: borders from last to first, then the zone states.
    for (auto it = m_borders.rbegin(); it != m_borders.rend(); ++it)
        m_document.SetBorders(it->Zone, it->Before);
    if (!m_change.Zones.isEmpty())
        m_document.SetZoneStates(m_change.Zones, m_change.Before);
}

bool RecordCellEdits(TScenarioDocument &document, const QString &text, const std::vector<ZoneColumns::TCellEdit> &edits)
{
    // The zones the edits touch, each once in the order first met, with their states before.
    QList<TBraskZone *> zones;
    QSet<TBraskZone *> seen;
    QList<TZoneState> before;
    std::vector<TZoneBorderChange> borders;
    for (const ZoneColumns::TCellEdit &edit : edits) {
        if (edit.Value.Same || seen.contains(edit.Zone))
            continue;
        seen.insert(edit.Zone);
        zones << edit.Zone;
        before << TZoneState::Of(*edit.Zone);
        borders.push_back({edit.Zone, edit.Zone->Borders(), {}});
    }
    // Writing starts only once every snapshot is taken, so no "before" can already hold an edited
    // value.
    for (const ZoneColumns::TCellEdit &edit : edits)
        ZoneColumns::Write(edit.Column, *edit.Zone, edit.Value);

    TZoneChange change;
    std::vector<TZoneBorderChange> changedBorders;
    for (qsizetype i = 0; i < zones.size(); ++i) {
        TBraskZone *zone = zones[i];
        const TZoneState after = TZoneState::Of(*zone);
        if (after != before[i]) {
            change.Zones << zone;
            change.Before << before[i];
            change.After << after;
        }
        // zones, before and borders share one index; moving the entry out is fine because each
        // index is visited once.
        TZoneBorderChange &border = borders[size_t(i)];
        border.After = zone->Borders();
        if (border.After != border.Before)
            changedBorders.push_back(std::move(border));
    }
    // Edits that cancel out, such as a value set from 5 to 7 and back to 5, end here and leave the
    // history untouched.
    if (change.Zones.isEmpty() && changedBorders.empty())
        return false;
    // The stack's push runs redo, which writes the same values again and tells the views.
    document.UndoStack()->push(new TZoneTableCommand(document, text, std::move(change), std::move(changedBorders)));
    return true;
}
