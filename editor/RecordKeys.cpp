/*
 * Links keys to buttons through event filters. Each TKeyClick is a child of the widget it watches,
 * so it needs no other owner and goes when that widget goes.
 */
#include "editor/RecordKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <utility>

namespace {

bool Unmodified(const QKeyEvent *key)
{
    // Enter on the number pad carries KeypadModifier, which must not count; Shift or Ctrl still
    // does.
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Clicks a button when a key is pressed in the widget it watches.
class TKeyClick : public QObject
{
public:
    TKeyClick(QWidget *watched, QAbstractButton *button, QList<int> keys)
        : QObject(watched), m_button(button), m_keys(std::move(keys))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_button)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // False passes the key on, so the widget handles it as usual.
        if (!m_keys.contains(key->key()) || !Unmodified(key) || !m_button->isEnabled())
            return false;
        // click() runs the handler at once, so the typed text must have become the value by then.
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(watched))
            spin->interpretText();
        m_button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
    QList<int> m_keys;
};

} // namespace

void DeleteOnDeleteKey(QAbstractItemView *list, QAbstractButton *deleteButton)
{
    new TKeyClick(list, deleteButton, {Qt::Key_Delete});
}

void ApplyOnEnter(const QList<QWidget *> &fields, QAbstractButton *applyButton)
{
    for (QWidget *field : fields)
        new TKeyClick(field, applyButton, {Qt::Key_Return, Qt::Key_Enter});
}
