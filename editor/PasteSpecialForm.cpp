/*
 * Shows a fixed-size dialog with two radio buttons and translates between the checked one and a
 * TPasteMode. The buttons themselves hold the choice, so Mode and SetMode work on the same state.
 */
#include "editor/PasteSpecialForm.h"

#include "editor/DialogButtons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmPasteSpecial::TfrmPasteSpecial(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"Paste Special"_s);
    setObjectName(u"frmPasteSpecial"_s);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(u"Paste onto the selected zones"_s, this);
    auto *choices = new QVBoxLayout(group);
    rbProperties = new QRadioButton(u"Properties only"_s, group);
    rbProperties->setObjectName(u"rbProperties"_s);
    rbPropertiesAndForces = new QRadioButton(u"Properties and forces"_s, group);
    rbPropertiesAndForces->setObjectName(u"rbPropertiesAndForces"_s);
    choices->addWidget(rbProperties);
    choices->addWidget(rbPropertiesAndForces);
    auto *note = new QLabel(u"Forces bring their zone's border defenses with them."_s, group);
    note->setWordWrap(true);
    choices->addWidget(note);
    layout->addWidget(group);
    const TDialogButtons buttons(this, true);
    layout->addLayout(buttons.Row);
    // Needs both buttons to exist. From here on one of them is checked, which lets Mode test
    // rbProperties alone.
    SetMode(TPasteMode::PropertiesAndForces);
    setFixedSize(sizeHint());
}

TPasteMode TfrmPasteSpecial::Mode() const
{
    return rbProperties->isChecked() ? TPasteMode::Properties : TPasteMode::PropertiesAndForces;
}

// Checking one button is enough: radio buttons with the same parent are exclusive, so Qt unchecks
// the other.
void TfrmPasteSpecial::SetMode(TPasteMode mode)
{
    (mode == TPasteMode::Properties ? rbProperties : rbPropertiesAndForces)->setChecked(true);
}
