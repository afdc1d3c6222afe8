#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;

// Calls `handler` when the user picks an entry of a single-selection list, the way a click in
// a list box is handled: on every change of the selection, by mouse or keyboard, and also on
// a click on the entry that is already selected, which shows that entry again (fields edited
// and not applied are refilled). Nothing is called while the list's signals are blocked.
// `context` owns the connections: they end when it stops handling the list's signals or is
// destroyed. The list has its model before it is given here.
void ConnectListClick(QAbstractItemView *list, QObject *context, std::function<void()> handler);
