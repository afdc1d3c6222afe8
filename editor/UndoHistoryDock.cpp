/*
 * Shows the undo stack as a list and moves the scenario through it. The event filter takes mouse
 * and key input before the list does and turns it into a target index for GoTo, the one place here
 * that sets the stack's index. GoTo confirms longer steps back, has pending fields settled, and
 * only then moves; the list follows because it watches the same stack.
 */
#include "editor/UndoHistoryDock.h"

#include "editor/PromptService.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int PageStep = 10;

} // namespace

TUndoHistoryDock::TUndoHistoryDock(QUndoStack *stack, TPromptService &prompts, std::function<bool()> resolvePending,
                                   QWidget *parent)
    : QDockWidget(u"Undo History"_s, parent), m_stack(stack), m_prompts(prompts),
      m_resolvePending(std::move(resolvePending))
{
    setObjectName(u"dockUndoHistory"_s);
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    lblHowTo = new QLabel(u"Click an edit to go back or forward to it. Going back more than one edit "
                          "asks first; the next edit then drops the edits after it."_s,
                          content);
    lblHowTo->setObjectName(u"lblHowTo"_s);
    lblHowTo->setWordWrap(true);
    undoView = new QUndoView(stack, content);
    undoView->setObjectName(u"undoView"_s);
    undoView->setEmptyLabel(u"<opened scenario>"_s);
    undoView->setMinimumWidth(200);
    layout->addWidget(lblHowTo);
    layout->addWidget(undoView, 1);
    setWidget(content);
    // The view would move the history on every change of its current entry; the mouse and
    // the keys are taken here instead, so that every move goes through GoTo.
    undoView->viewport()->installEventFilter(this);
    // Mouse events arrive at the viewport but key presses at the view itself, so both need the
    // filter.
    undoView->installEventFilter(this);
}

void TUndoHistoryDock::GoTo(int index)
{
    // Callers may overshoot: Up at index 0 asks for -1, which becomes 0, equals the current index
    // and ends here without a prompt.
    index = std::clamp(index, 0, m_stack->count());
    const int current = m_stack->index();
    if (index == current)
        return;
    m_prompts.Run([&] {
        // From index 5, going to 3 undoes two edits and asks; going to 4, or forward any distance,
        // does not.
        if (current - index > 1) {
            // Index n is the state after n edits, so the last edit kept is command n - 1; index 0
            // has no such command and gets its own wording.
            const QString target = index == 0 ? u"the opened scenario"_s : u'"' + m_stack->text(index - 1) + u'"';
            if (!m_prompts.Prompts().Confirm(this, u"Undo %1 edits back to %2?"_s.arg(current - index).arg(target)))
                return;
        }
        // Settling typed fields may itself add an edit: the history then stays where it is.
        const int before = m_stack->index();
        // An edit pushed while settling drops the edits that could be redone, so the requested
        // index may no longer mean the state that was picked.
        if (m_resolvePending && (!m_resolvePending() || m_stack->index() != before))
            return;
        m_stack->setIndex(index);
    });
}

bool TUndoHistoryDock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == undoView->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex at = undoView->indexAt(mouse->position().toPoint());
            // Row 0 is the empty label and row n the nth edit, so a row number serves directly as
            // a stack index.
            if (mouse->button() == Qt::LeftButton && at.isValid())
                GoTo(at.row());
            // Consumed for every button and for empty space too, so the view never changes its
            // current entry by itself.
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::MouseMove:
            // A drag would move the current entry as it goes.
            return static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton;
        default:
            break;
        }
    } else if (watched == undoView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int current = m_stack->index();
        switch (key->key()) {
        case Qt::Key_Up:
            GoTo(current - 1);
            return true;
        case Qt::Key_Down:
            GoTo(current + 1);
            return true;
        case Qt::Key_PageUp:
            GoTo(current - PageStep);
            return true;
        case Qt::Key_PageDown:
            GoTo(current + PageStep);
            return true;
        case Qt::Key_Home:
            GoTo(0);
            return true;
        case Qt::Key_End:
            GoTo(m_stack->count());
            return true;
        // Left to the normal handling, so the keyboard focus can still leave the list.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            break;
        default:
            // Typing would jump to an entry that starts with the letter.
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
