/*
 * Turns typed text into a signal that names a zone or a nation. SetNames fills one sorted list for
 * the completer, with nations marked by a suffix, and keeps the bare names beside it. A pick from
 * the list goes straight to Choose; Return, in the field or in the open list, goes through
 * ChooseBestMatch, which lets BestMatch settle on one name and hands that to Choose. The box hides
 * after a hit and stays open after a miss, when NotFound is emitted.
 */
#include "editor/FindBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>

using namespace Qt::StringLiterals;

TFindBox::TFindBox(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(u"frmFind"_s);
    setWindowTitle(u"Find"_s);
    auto *layout = new QHBoxLayout(this);
    auto *label = new QLabel(u"&Zone or nation:"_s, this);
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(u"edtFind"_s);
    edtFind->setMinimumWidth(240);
    label->setBuddy(edtFind);
    layout->addWidget(label);
    layout->addWidget(edtFind, 1);
    m_model = new QStringListModel(this);
    m_completer = new QCompleter(m_model, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    // This is a promise about the model, not a request to sort it: SetNames must keep sorting
    // without regard to letter case.
    m_completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    m_completer->setMaxVisibleItems(12);
    edtFind->setCompleter(m_completer);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, [this](const QString &text) {
        if (Choose(text))
            hide();
    });
    // Return while the list is open reaches the list, which would only close it: it is taken
    // here first, so that one Return goes to the best match.
    m_completer->popup()->installEventFilter(this);
    connect(edtFind, &QLineEdit::returnPressed, this, &TFindBox::ChooseBestMatch);
}

bool TFindBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_completer->popup() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The highlighted row is read before the list is hidden. Its full text goes into the
            // field, so that BestMatch finds it as an exact entry rather than matching the few
            // letters typed.
            const QModelIndex row = m_completer->popup()->currentIndex();
            const QString highlighted = row.isValid() ? row.data().toString() : QString();
            m_completer->popup()->hide();
            if (!highlighted.isEmpty())
                edtFind->setText(highlighted);
            ChooseBestMatch();
            // Taken as handled, so the list does not act on the same key press as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TFindBox::BestMatch(const QString &typed) const
{
    // The name typed, letter case ignored; else the first that begins with it, else the first
    // that holds it.
    const QString text = typed.trimmed();
    // Every text contains the empty text, so without this check a blank field would go to the
    // first entry.
    if (text.isEmpty())
        return QString();
    const QStringList entries = m_model->stringList();
    for (const QString &entry : entries)
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return entry;
    // A bare nation name is not an entry, as entries carry the suffix. With the nation "Nor" and
    // the zone "Norwood", "nor" returns "Nor" here, while "wood" falls through to the last loop
    // and returns "Norwood".
    for (const QString &name : m_nations)
        if (name.compare(text, Qt::CaseInsensitive) == 0)
            return name;
    for (const QString &entry : entries)
        if (entry.startsWith(text, Qt::CaseInsensitive))
            return entry;
    for (const QString &entry : entries)
        if (entry.contains(text, Qt::CaseInsensitive))
            return entry;
    return QString();
}

void TFindBox::ChooseBestMatch()
{
    const QString text = edtFind->text();
    const QString best = BestMatch(text);
    // A blank field also ends in NotFound, with the text as typed.
    if (!best.isEmpty() && Choose(best))
        hide();
    else
        Q_EMIT NotFound(text);
}

QString TFindBox::NationEntry(const QString &name)
{
    return name + u" (nation)"_s;
}

void TFindBox::SetNames(const QStringList &zones, const QStringList &nations)
{
    m_zones = zones;
    m_nations = nations;
    QStringList entries = zones;
    for (const QString &nation : nations)
        entries << NationEntry(nation);
    entries.sort(Qt::CaseInsensitive);
    entries.removeDuplicates();
    // Setting the list resets the model under the completer, so an unchanged list is left alone.
    if (entries != m_model->stringList())
        m_model->setStringList(entries);
}

void TFindBox::Open()
{
    edtFind->clear();
    show();
    raise();
    activateWindow();
    edtFind->setFocus();
}

bool TFindBox::Choose(const QString &typed)
{
    const QString text = typed.trimmed();
    // Returns the stored spelling, not the typed one, so the signals carry the name as SetNames
    // received it.
    auto find = [&text](const QStringList &names) -> QString {
        for (const QString &name : names)
            if (name.compare(text, Qt::CaseInsensitive) == 0)
                return name;
        return QString();
    };
    // The suffixed form is tried first because it is the only way to reach a nation that shares
    // its name with a zone: "Valdoria (nation)" gives the nation, plain "Valdoria" the zone.
    for (const QString &nation : m_nations)
        if (NationEntry(nation).compare(text, Qt::CaseInsensitive) == 0) {
            Q_EMIT NationChosen(nation);
            return true;
        }
    if (const QString zone = find(m_zones); !zone.isEmpty()) {
        Q_EMIT ZoneChosen(zone);
        return true;
    }
    if (const QString nation = find(m_nations); !nation.isEmpty()) {
        Q_EMIT NationChosen(nation);
        return true;
    }
    return false;
}
