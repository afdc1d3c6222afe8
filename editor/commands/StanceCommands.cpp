/*
 * Captures the values of a group of nations and moves the document between two such captures on
 * redo and undo. The document is given the state being left along with the one to enter.
 */
#include "editor/commands/StanceCommands.h"

#include "editor/ScenarioDocument.h"

TStanceState TStanceState::Of(const std::vector<std::shared_ptr<TNation>> &nations)
{
    TStanceState state;
    state.Nations.reserve(nations.size());
    for (const std::shared_ptr<TNation> &nation : nations)
        state.Nations.emplace_back(nation, nation->Values());
    return state;
}

// The raw pointers do not keep the nations alive; they last as long as this state or another owner
// holds them.
QList<TNation *> TStanceState::NationList() const
{
    QList<TNation *> nations;
    nations.reserve(qsizetype(Nations.size()));
    for (const auto &[nation, values] : Nations)
        nations << nation.get();
    return nations;
}

TSetStancesCommand::TSetStancesCommand(TScenarioDocument &document, const QString &text, TStanceState before,
                                       TStanceState after)
    : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after))
{
}

void TSetStancesCommand::redo()
{
    m_document.SetStanceState(m_before, m_after);
}

void TSetStancesCommand::undo()
{
    m_document.SetStanceState(m_after, m_before);
}
