#pragma once

#include "editor/ScenarioDocument.h"

#include <QUndoCommand>

// The General Info page's Apply: description, start date, impulse rate and options.
class TGeneralInfoCommand : public QUndoCommand
{
public:
    TGeneralInfoCommand(TScenarioDocument &document, const TGeneralInfo &before, const TGeneralInfo &after);
    void redo() override;
    void undo() override;

private:
    TScenarioDocument &m_document;
    TGeneralInfo m_before;
    TGeneralInfo m_after;
};

// The map's wrapping, which its boxes set at once.
class TWrappingCommand : public QUndoCommand
{
public:
    TWrappingCommand(TScenarioDocument &document, std::pair<bool, bool> before, std::pair<bool, bool> after);
    void redo() override;
    void undo() override;

private:
    TScenarioDocument &m_document;
    std::pair<bool, bool> m_before; // horizontally, vertically
    std::pair<bool, bool> m_after;
};
