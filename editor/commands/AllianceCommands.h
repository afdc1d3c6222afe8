#pragma once

#include "editor/commands/NationCommands.h"

#include <QUndoCommand>

class TScenarioDocument;

// A new alliance at the end of the list.
class TCreateAllianceCommand : public QUndoCommand
{
public:
    TCreateAllianceCommand(TScenarioDocument &document, const QString &name);
    void redo() override;
    void undo() override;

private:
    TScenarioDocument &m_document;
    QString m_name;
    qsizetype m_position = 0;
};

// An alliance deleted: its members are left without one, which their state before puts back.
class TDeleteAllianceCommand : public TNationsCommand
{
public:
    using TNationsCommand::TNationsCommand;
};
