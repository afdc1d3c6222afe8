#pragma once

#include "editor/RecordListBox.h"
#include "model/ScenarioRecords.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TfrmMain;

// The "Victory Conditions" group of the General Info page.
class TVictoryConditionsGroup : public QGroupBox
{
    Q_OBJECT
public:
    TVictoryConditionsGroup(TfrmMain &frm, QWidget *parent);

    TRecordListBox<TVictoryCondition> *lbVC = nullptr;
    QRadioButton *rbVCNation = nullptr;
    QRadioButton *rbVCAlliance = nullptr;
    QLineEdit *edtVCAppliesTo = nullptr;
    QComboBox *cmbVC = nullptr;
    QLineEdit *edtVCTarget = nullptr;
    QSpinBox *spinVCValue = nullptr;
    QPushButton *btnSaveVC = nullptr;
    QPushButton *btnApplyVC = nullptr;
    QPushButton *btnDeleteVC = nullptr;

    void lbVCClick();
    void btnSaveVCClick();
    void btnApplyVCClick();
    void btnDeleteVCClick();

private:
    void WriteFields(TVictoryCondition &condition) const;
    TfrmMain &m_frm;
};
