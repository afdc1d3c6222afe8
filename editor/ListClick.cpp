#include "editor/ListClick.h"

#include <QEvent>
#include <QListWidget>
#include <memory>

namespace {

// Notes whether the selection changed since the last mouse press on the list, so that the
// click ending that press does not show the entry a second time.
class TPressWatcher : public QObject
{
public:
    explicit TPressWatcher(QObject *parent) : QObject(parent) {}
    bool SelectionChanged = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            SelectionChanged = false;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ConnectListClick(QListWidget *list, QObject *context, std::function<void()> handler)
{
    auto *watcher = new TPressWatcher(list);
    list->viewport()->installEventFilter(watcher);
    auto shared = std::make_shared<std::function<void()>>(std::move(handler));
    QObject::connect(list, &QListWidget::itemSelectionChanged, context, [watcher, shared] {
        watcher->SelectionChanged = true;
        (*shared)();
    });
    QObject::connect(list, &QListWidget::itemClicked, context, [watcher, shared] {
        if (!watcher->SelectionChanged)
            (*shared)();
    });
}
