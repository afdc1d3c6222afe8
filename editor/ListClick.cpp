#include "editor/ListClick.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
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

void ConnectListClick(QAbstractItemView *list, QObject *context, std::function<void()> handler)
{
    auto *watcher = new TPressWatcher(list);
    list->viewport()->installEventFilter(watcher);
    auto shared = std::make_shared<std::function<void()>>(std::move(handler));
    // The selection is the selection model's, whose signals a blocker on the list does not
    // stop: the list's own state says whether it is quiet.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, context, [list, watcher, shared] {
        if (list->signalsBlocked())
            return;
        watcher->SelectionChanged = true;
        (*shared)();
    });
    QObject::connect(list, &QAbstractItemView::clicked, context, [watcher, shared] {
        if (!watcher->SelectionChanged)
            (*shared)();
    });
}
