/*
 * Offers zone and nation names in one completing field and reports the choice by signals. SetNames
 * fills the list behind the completer; a pick from the popup and Enter in the field both end in
 * Choose, which emits ZoneChosen or NationChosen. The box hides only after a match, so a mistyped
 * name stays there to be corrected.
 */
#include "editor/FindBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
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
    // A match may start anywhere: "land" offers "Poland" too.
    m_completer->setFilterMode(Qt::MatchContains);
    // This tells the completer how the list is ordered and does not sort it; SetNames has to keep
    // the entries in that order.
    m_completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    m_completer->setMaxVisibleItems(12);
    edtFind->setCompleter(m_completer);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, [this](const QString &text) {
        if (Choose(text))
            hide();
    });
    connect(edtFind, &QLineEdit::returnPressed, this, [this] {
        // The popup's own Enter has chosen already.
        if (m_completer->popup()->isVisible())
            return;
        if (Choose(edtFind->text()))
            hide();
        else
            Q_EMIT NotFound(edtFind->text());
    });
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
    // Setting the list resets the model, so an unchanged list is left alone.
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

// The suffixed nation entries are tried first, then zones, then bare nation names. Where a zone
// and a nation are both called "Poland", "poland" chooses the zone and "Poland (nation)" the
// nation. The signal carries the name as stored, not as typed.
bool TFindBox::Choose(const QString &typed)
{
    const QString text = typed.trimmed();
    auto find = [&text](const QStringList &names) -> QString {
        for (const QString &name : names)
            if (name.compare(text, Qt::CaseInsensitive) == 0)
                return name;
        return QString();
    };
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
