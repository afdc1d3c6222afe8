/*
 * Creates an alliance as an undoable step: the list's size at construction becomes its position,
 * so redo inserts and undo removes at the same index.
 */
#include "editor/commands/AllianceCommands.h"

#include "editor/ScenarioDocument.h"

using namespace Qt::StringLiterals;

TCreateAllianceCommand::TCreateAllianceCommand(TScenarioDocument &document, const QString &name)
    : QUndoCommand(u"Create alliance "_s + name), m_document(document), m_name(name),
      m_position(document.Alliances().size())
{
}

void TCreateAllianceCommand::redo()
{
    m_document.InsertAlliance(m_position, m_name);
}

void TCreateAllianceCommand::undo()
{
    m_document.RemoveAllianceAt(m_position);
}
