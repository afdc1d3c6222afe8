#pragma once

#include <QDockWidget>
#include <functional>

class QLabel;
class QUndoStack;
class QUndoView;
class TPromptService;

// "Undo History": the edits of the open scenario, the current one marked. A click (or an arrow
// key) on an edit moves the scenario back or forward to it; a move back of more than one edit
// asks first, since the next edit then drops every edit after it. The dock says so above the
// list.
class TUndoHistoryDock : public QDockWidget
{
    Q_OBJECT
public:
    // `resolvePending` settles fields typed and not applied before the history moves; false
    // stops the move.
    TUndoHistoryDock(QUndoStack *stack, TPromptService &prompts, std::function<bool()> resolvePending,
                     QWidget *parent = nullptr);

    // Moves the history to the state after `index` edits, asking first when that undoes more
    // than one.
    void GoTo(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QUndoView *undoView = nullptr;
    QLabel *lblHowTo = nullptr;

    QUndoStack *m_stack;
    TPromptService &m_prompts;
    std::function<bool()> m_resolvePending;
};
