#pragma once

#include "editor/EditorPrompts.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

// What pages and dialogs need of the window to talk to the designer: the replaceable prompts
// (tests answer them), message boxes over the window, and running a command whose error is
// shown rather than thrown on.
class TPromptService
{
public:
    explicit TPromptService(QWidget *window);

    TEditorPrompts &Prompts() { return *m_prompts; }
    void SetPrompts(std::unique_ptr<TEditorPrompts> prompts);
    QWidget *Window() const { return m_window; }
    void ShowMessage(const QString &text);
    // Runs a command; an error it raises is shown in a message box and ends it.
    bool Run(const std::function<void()> &command);

private:
    QWidget *m_window;
    std::unique_ptr<TEditorPrompts> m_prompts;
};
