#pragma once

#include "editor/commands/ZoneState.h"

#include <QUndoCommand>
#include <vector>

class TNation;
class TScenarioDocument;

// An edit of zones' values, owners or flags (one zone or many), as their states before and after.
class TZoneChangeCommand : public QUndoCommand
{
public:
    TZoneChangeCommand(TScenarioDocument &document, const QString &text, TZoneChange change);
    void redo() override;
    void undo() override;

protected:
    TScenarioDocument &m_document;
    TZoneChange m_change;
};

// The zones of one paint stroke: each zone painted during the drag merges into the command.
class TPaintCommand : public TZoneChangeCommand
{
public:
    static constexpr int Id = 0x5041; // the merge id of paint strokes
    TPaintCommand(TScenarioDocument &document, TZoneChange change, TNation *owner, int stroke);
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    void Name();
    TNation *m_owner;
    int m_stroke;
};

// A flood fill: the connected land of one owner given to the brush's nation.
class TFloodFillCommand : public TZoneChangeCommand
{
public:
    TFloodFillCommand(TScenarioDocument &document, TZoneChange change, TNation *owner);
};

// One visit of the forces dialog on a zone.
class TForcesCommand : public TZoneChangeCommand
{
public:
    using TZoneChangeCommand::TZoneChangeCommand;
};

// A zone's border defences, before and after.
class TBorderDefensesCommand : public QUndoCommand
{
public:
    TBorderDefensesCommand(TScenarioDocument &document, TBraskZone *zone, std::vector<TBorderDefense> before,
                           std::vector<TBorderDefense> after);
    void redo() override;
    void undo() override;

private:
    TScenarioDocument &m_document;
    TBraskZone *m_zone;
    std::vector<TBorderDefense> m_before;
    std::vector<TBorderDefense> m_after;
};

// The owner as the paint commands name it.
QString PaintOwnerText(const TNation *owner);
