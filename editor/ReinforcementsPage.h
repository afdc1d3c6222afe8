#pragma once

#include "editor/PendingEdits.h"
#include "editor/RecordListBox.h"
#include "model/ScenarioRecords.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TNamePicker;
class TPromptService;
class TScenarioDocument;

// "Reinforcements": the list of reinforcements and the fields of the selected one. Fields
// typed and not applied are pending edits of the reinforcement shown.
class TReinforcementsPage : public QWidget, public TPendingEdits
{
    Q_OBJECT
public:
    TReinforcementsPage(TScenarioDocument &document, TPromptService &prompts, QWidget *parent = nullptr);

    // The force field of a unit type, or none (types 0, 8 and 15).
    QSpinBox *ForceField(int unitType) const;

    void lbReinClick();
    // Selects the entry at `row` of the list; nothing happens for a row the list lacks.
    void SelectRow(int row);
    void btnSaveReinClick();
    void btnApplyReinClick();
    void btnDeleteReinClick();
    // Inserts a copy of the selected reinforcement after it and selects the copy.
    void btnDuplicateReinClick();

    QString PendingRecord() const override;
    bool ApplyPending() override;
    void DiscardPending() override;
    // The list's reinforcements were replaced: none is shown any more.
    void ForgetShown();
    // Forgets a record shown that is gone and empties its fields.
    void ForgetRemoved();
    // The list as the document holds it: the selected record stays selected, or else the
    // entry at `selectRow`.
    void ShowList(int selectRow = -1);

private:
    TRecordListBox<TReinforcement> *lbRein = nullptr;
    QLineEdit *edtReinNation = nullptr;
    QLineEdit *edtReinZone = nullptr;
    QSpinBox *spinReinImpulse = nullptr;
    QPushButton *btnApplyRein = nullptr;
    QPushButton *btnSaveRein = nullptr;
    QPushButton *btnDeleteRein = nullptr;
    QPushButton *btnDuplicateRein = nullptr;
    // The names the nation and zone fields offer.
    TNamePicker *pickNation = nullptr;
    TNamePicker *pickZone = nullptr;
    // Holds the thirteen force fields; each field's "Tag" is 10 plus its unit type.
    QGroupBox *groupForces = nullptr;

    bool TestFields();
    // Writes the fields into the reinforcement. With `onlyChanged`, a force field that still
    // shows what the reinforcement held when it was shown leaves that count alone, so counts
    // above the fields' range and of the types without a field are kept.
    void WriteFields(TReinforcement &reinforcement, bool onlyChanged) const;
    void ShowReinforcement(TReinforcement *reinforcement);
    bool ApplyTo(int row);
    QStringList CurrentFields() const;
    TScenarioDocument &m_document;
    TPromptService &m_prompts;
    // After an undo or redo, the reinforcement at this row is shown again.
    bool m_applying = false; // the page's own Apply is under way
    // A nation was renamed, deleted or brought back in the edit under way: the reinforcements'
    // texts, which name their nations, change.
    bool m_nationsRenamed = false;
    TReinforcement *m_shown = nullptr;
    QStringList m_shownFields;
};
