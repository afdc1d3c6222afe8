/*
 * Ties the rows of list widgets and combo boxes to nations by keeping each nation's address as an
 * integer in the row's user data. Append and InsertSorted write the address, NationAt reads it
 * back, and IndexOf searches through NationAt. The rows do not own the nations: a nation that is
 * destroyed leaves a dangling address in its row until the row is removed.
 */
#include "editor/NationLists.h"

namespace NationLists {

namespace {

// NationOf must read back the same type, quintptr, so the two change together.
QVariant DataOf(TNation *nation)
{
    return QVariant::fromValue(quintptr(nation));
}

TNation *NationOf(const QVariant &data)
{
    return reinterpret_cast<TNation *>(data.value<quintptr>());
}

} // namespace

TNation *NationAt(const QListWidget *list, int row)
{
    if (row < 0 || row >= list->count())
        return nullptr;
    return NationOf(list->item(row)->data(Qt::UserRole));
}

TNation *NationAt(const QComboBox *combo, int index)
{
    if (index < 0 || index >= combo->count())
        return nullptr;
    return NationOf(combo->itemData(index));
}

int IndexOf(const QListWidget *list, const TNation *nation)
{
    // Compares addresses only, so even a nation already destroyed may be searched for.
    for (int i = 0; i < list->count(); ++i)
        if (NationAt(list, i) == nation)
            return i;
    return -1;
}

int IndexOf(const QComboBox *combo, const TNation *nation)
{
    for (int i = 0; i < combo->count(); ++i)
        if (NationAt(combo, i) == nation)
            return i;
    return -1;
}

void Append(QListWidget *list, const QString &text, TNation *nation)
{
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, DataOf(nation));
    list->addItem(item);
}

void Append(QComboBox *combo, const QString &text, TNation *nation)
{
    combo->addItem(text, DataOf(nation));
}

int InsertSorted(QListWidget *list, const QString &text, TNation *nation)
{
    int at = 0;
    // Equal texts are passed over, so a newcomer follows them: "beta" put into Alpha, Beta, Gamma
    // lands at 2.
    while (at < list->count() && list->item(at)->text().compare(text, Qt::CaseInsensitive) <= 0)
        ++at;
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, DataOf(nation));
    list->insertItem(at, item);
    return at;
}

int InsertSorted(QComboBox *combo, const QString &text, TNation *nation)
{
    int at = 0;
    while (at < combo->count() && combo->itemText(at).compare(text, Qt::CaseInsensitive) <= 0)
        ++at;
    // Read before inserting, because QComboBox selects the first item put into an empty box by
    // itself.
    const int current = combo->currentIndex();
    combo->insertItem(at, text, DataOf(nation));
    // Inserting keeps "no selection" as it was.
    if (current < 0)
        combo->setCurrentIndex(-1);
    return at;
}

int IndexOfText(const QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IndexOfText(const QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace NationLists
