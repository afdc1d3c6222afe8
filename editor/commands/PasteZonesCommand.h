#pragma once

#include "editor/commands/ZoneState.h"

#include <QUndoCommand>
#include <vector>

class TScenarioDocument;

// A paste of copied zones: the targets' states and border defences before and after.
class TPasteZonesCommand : public QUndoCommand
{
public:
    TPasteZonesCommand(TScenarioDocument &document, TZoneChange change,
                       QList<std::vector<TBorderDefense>> bordersBefore, QList<std::vector<TBorderDefense>> bordersAfter);
    void redo() override;
    void undo() override;

private:
    void Put(const QList<TZoneState> &states, const QList<std::vector<TBorderDefense>> &borders);
    TScenarioDocument &m_document;
    TZoneChange m_change;
    QList<std::vector<TBorderDefense>> m_bordersBefore;
    QList<std::vector<TBorderDefense>> m_bordersAfter;
};
