/*
 * Edits one zone's border defence value toward each of its neighbours in a modal dialog. Each
 * opening refills two parallel lists, the visible neighbours and their values as text, and row i
 * of one belongs to row i of the other. Selecting an entry loads its text into the spin box, and
 * changing the spin box writes back to that text only. The document is left alone until the dialog
 * is accepted, when the pairs go to it in a single call.
 */
#include "editor/BorderDefensesForm.h"

#include "editor/DialogButtons.h"
#include "editor/ListClick.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "editor/StringHolder.h"
#include "model/BraskZone.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmBorderDefenses::TfrmBorderDefenses(TScenarioDocument &document, TPromptService &prompts, QWidget *parent)
    : QDialog(parent), m_document(document), m_prompts(prompts)
{
    setObjectName(u"frmBorderDefenses"_s);
    setWindowTitle(u"Border Defenses"_s);
    setFixedSize(217, 231);

    auto *layout = new QVBoxLayout(this);
    // Narrow margins: the value's label and field share one line of the small dialog.
    layout->setContentsMargins(6, 6, 6, 6);
    auto *group = new QGroupBox(u"Select Border Defense Zone"_s, this);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(6, 6, 6, 6);
    lbBorderDefense = new QListWidget(group);
    lbBorderDefense->setObjectName(u"lbBorderDefense"_s);
    lbBorderDefense->setSelectionMode(QAbstractItemView::SingleSelection);
    groupLayout->addWidget(lbBorderDefense);
    auto *valueRow = new QHBoxLayout;
    auto *label = new QLabel(u"Border Defense Value:"_s, group);
    spinValue = new QSpinBox(group);
    spinValue->setObjectName(u"spinValue"_s);
    spinValue->setRange(0, 4);
    label->setBuddy(spinValue);
    valueRow->addWidget(label, 1);
    valueRow->addWidget(spinValue);
    groupLayout->addLayout(valueRow);
    layout->addWidget(group);
    layout->addLayout(TDialogButtons(this, true).Row);

    strValues = new TStringHolder(this);
    strValues->setObjectName(u"strValues"_s);

    // The selection, not the current row: taking the focus makes the first entry current
    // without selecting it, and the click that then selects it must show it.
    ConnectListClick(lbBorderDefense, this, [this] { lbBorderDefenseClick(); });
    connect(spinValue, &QSpinBox::valueChanged, this, [this] { spinValueChange(); });
}

TfrmBorderDefenses::~TfrmBorderDefenses()
{
    // The list and the field outlive this part of the dialog while they are destroyed.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

// Runs on each show, so a position the user dragged the dialog to is not kept. On an available
// area of 1920 x 1040 at the origin, the centre (959, 519) less the dialog's own (108, 115) puts
// its corner at (851, 404).
void TfrmBorderDefenses::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the desktop, wherever the main window stands.
    if (const QScreen *desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
}

int TfrmBorderDefenses::SelectedRow() const
{
    const int row = lbBorderDefense->currentRow();
    return row >= 0 && lbBorderDefense->item(row)->isSelected() ? row : -1;
}

TBraskZone *TfrmBorderDefenses::NeighborAt(int row) const
{
    // The row must exist, as it is not checked here. The cast has to name the same pointer type
    // that btnBordersClick turned into void *.
    return static_cast<TBraskZone *>(lbBorderDefense->item(row)->data(Qt::UserRole).value<void *>());
}

void TfrmBorderDefenses::btnBordersClick()
{
    TBraskZone *zone = m_document.SelectedZone();
    if (!zone)
        return;
    {
        // Keeps the list silent while it and strValues are out of step, here and at each addItem
        // below, where the entry comes before its value.
        const QSignalBlocker quiet(lbBorderDefense);
        lbBorderDefense->clear();
    }
    strValues->Strings().clear();
    for (int i = 0; i < zone->NeighborCount(); ++i) {
        TBraskZone *neighbor = zone->BraskNeighbors(i);
        auto *item = new QListWidgetItem(neighbor->Name());
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(neighbor)));
        {
            const QSignalBlocker quiet(lbBorderDefense);
            lbBorderDefense->addItem(item);
        }
        strValues->Strings().append(QString::number(zone->BorderDefense(neighbor)));
    }
    // Cancelling leaves the document untouched, and the collected texts are discarded by the next
    // opening.
    if (!m_prompts.Prompts().ExecDialog(this))
        return;
    QList<QPair<TBraskZone *, int>> values;
    for (int i = 0; i < lbBorderDefense->count() && i < strValues->Strings().size(); ++i) {
        bool isNumber = false;
        // Text that is not an integer, or is too large for an int, counts as 0.
        const int value = strValues->Strings().at(i).toInt(&isNumber);
        values.append({NeighborAt(i), isNumber ? value : 0});
    }
    m_document.SetBorderDefenses(zone, values);
}

void TfrmBorderDefenses::lbBorderDefenseClick()
{
    const int row = SelectedRow();
    if (row < 0 || row >= strValues->Strings().size())
        return;
    // setValue emits valueChanged at once, and without this flag spinValueChange would store the
    // clamped number. A value of 7 is shown as 4 but stays "7" in strValues, so merely looking at
    // an entry does not alter it.
    m_loading = true;
    spinValue->setValue(strValues->Strings().at(row).toInt()); // shown within 0 to 4
    m_loading = false;
}

void TfrmBorderDefenses::spinValueChange()
{
    // With no entry selected there is no row to write to, so the change is dropped.
    const int row = SelectedRow();
    if (m_loading || row < 0 || row >= strValues->Strings().size())
        return;
    strValues->Strings()[row] = QString::number(spinValue->value());
}
