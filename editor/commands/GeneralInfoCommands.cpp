/*
 * Two undo steps that each keep a before and an after copy of what they change and hand one of
 * them to the document, the after copy on redo and the before copy on undo. QUndoStack calls
 * redo() when a command is pushed, so the push itself sets the new values.
 */
#include "editor/commands/GeneralInfoCommands.h"

using namespace Qt::StringLiterals;

TGeneralInfoCommand::TGeneralInfoCommand(TScenarioDocument &document, const TGeneralInfo &before,
                                         const TGeneralInfo &after)
    : QUndoCommand(u"Apply General Info"_s), m_document(document), m_before(before), m_after(after)
{
}

void TGeneralInfoCommand::redo()
{
    m_document.SetGeneralInfo(m_after);
}

void TGeneralInfoCommand::undo()
{
    m_document.SetGeneralInfo(m_before);
}

TWrappingCommand::TWrappingCommand(TScenarioDocument &document, std::pair<bool, bool> before,
                                   std::pair<bool, bool> after)
    : QUndoCommand(u"Set wrapping"_s), m_document(document), m_before(before), m_after(after)
{
}

void TWrappingCommand::redo()
{
    m_document.SetWrappingValues(m_after.first, m_after.second);
}

void TWrappingCommand::undo()
{
    m_document.SetWrappingValues(m_before.first, m_before.second);
}
