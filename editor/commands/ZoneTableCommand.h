#pragma once

#include "editor/ZoneTableColumns.h"
#include "editor/commands/ZoneState.h"

#include <QUndoCommand>
#include <vector>

class TScenarioDocument;

// A zone's border defences before and after an edit.
struct TZoneBorderChange
{
    TBraskZone *Zone = nullptr;
    std::vector<TBorderDefense> Before;
    std::vector<TBorderDefense> After;
};

// An edit of the zones table (a cell, the same value in many rows, a paste, a CSV import): the
// zones' states and border defences before and after, as one step of the history.
class TZoneTableCommand : public QUndoCommand
{
public:
    TZoneTableCommand(TScenarioDocument &document, const QString &text, TZoneChange change,
                      std::vector<TZoneBorderChange> borders);
    void redo() override;
    void undo() override;

private:
    TScenarioDocument &m_document;
    TZoneChange m_change;
    std::vector<TZoneBorderChange> m_borders;
};

// Writes the cells and records what changed as one command named `text`; false when nothing
// changed (no command is added then).
bool RecordCellEdits(TScenarioDocument &document, const QString &text, const std::vector<ZoneColumns::TCellEdit> &edits);
