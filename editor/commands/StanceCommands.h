#pragma once

#include "editor/commands/ZoneState.h"
#include "model/Nation.h"

#include <QList>
#include <QUndoCommand>
#include <memory>
#include <utility>
#include <vector>

class TBraskZone;
class TScenarioDocument;

// One stance to set: `Nation` toward `Other`. The stance setter makes it symmetric.
struct TStanceChange
{
    TNation *Nation = nullptr;
    TNation *Other = nullptr;
    int Value = 0;
};

// What a list of stance changes touches: the values of the nations named in it (their stance
// tables, and whether they are still in play) and the zones that changed hands when a stance of
// 100 made a major power take over a minor nation. The nation objects are held, so that the
// history keeps them even when a later edit deletes one.
struct TStanceState
{
    std::vector<std::pair<std::shared_ptr<TNation>, TNation::TValues>> Nations;
    QList<TBraskZone *> Zones;
    QList<TZoneState> ZoneStates;

    // The values of `nations` as they are now; no zones.
    static TStanceState Of(const std::vector<std::shared_ptr<TNation>> &nations);
    QList<TNation *> NationList() const;
};

// The stances set by the grid or the stances text of a nation: the document ran the list
// through the stance setter, and the command puts back exactly what that touched.
class TSetStancesCommand : public QUndoCommand
{
public:
    TSetStancesCommand(TScenarioDocument &document, const QString &text, TStanceState before, TStanceState after);
    void redo() override;
    void undo() override;

private:
    TScenarioDocument &m_document;
    TStanceState m_before;
    TStanceState m_after;
};
