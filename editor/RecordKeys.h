#pragma once

#include <QList>

class QAbstractButton;
class QAbstractItemView;
class QWidget;

// Keyboard work on a record page.
//
// The Delete key in a record list runs the list's delete command, the same as its button
// (which asks first where the button asks). Nothing happens while the button is disabled.
void DeleteOnDeleteKey(QAbstractItemView *list, QAbstractButton *deleteButton);

// Enter or Return in one of the fields runs the page's apply command. Multi-line fields are
// not given here: Enter starts a new line in them. A spin field takes what was typed into it
// first. An open list of names takes Enter to pick the name, and applies nothing.
void ApplyOnEnter(const QList<QWidget *> &fields, QAbstractButton *applyButton);
