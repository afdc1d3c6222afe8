#pragma once

#include "editor/RecordListBox.h"
#include "model/ScenarioRecords.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TfrmMain;

// "Reinforcements": the list of reinforcements and the fields of the selected one.
class TReinforcementsPage : public QWidget
{
    Q_OBJECT
public:
    explicit TReinforcementsPage(TfrmMain &frm);

    TRecordListBox<TReinforcement> *lbRein = nullptr;
    QLineEdit *edtReinNation = nullptr;
    QLineEdit *edtReinZone = nullptr;
    QSpinBox *spinReinImpulse = nullptr;
    QPushButton *btnApplyRein = nullptr;
    QPushButton *btnSaveRein = nullptr;
    // Holds the thirteen force fields; each field's "Tag" is 10 plus its unit type.
    QGroupBox *groupForces = nullptr;
    // The force field of a unit type, or none (types 0, 8 and 15).
    QSpinBox *ForceField(int unitType) const;

    void lbReinClick();
    void btnSaveReinClick();
    void btnApplyReinClick();

private:
    bool TestFields();
    void WriteFields(TReinforcement &reinforcement) const;
    TfrmMain &m_frm;
};
