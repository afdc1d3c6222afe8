/*
 * Undo step for the text of one research cell, which absorbs the keystrokes that follow in the
 * same cell. A merge keeps the oldest before text and takes the newest after text: "1" to "12" and
 * "12" to "123" become "1" to "123".
 */
#include "editor/commands/ResearchCommand.h"

#include "editor/ScenarioDocument.h"

using namespace Qt::StringLiterals;

// The group indexes the name list without a check, so it must be in range.
TResearchThresholdCommand::TResearchThresholdCommand(TScenarioDocument &document, int group, const QString &before,
                                                     const QString &after)
    : QUndoCommand(u"Set research threshold of "_s + ResearchGroupNames()[size_t(group)]), m_document(document),
      m_group(group), m_before(before), m_after(after)
{
}

bool TResearchThresholdCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const TResearchThresholdCommand *>(other);
    if (next->m_group != m_group)
        return false;
    m_after = next->m_after;
    // Typed back to what it was: no edit is left.
    setObsolete(m_after == m_before);
    // QUndoStack then deletes the newer command, and this one too if it has become obsolete.
    return true;
}

void TResearchThresholdCommand::redo()
{
    m_document.SetResearchCellText(m_group, m_after);
}

void TResearchThresholdCommand::undo()
{
    m_document.SetResearchCellText(m_group, m_before);
}
