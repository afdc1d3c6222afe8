/*
 * Shows and edits the units one nation has in the document's selected zone, with a sorted nation
 * list beside thirteen number fields. btnForcesClick picks the starting nation, fills the fields
 * and runs the dialog inside a single document edit. Choosing a nation refills the fields through
 * lbNationsClick, and a changed field goes straight to the zone through SpinEdit1Change. The flag
 * m_loading separates the two directions, so that filling the fields does not count as typing.
 */
#include "editor/SpecifyForcesForm.h"

#include "editor/DialogButtons.h"
#include "editor/ListClick.h"
#include "editor/NationLists.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "model/BraskZone.h"
#include "model/Nation.h"

#include <QGridLayout>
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

namespace {

struct TForceField
{
    int Group; // 0 land, 1 air, 2 sea
    const char16_t *Label;
    int Number; // SpinEditN
    int UnitType;
};

// The thirteen fields in the order they stand in their groups.
constexpr TForceField ForceFields[] = {
    {0, u"Artillery:", 1, utArtillery},  {0, u"AA-Gun:", 2, utAAGun},
    {0, u"Infantry:", 3, utInfantry},    {0, u"Armor:", 4, utArmor},
    {1, u"Fighter:", 7, utFighter},      {1, u"Dive Bomber:", 6, utDiveBomber},
    {1, u"Bomber:", 5, utBomber},        {2, u"Transport:", 11, utTransport},
    {2, u"Destroyer:", 10, utDestroyer}, {2, u"Submarine:", 9, utSubmarine},
    {2, u"Cruiser:", 8, utCruiser},      {2, u"Carrier:", 12, utCarrier},
    {2, u"Battleship:", 13, utBattleship},
};

} // namespace

TfrmSpecifyForces::TfrmSpecifyForces(TScenarioDocument &document, TPromptService &prompts, QWidget *parent)
    : QDialog(parent), m_document(document), m_prompts(prompts)
{
    setObjectName(u"frmSpecifyForces"_s);
    setWindowTitle(u"Specify Forces"_s);
    setFixedSize(471, 277);

    auto *layout = new QHBoxLayout(this);
    auto *nations = new QGroupBox(u"Nations"_s, this);
    auto *nationsLayout = new QVBoxLayout(nations);
    lbNations = new QListWidget(nations);
    lbNations->setObjectName(u"lbForcesNations"_s);
    lbForcesNations = lbNations;
    lbNations->setSelectionMode(QAbstractItemView::SingleSelection);
    nationsLayout->addWidget(lbNations);
    layout->addWidget(nations);

    QGroupBox *groups[3] = {new QGroupBox(u"Land Units"_s, this), new QGroupBox(u"Air Units"_s, this),
                            new QGroupBox(u"Sea Units"_s, this)};
    QGridLayout *grids[3];
    for (int g = 0; g < 3; ++g)
        grids[g] = new QGridLayout(groups[g]);
    for (const TForceField &f : ForceFields) {
        QGroupBox *group = groups[f.Group];
        auto *spin = new QSpinBox(group);
        spin->setObjectName(u"SpinEdit%1"_s.arg(f.Number));
        spin->setRange(0, 1000);
        spin->setValue(0);
        // Filling and writing back both read the unit type from this property, so a field's number
        // and its place in the group have no bearing on which force it edits.
        spin->setProperty("Tag", f.UnitType);
        auto *label = new QLabel(QString::fromUtf16(f.Label), group);
        label->setBuddy(spin);
        // The row is read once, before either widget is added: adding the label makes the grid
        // grow, and a second call to rowCount would put the spin box one row lower.
        const int row = grids[f.Group]->rowCount();
        grids[f.Group]->addWidget(label, row, 0);
        grids[f.Group]->addWidget(spin, row, 1);
        // Stored by field number, not by table order: the fighter field, SpinEdit7, goes to index
        // 6 although it stands fifth in the table.
        SpinEdits[size_t(f.Number - 1)] = spin;
        connect(spin, &QSpinBox::textChanged, this, [this, spin] { SpinEdit1Change(spin); });
    }
    auto *landAndAir = new QVBoxLayout;
    landAndAir->addWidget(groups[0]);
    landAndAir->addWidget(groups[1]);
    layout->addLayout(landAndAir);
    auto *seaAndOk = new QVBoxLayout;
    seaAndOk->addWidget(groups[2]);
    seaAndOk->addLayout(TDialogButtons(this, false).Row);
    layout->addLayout(seaAndOk);

    // The selection, not the current row: an entry can be current without being selected.
    ConnectListClick(lbNations, this, [this] { m_prompts.Run([this] { lbNationsClick(); }); });
    // The nations in the document's sorted order; the one selected stays selected.
    auto showNations = [this] {
        const QSignalBlocker quiet(lbNations);
        // Read before the list is cleared, since afterwards there is no current row to find it by.
        // A nation no longer in the list gives row -1 below and leaves nothing selected.
        const TNation *selected = SelectedNation();
        lbNations->clear();
        for (TNation *nation : m_document.SortedNations())
            NationLists::Append(lbNations, nation->Name(), nation);
        if (const int row = selected ? NationLists::IndexOf(lbNations, selected) : -1; row >= 0)
            lbNations->setCurrentRow(row);
    };
    connect(&m_document, &TScenarioDocument::NationsChanged, this, showNations);
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, showNations);
    connect(&m_document, &TScenarioDocument::ScenarioClosing, this, [this] {
        const QSignalBlocker quiet(lbNations);
        lbNations->clear();
    });
}

// Cuts the children's connections first, because a signal sent while they are being destroyed
// would run a handler that uses members already gone.
TfrmSpecifyForces::~TfrmSpecifyForces()
{
    // The fields and the list outlive this part of the dialog while they are destroyed.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

TNation *TfrmSpecifyForces::SelectedNation() const
{
    const int row = lbNations->currentRow();
    if (row < 0 || !lbNations->item(row)->isSelected())
        return nullptr;
    return NationLists::NationAt(lbNations, row);
}

void TfrmSpecifyForces::btnForcesClick()
{
    TBraskZone *zone = m_document.SelectedZone();
    if (!zone)
        return;
    {
        const QSignalBlocker quiet(lbNations);
        int row = zone->Owner() ? NationLists::IndexOf(lbNations, zone->Owner()) : -1;
        // An unowned zone opens on the first nation, and the fields show that nation's units
        // in the zone rather than zeros that a change would then write over them.
        if (row < 0 && lbNations->count() > 0)
            row = 0;
        lbNations->setCurrentRow(row);
        if (row < 0)
            lbNations->clearSelection();
    }
    // Called directly because the list's signals were blocked above. It is also needed when the
    // same nation stays selected but the zone is another one.
    lbNationsClick();
    // Every change of a field is written at once; the whole visit is one edit.
    m_document.SetForces(zone, [this] { m_prompts.Prompts().ExecDialog(this); });
}

void TfrmSpecifyForces::FormShow()
{
    if (SelectedNation() || lbNations->count() == 0)
        return;
    // Blocked so that selecting the row here does not run the click handler. When opened by
    // btnForcesClick, a nation is normally selected already and this point is not reached.
    const QSignalBlocker quiet(lbNations);
    lbNations->setCurrentRow(0);
}

void TfrmSpecifyForces::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the desktop, wherever the main window stands.
    if (const QScreen *desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    FormShow();
}

void TfrmSpecifyForces::lbNationsClick()
{
    // setValue makes the field report a change, which SpinEdit1Change would write to the zone.
    // With a stored count of 1500 the field shows 1000, and without this flag merely looking at
    // the nation would cut the count to 1000.
    m_loading = true;
    TBraskZone *zone = m_document.SelectedZone();
    const TNation *nation = SelectedNation();
    for (QSpinBox *spin : SpinEdits) {
        int count = 0;
        if (nation && zone)
            count = zone->ForceCount(nation->ForceSlot(), spin->property("Tag").toInt());
        spin->setValue(count); // the field keeps it within 0 to 1000
    }
    m_loading = false;
}

void TfrmSpecifyForces::SpinEdit1Change(QSpinBox *field)
{
    TBraskZone *zone = m_document.SelectedZone();
    const TNation *nation = SelectedNation();
    if (m_loading || !nation || !zone)
        return;
    bool isNumber = false;
    // Text that is not a number counts as 0. The bounds keep the cast to quint16 from wrapping
    // round: 70000 would otherwise become 4464.
    const int value = field->cleanText().toInt(&isNumber);
    zone->SetForceCount(nation->ForceSlot(), field->property("Tag").toInt(),
                        quint16(isNumber ? qBound(0, value, 65535) : 0));
}
