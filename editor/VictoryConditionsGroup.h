#pragma once

#include "editor/PendingEdits.h"
#include "editor/RecordListBox.h"
#include "model/ScenarioRecords.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TNamePicker;
class TPromptService;
class TScenarioDocument;

// The "Victory Conditions" group of the General Info page.
// Fields typed and not applied are pending edits of the condition shown.
class TVictoryConditionsGroup : public QGroupBox, public TPendingEdits
{
    Q_OBJECT
public:
    TVictoryConditionsGroup(TScenarioDocument &document, TPromptService &prompts, QWidget *parent);

    void lbVCClick();
    // Selects the entry at `row` of the list; nothing happens for a row the list lacks.
    void SelectRow(int row);
    // When the window is first shown: the first kind of condition is chosen.
    void FormShow();
    void btnSaveVCClick();
    void btnApplyVCClick();
    void btnDeleteVCClick();
    // Inserts a copy of the selected condition after it and selects the copy.
    void btnDuplicateVCClick();

    QString PendingRecord() const override;
    bool ApplyPending() override;
    void DiscardPending() override;
    // The list's conditions were replaced: no condition is shown any more.
    void ForgetShown();
    // Forgets a record shown that is gone and empties its fields.
    void ForgetRemoved();
    // The list as the document holds it: the selected record stays selected, or else the
    // entry at `selectRow`.
    void ShowList(int selectRow = -1);

private:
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
    QPushButton *btnDuplicateVC = nullptr;
    // The names "applies to" and the target offer, by the radio buttons and the kind.
    TNamePicker *pickAppliesTo = nullptr;
    TNamePicker *pickTarget = nullptr;

    // False, with a message, when a typed text cannot be stored in a condition.
    bool TestTexts();
    // False, with the message of the field, when "applies to" or the target names nothing
    // the condition's kind needs; a name typed in another letter case is given the
    // existing name's spelling.
    bool TestNames();
    void UpdateNameKinds();
    void WriteFields(TVictoryCondition &condition) const;
    void ShowCondition(TVictoryCondition *condition);
    bool ApplyTo(int row);
    QStringList CurrentFields() const;
    TScenarioDocument &m_document;
    TPromptService &m_prompts;
    // After an undo or redo, the condition at this row is shown again.
    bool m_applying = false; // the page's own Apply is under way
    TVictoryCondition *m_shown = nullptr;
    QStringList m_shownFields;
};
