#pragma once

#include "editor/commands/ZoneState.h"
#include "model/Nation.h"

#include <QStringList>
#include <QUndoCommand>
#include <memory>
#include <utility>
#include <vector>

class TReinforcement;
class TScenarioDocument;

// The nations with all that an edit of nations or alliances changes beside them: their order
// and values (stance tables included), the alliances, the name-sorted order and which nation
// each reinforcement names. The nation objects are held, so a deleted nation lives on in the
// history and comes back as the same object.
struct TNationsState
{
    std::vector<std::shared_ptr<TNation>> Nations;
    int MajorPowers = 0;
    // Of every nation in Nations, and of those `alsoOf` named at the capture.
    std::vector<std::pair<std::shared_ptr<TNation>, TNation::TValues>> Values;
    QList<TNation *> Sorted;
    QStringList Alliances;       // the document's
    QStringList EngineAlliances; // the engine's
    std::vector<std::pair<TReinforcement *, std::shared_ptr<TNation>>> ReinforcementNations;

    static TNationsState Of(const TScenarioDocument &document,
                            const std::vector<std::shared_ptr<TNation>> &alsoOf = {});
    bool operator==(const TNationsState &) const = default;
};

// The states of the zones a nation edit may change (its zones, force rows that move with a
// major power), to find those it changed.
TZoneChange ZoneStates(const QList<TBraskZone *> &zones);
TZoneChange ZoneDifferences(const TZoneChange &before);

// One edit of nations or alliances, as the states before and after it and the zones it changed.
class TNationsCommand : public QUndoCommand
{
public:
    TNationsCommand(TScenarioDocument &document, const QString &text, TNationsState before, TNationsState after,
                    TZoneChange zones);
    void redo() override;
    void undo() override;

private:
    TScenarioDocument &m_document;
    TNationsState m_before;
    TNationsState m_after;
    TZoneChange m_zones;
};

// The kinds of nation edit, named for the history.
class TCreateNationCommand : public TNationsCommand
{
public:
    using TNationsCommand::TNationsCommand;
};

class TApplyNationCommand : public TNationsCommand
{
public:
    using TNationsCommand::TNationsCommand;
};

class TDeleteNationCommand : public TNationsCommand
{
public:
    using TNationsCommand::TNationsCommand;
};
