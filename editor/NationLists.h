#pragma once

#include <QComboBox>
#include <QListWidget>

class TNation;

// Nation lists hold the nation beside each text (item data). The sorted ones insert by
// name, ignoring letter case, and are not re-sorted when a name changes.
namespace NationLists {

TNation *NationAt(const QListWidget *list, int row);
TNation *NationAt(const QComboBox *combo, int index);
int IndexOf(const QListWidget *list, const TNation *nation);
int IndexOf(const QComboBox *combo, const TNation *nation);
// Appends the entry.
void Append(QListWidget *list, const QString &text, TNation *nation);
void Append(QComboBox *combo, const QString &text, TNation *nation);
// Inserts the entry at its sorted position and answers it.
int InsertSorted(QListWidget *list, const QString &text, TNation *nation);
int InsertSorted(QComboBox *combo, const QString &text, TNation *nation);
// The position of an entry equal to text, letter case ignored; -1 when there is none.
int IndexOfText(const QListWidget *list, const QString &text);
int IndexOfText(const QComboBox *combo, const QString &text);

} // namespace NationLists
