#include "editor/ReinforcementsPage.h"

#include "editor/ListClick.h"
#include "editor/ScenarioEditorMainForm.h"
#include "model/BraskEngine.h"
#include "model/MyUtils.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

struct ForceFieldDef
{
    const char16_t *Label;
    const char16_t *Name;
    int Tag;
};

// In the order they stand: land units, then air units, then sea units.
const ForceFieldDef ForceFields[] = {
    {u"Artillery:", u"SpinEdit1", 11}, {u"AA-Gun:", u"SpinEdit2", 12},
    {u"Infantry:", u"SpinEdit3", 13},  {u"Armor:", u"SpinEdit4", 14},
    {u"Fighter:", u"SpinEdit7", 15},   {u"Dive Bomber:", u"SpinEdit6", 16},
    {u"Bomber:", u"SpinEdit5", 17},    {u"Transport:", u"SpinEdit11", 19},
    {u"Destroyer:", u"SpinEdit10", 20}, {u"Submarine:", u"SpinEdit9", 21},
    {u"Cruiser:", u"SpinEdit8", 22},   {u"Carrier:", u"SpinEdit12", 23},
    {u"Battleship:", u"SpinEdit13", 24},
};

} // namespace

TReinforcementsPage::TReinforcementsPage(TfrmMain &frm) : m_frm(frm)
{
    setObjectName(u"pageRein"_s);
    auto *layout = new QHBoxLayout(this);
    lbRein = new TRecordListBox<TReinforcement>(this);
    lbRein->setObjectName(u"lbRein"_s);
    layout->addWidget(lbRein, 1);

    auto *right = new QVBoxLayout;
    auto *general = new QGroupBox(u"General Information"_s, this);
    auto *generalForm = new QFormLayout(general);
    edtReinNation = new QLineEdit(general);
    edtReinNation->setObjectName(u"edtReinNation"_s);
    edtReinZone = new QLineEdit(general);
    edtReinZone->setObjectName(u"edtReinZone"_s);
    spinReinImpulse = new QSpinBox(general);
    spinReinImpulse->setObjectName(u"spinReinImpulse"_s);
    spinReinImpulse->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    generalForm->addRow(u"Nation:"_s, edtReinNation);
    generalForm->addRow(u"Zone"_s, edtReinZone);
    generalForm->addRow(u"Impulse"_s, spinReinImpulse);
    right->addWidget(general);

    groupForces = new QGroupBox(u"Forces"_s, this);
    groupForces->setObjectName(u"groupForces"_s);
    auto *forces = new QGridLayout(groupForces);
    int n = 0;
    for (const ForceFieldDef &def : ForceFields) {
        auto *label = new QLabel(QString::fromUtf16(def.Label), groupForces);
        auto *spin = new QSpinBox(groupForces);
        spin->setObjectName(QString::fromUtf16(def.Name));
        spin->setRange(0, 1000);
        spin->setProperty("Tag", def.Tag);
        label->setBuddy(spin);
        // Land and air fields in the left pair of columns, sea fields in the right pair.
        const int column = n < 7 ? 0 : 2;
        const int row = n < 7 ? n : n - 7;
        forces->addWidget(label, row, column);
        forces->addWidget(spin, row, column + 1);
        ++n;
    }
    right->addWidget(groupForces);

    auto *buttons = new QHBoxLayout;
    btnApplyRein = new QPushButton(u"Apply Changes"_s, this);
    btnApplyRein->setObjectName(u"btnApplyRein"_s);
    btnSaveRein = new QPushButton(u"Save as New Reinforcement"_s, this);
    btnSaveRein->setObjectName(u"btnSaveRein"_s);
    buttons->addWidget(btnApplyRein);
    buttons->addWidget(btnSaveRein);
    right->addLayout(buttons);
    right->addStretch(1);
    layout->addLayout(right);

    // Tab order follows the columns: land and air fields first, then sea fields.
    QWidget *previous = spinReinImpulse;
    for (const ForceFieldDef &def : ForceFields) {
        QWidget *next = groupForces->findChild<QSpinBox *>(QString::fromUtf16(def.Name));
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, btnApplyRein);
    setTabOrder(btnApplyRein, btnSaveRein);

    ConnectListClick(lbRein, this, [this] { m_frm.Run([this] { lbReinClick(); }); });
    connect(btnSaveRein, &QPushButton::clicked, this, [this] { m_frm.Run([this] { btnSaveReinClick(); }); });
    connect(btnApplyRein, &QPushButton::clicked, this, [this] { m_frm.Run([this] { btnApplyReinClick(); }); });
}

QSpinBox *TReinforcementsPage::ForceField(int unitType) const
{
    return static_cast<QSpinBox *>(FindComponentByTag(groupForces, unitType + 10, QSpinBox::staticMetaObject));
}

void TReinforcementsPage::lbReinClick()
{
    const TReinforcement *reinforcement = lbRein->SelectedRecord();
    if (!reinforcement)
        return;
    const TNation *nation = reinforcement->Nation();
    edtReinNation->setText(nation ? nation->Name() : QString());
    edtReinZone->setText(reinforcement->ZoneName);
    spinReinImpulse->setValue(reinforcement->Impulse);
    for (int type = 0; type < UnitTypeCount; ++type)
        if (QSpinBox *field = ForceField(type))
            field->setValue(reinforcement->Forces(type));
}

bool TReinforcementsPage::TestFields()
{
    if (!m_frm.brk->NationByName(edtReinNation->text())) {
        m_frm.ShowMessage(u"The Nation could not be found"_s);
        edtReinNation->setFocus();
        return false;
    }
    if (!m_frm.brk->ZoneByName(edtReinZone->text())) {
        m_frm.ShowMessage(u"The Zone could not be found"_s);
        edtReinZone->setFocus();
        return false;
    }
    return true;
}

void TReinforcementsPage::WriteFields(TReinforcement &reinforcement) const
{
    const TBraskEngine &engine = *m_frm.brk;
    TNation *nation = engine.NationByName(edtReinNation->text());
    reinforcement.SetNation(engine.NationShared(engine.IndexOfNation(nation)));
    reinforcement.ZoneName = edtReinZone->text();
    reinforcement.Impulse = spinReinImpulse->value();
    for (int type = 0; type < UnitTypeCount; ++type) {
        const QSpinBox *field = ForceField(type);
        reinforcement.SetForces(type, field ? quint16(field->value()) : 0);
    }
}

void TReinforcementsPage::btnSaveReinClick()
{
    if (!TestFields())
        return;
    auto reinforcement = std::make_unique<TReinforcement>(m_frm.brk);
    WriteFields(*reinforcement);
    const QString text = TfrmMain::ReinforcementText(reinforcement.get());
    lbRein->Add(text, std::move(reinforcement));
}

void TReinforcementsPage::btnApplyReinClick()
{
    const int row = lbRein->SelectedRow();
    if (row < 0 || !TestFields())
        return;
    TReinforcement *reinforcement = lbRein->Record(row);
    WriteFields(*reinforcement);
    lbRein->SetText(row, TfrmMain::ReinforcementText(reinforcement));
}
