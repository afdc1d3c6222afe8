/*
 * Holds the replaceable prompts of a window and runs commands for it, turning their exceptions
 * into messages; the result of Run tells whether the command finished.
 */
#include "editor/PromptService.h"

#include "model/text/Errors.h"

#include <exception>

TPromptService::TPromptService(QWidget *window) : m_window(window), m_prompts(std::make_unique<TEditorPrompts>())
{
}

void TPromptService::SetPrompts(std::unique_ptr<TEditorPrompts> prompts)
{
    m_prompts = std::move(prompts);
}

void TPromptService::ShowMessage(const QString &text)
{
    m_prompts->ShowMessage(m_window, text);
}

bool TPromptService::Run(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const EBraskError &error) {
        // This error brings its own text; the text of other standard exceptions is read as UTF-8.
        ShowMessage(error.Message());
    } catch (const std::exception &error) {
        ShowMessage(QString::fromUtf8(error.what()));
    }
    return false;
}
