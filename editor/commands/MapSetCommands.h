#pragma once

#include "map/MapSetEditing.h"
#include "model/BraskZone.h"
#include "model/ScenarioRecords.h"

#include <QUndoCommand>
#include <functional>
#include <vector>

class TNation;
class TScenarioDocument;

// A record of a list at a position, as its values before and after an edit.
template <class T>
struct TRecordChange
{
    qsizetype Position;
    T Before;
    T After;
};

// What a zone edit changes in the scenario beside the zone lines: the records that name a
// zone, the border defences that point at one, and the capitals of nations.
struct TZoneRecordChanges
{
    struct TBorders
    {
        TBraskZone *Zone;
        std::vector<TBorderDefense> Before;
        std::vector<TBorderDefense> After;
    };
    struct TCapital
    {
        TNation *Nation;
        TBraskZone *Before;
        TBraskZone *After;
    };
    std::vector<TRecordChange<TRandomEvent>> Events;
    std::vector<TRecordChange<TReinforcement>> Reinforcements;
    std::vector<TBorders> Borders;
    std::vector<TCapital> Capitals;

    // Puts every record as it is after the edit, or back as it was before.
    void Apply(TScenarioDocument &document, bool after) const;
};

// One edit of the map set: the lines it changed, with the map set's state before and after
// (the map set has its own modified state beside the scenario's). The edit is made before the
// command is pushed; its first redo only shows it.
class TMapSetCommand : public QUndoCommand
{
public:
    // Every map set command has this id: the document tells them from the scenario's by it.
    static constexpr int Id = 0x4d53;
    TMapSetCommand(TScenarioDocument &document, const QString &text, TMapSetEdit edit);
    void redo() override;
    void undo() override;
    int id() const override { return Id; }
    // Steps of one drag merge; nothing else does.
    bool mergeWith(const QUndoCommand *other) override;

protected:
    // The drag a vertex move belongs to; 0 for every other edit.
    virtual int Drag() const { return 0; }
    TScenarioDocument &m_document;
    TMapSetEdit m_edit;

private:
    int m_stateBefore;
    int m_stateAfter;
    bool m_shown = false;
};

// Vertices moved in every zone that holds them; the steps of one drag are one command.
class TMoveVerticesCommand : public TMapSetCommand
{
public:
    TMoveVerticesCommand(TScenarioDocument &document, const QString &text, TMapSetEdit edit, int drag)
        : TMapSetCommand(document, text, std::move(edit)), m_drag(drag)
    {
    }

protected:
    int Drag() const override { return m_drag; }

private:
    int m_drag;
};

// An element of the background moved; the steps of one drag are one command.
class TMoveElementCommand : public TMoveVerticesCommand
{
public:
    using TMoveVerticesCommand::TMoveVerticesCommand;
};

// The background replaced: the map set's "Bitmap" and "Element" lines.
class TImportBackgroundCommand : public TMapSetCommand
{
public:
    using TMapSetCommand::TMapSetCommand;
};

// A vertex inserted into an edge of every zone that has it.
class TInsertVertexCommand : public TMapSetCommand
{
public:
    using TMapSetCommand::TMapSetCommand;
};

// Vertices removed from every zone that holds them.
class TDeleteVerticesCommand : public TMapSetCommand
{
public:
    using TMapSetCommand::TMapSetCommand;
};

// A link of two zones added or removed.
class TLinkZonesCommand : public TMapSetCommand
{
public:
    using TMapSetCommand::TMapSetCommand;
};

// Zones added or deleted (a split, a merge, a delete): zone records come and go with them,
// so the scenario changes as well as the map set. The surface keeps a deleted zone with its
// record while the history may bring it back. `follow` tells, once the first redo has shown
// the new zones, how the other records follow them; undo puts them back first.
class TZoneLinesCommand : public TMapSetCommand
{
public:
    TZoneLinesCommand(TScenarioDocument &document, const QString &text, TMapSetEdit edit,
                      std::function<TZoneRecordChanges()> follow = {})
        : TMapSetCommand(document, text, std::move(edit)), m_follow(std::move(follow))
    {
    }
    int id() const override { return -1; }
    void redo() override;
    void undo() override;

private:
    std::function<TZoneRecordChanges()> m_follow;
    TZoneRecordChanges m_changes;
};

// A zone's name and land or sea flag; a new name also renames the records that named the
// zone by its old name, as their values before and after.
class TZonePropertiesCommand : public TMapSetCommand
{
public:
    template <class T>
    using TRecordChange = ::TRecordChange<T>;
    TZonePropertiesCommand(TScenarioDocument &document, const QString &text, TMapSetEdit edit,
                           std::vector<TRecordChange<TRandomEvent>> events,
                           std::vector<TRecordChange<TReinforcement>> reinforcements);
    void redo() override;
    void undo() override;

private:
    std::vector<TRecordChange<TRandomEvent>> m_events;
    std::vector<TRecordChange<TReinforcement>> m_reinforcements;
};
