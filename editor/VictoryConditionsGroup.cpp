/*
 * Edits the scenario's victory conditions through a list beside a set of fields. Selecting an
 * entry loads it into the fields and remembers it in m_shown, with a snapshot of the fields in
 * m_shownFields; fields that differ from the snapshot are edits not yet applied. The buttons hand
 * their changes to the document, whose RecordAdded, RecordRemoved and RecordChanged signals bring
 * the list up to date. m_applying is set during the page's own edits, so that the signal handlers
 * can tell them from an undo or redo.
 */
#include "editor/VictoryConditionsGroup.h"

#include "editor/ListClick.h"
#include "editor/NamePicker.h"
#include "editor/RecordKeys.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "model/BraskEngine.h"
#include "model/text/FieldText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// What the target names by the kind of condition; none without a kind.
TNameKinds TargetKinds(int kind)
{
    // The numbers are positions in cmbVC, filled in the constructor: entries 0, 2 and 4 speak of a
    // Target Nation, 1 and 3 of a Target Alliance. An entry added or moved there must be matched
    // here. Index -1, no choice, takes the default.
    switch (kind) {
    case 0:
    case 2:
    case 4:
        return TNameKind::Nation;
    case 1:
    case 3:
        return TNameKind::Alliance;
    default:
        return {};
    }
}

} // namespace

TVictoryConditionsGroup::TVictoryConditionsGroup(TScenarioDocument &document, TPromptService &prompts, QWidget *parent)
    : QGroupBox(u"Victory Conditions"_s, parent), m_document(document), m_prompts(prompts)
{
    setObjectName(u"groupVC"_s);
    auto *layout = new QGridLayout(this);
    lbVC = new TRecordListBox<TVictoryCondition>(
        [](const TVictoryCondition *condition) { return condition->Describe(); }, this);
    lbVC->setObjectName(u"lbVC"_s);
    layout->addWidget(lbVC, 0, 0, 6, 1);

    auto *appliesGroup = new QGroupBox(u"Victory Condition Applies to"_s, this);
    auto *appliesLayout = new QGridLayout(appliesGroup);
    rbVCNation = new QRadioButton(u"Nation"_s, appliesGroup);
    rbVCNation->setObjectName(u"rbVCNation"_s);
    rbVCNation->setChecked(true);
    rbVCAlliance = new QRadioButton(u"Alliance"_s, appliesGroup);
    rbVCAlliance->setObjectName(u"rbVCAlliance"_s);
    edtVCAppliesTo = new QLineEdit(appliesGroup);
    edtVCAppliesTo->setObjectName(u"edtVCAppliesTo"_s);
    appliesLayout->addWidget(rbVCNation, 0, 0);
    appliesLayout->addWidget(rbVCAlliance, 0, 1);
    appliesLayout->addWidget(edtVCAppliesTo, 1, 0, 1, 2);
    layout->addWidget(appliesGroup, 0, 1, 1, 2);

    auto *kindLabel = new QLabel(u"Conditions of Victory"_s, this);
    cmbVC = new QComboBox(this);
    cmbVC->setObjectName(u"cmbVC"_s);
    // The position of an entry is what WriteFields stores as Kind, so reordering these texts would
    // change the meaning of conditions already stored.
    cmbVC->addItems({u"Target Nation must achieve Value % of world domination"_s,
                     u"Target Alliance must achieve Value % of world domination"_s,
                     u"Target Nation must be reduced to Value % of world domination"_s,
                     u"Target Alliance must be reduced to Value % of world domination"_s,
                     u"Target Nation must survive for the specified number of Impulses"_s});
    // Filling an empty combo box selects its first entry; this takes the choice back until
    // FormShow or ShowCondition makes one.
    cmbVC->setCurrentIndex(-1);
    kindLabel->setBuddy(cmbVC);
    layout->addWidget(kindLabel, 1, 1, 1, 2);
    layout->addWidget(cmbVC, 2, 1, 1, 2);

    auto *targetLabel = new QLabel(u"Target"_s, this);
    edtVCTarget = new QLineEdit(this);
    edtVCTarget->setObjectName(u"edtVCTarget"_s);
    targetLabel->setBuddy(edtVCTarget);
    auto *valueLabel = new QLabel(u"Value"_s, this);
    spinVCValue = new QSpinBox(this);
    spinVCValue->setObjectName(u"spinVCValue"_s);
    // A spin box runs from 0 to 99 by default and clamps what it is given, so without the full
    // range a stored value of 250 would show as 99.
    spinVCValue->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    valueLabel->setBuddy(spinVCValue);
    layout->addWidget(targetLabel, 3, 1);
    layout->addWidget(valueLabel, 3, 2);
    layout->addWidget(edtVCTarget, 4, 1);
    layout->addWidget(spinVCValue, 4, 2);

    // Two by two, so that the page fits a window of a small screen's height.
    auto *buttons = new QGridLayout;
    btnSaveVC = new QPushButton(u"&Save as New Victory Condition"_s, this);
    btnSaveVC->setObjectName(u"btnSaveVC"_s);
    btnApplyVC = new QPushButton(u"Apply C&hanges"_s, this);
    btnApplyVC->setObjectName(u"btnApplyVC"_s);
    btnDeleteVC = new QPushButton(u"&Delete Selected Victory Condition"_s, this);
    btnDeleteVC->setObjectName(u"btnDeleteVC"_s);
    btnDuplicateVC = new QPushButton(u"D&uplicate Selected Victory Condition"_s, this);
    btnDuplicateVC->setObjectName(u"btnDuplicateVC"_s);
    buttons->addWidget(btnSaveVC, 0, 0);
    buttons->addWidget(btnApplyVC, 0, 1);
    buttons->addWidget(btnDeleteVC, 1, 0);
    buttons->addWidget(btnDuplicateVC, 1, 1);
    layout->addLayout(buttons, 5, 1, 1, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(2, 2);

    ConnectListClick(lbVC, this, [this] { m_prompts.Run([this] { lbVCClick(); }); });
    connect(btnSaveVC, &QPushButton::clicked, this, [this] { m_prompts.Run([this] { btnSaveVCClick(); }); });
    connect(btnApplyVC, &QPushButton::clicked, this, [this] { m_prompts.Run([this] { btnApplyVCClick(); }); });
    connect(btnDeleteVC, &QPushButton::clicked, this, [this] { m_prompts.Run([this] { btnDeleteVCClick(); }); });
    connect(btnDuplicateVC, &QPushButton::clicked, this, [this] { m_prompts.Run([this] { btnDuplicateVCClick(); }); });
    DeleteOnDeleteKey(lbVC, btnDeleteVC);
    ApplyOnEnter({rbVCNation, rbVCAlliance, edtVCAppliesTo, cmbVC, edtVCTarget, spinVCValue}, btnApplyVC);
    pickAppliesTo = new TNamePicker(m_document, edtVCAppliesTo, TNameKind::Nation);
    pickAppliesTo->setObjectName(u"pickAppliesTo"_s);
    pickTarget = new TNamePicker(m_document, edtVCTarget, {});
    pickTarget->setObjectName(u"pickTarget"_s);
    // Watching the Nation button alone is enough: UpdateNameKinds reads no other button, and
    // toggled fires both when it is set and when it is cleared.
    connect(rbVCNation, &QRadioButton::toggled, this, &TVictoryConditionsGroup::UpdateNameKinds);
    connect(cmbVC, &QComboBox::currentIndexChanged, this, &TVictoryConditionsGroup::UpdateNameKinds);
    UpdateNameKinds();
    connect(&m_document, &TScenarioDocument::ScenarioClosing, this, [this] {
        // m_shown only points at a condition of the document, so it must not outlast a scenario
        // that is closing. The fields keep their contents here.
        ForgetShown();
        lbVC->Forget();
    });
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, [this] { ShowList(); });
    // Only an edit of the victory conditions changes the list, entry by entry; the condition shown stays shown.
    // An undo or redo selects and shows the condition it brings back, or the one standing
    // where it took the shown one away; the page's own edits select for themselves.
    connect(&m_document, &TScenarioDocument::RecordAdded, this, [this](TRecordKind kind, qsizetype position) {
        if (kind != TRecordKind::VictoryCondition)
            return;
        auto *condition = m_document.VictoryConditions[position];
        lbVC->InsertRecord(int(position), condition);
        if (m_applying)
            return;
        {
            // The list stays silent while its row changes, so that the selection is not taken for
            // a click; ShowCondition fills the fields instead.
            const QSignalBlocker quiet(lbVC);
            lbVC->setCurrentRow(int(position));
        }
        ShowCondition(condition);
    });
    connect(&m_document, &TScenarioDocument::RecordRemoved, this, [this](TRecordKind kind, qsizetype position) {
        if (kind != TRecordKind::VictoryCondition)
            return;
        // Worked out before RemoveRecord, while the list still holds the entry at this position.
        const bool wasShown = m_shown && m_shown == lbVC->Record(int(position));
        if (wasShown)
            ForgetRemoved();
        lbVC->RemoveRecord(int(position));
        if (m_applying || !wasShown || lbVC->Count() == 0)
            return;
        // Count() is already one less here. Of five entries, removing row 4 gives min(4, 3) = 3,
        // the new last row; removing row 1 gives 1, the entry that moved up into its place.
        const int row = std::min(int(position), lbVC->Count() - 1);
        {
            const QSignalBlocker quiet(lbVC);
            lbVC->setCurrentRow(row);
        }
        ShowCondition(lbVC->Record(row));
    });
    connect(&m_document, &TScenarioDocument::RecordChanged, this, [this](TRecordKind kind, qsizetype position) {
        if (kind != TRecordKind::VictoryCondition)
            return;
        auto *condition = m_document.VictoryConditions[position];
        lbVC->RecordChanged(int(position));
        // Undone or redone: the fields show what the condition holds now.
        if (!m_applying && condition == m_shown)
            ShowCondition(m_shown);
    });
}

void TVictoryConditionsGroup::ShowList(int selectRow)
{
    // A condition taken out of the list (a deletion, an undone add) is shown no more.
    if (m_shown && m_document.VictoryConditions.IndexOf(m_shown) < 0)
        ForgetRemoved();
    lbVC->ShowRecords(RecordsOf(m_document.VictoryConditions), selectRow);
}

// The snapshot behind m_shownFields. A control left out of this list could be edited without
// PendingRecord noticing, so a new field belongs here as well as in ForgetRemoved and
// ApplyOnEnter.
QStringList TVictoryConditionsGroup::CurrentFields() const
{
    return FieldState({rbVCNation, rbVCAlliance, edtVCAppliesTo, cmbVC, edtVCTarget, spinVCValue});
}

// An empty answer means that nothing is pending: no condition is shown, it is not in the list, or
// the fields equal the snapshot. Contents are compared, not keystrokes, so a value changed from 5
// to 6 and back to 5 is no edit.
QString TVictoryConditionsGroup::PendingRecord() const
{
    const int row = m_shown ? lbVC->RowOf(m_shown) : -1;
    if (row < 0 || CurrentFields() == m_shownFields)
        return QString();
    return u"the victory condition \""_s + lbVC->Text(row) + u'"';
}

// Goes by the condition shown, not by the selected row: when lbVCClick resolves pending edits, the
// selection has already moved to another entry.
bool TVictoryConditionsGroup::ApplyPending()
{
    return ApplyTo(lbVC->RowOf(m_shown));
}

// Reloads the fields from the stored condition, which also renews the snapshot. Needs a condition
// shown, since ShowCondition reads through the pointer.
void TVictoryConditionsGroup::DiscardPending()
{
    ShowCondition(m_shown);
}

void TVictoryConditionsGroup::ForgetShown()
{
    // With no condition shown, PendingRecord reports nothing, whatever the fields still hold.
    m_shown = nullptr;
    m_shownFields.clear();
}

void TVictoryConditionsGroup::ForgetRemoved()
{
    ForgetShown();
    // No field keeps the condition that went.
    ClearFields({rbVCNation, rbVCAlliance, edtVCAppliesTo, cmbVC, edtVCTarget, spinVCValue});
}

void TVictoryConditionsGroup::SelectRow(int row)
{
    if (row >= 0 && row < lbVC->Count())
        lbVC->setCurrentRow(row);
}

void TVictoryConditionsGroup::FormShow()
{
    // The constructor left the index at -1; the change to 0 also runs UpdateNameKinds, so the
    // target picker starts with nations.
    cmbVC->setCurrentIndex(0);
}

void TVictoryConditionsGroup::lbVCClick()
{
    TVictoryCondition *condition = lbVC->SelectedRecord();
    if (!condition)
        return;
    // Until this is settled m_shown is still the condition shown before, and its edits are the
    // ones applied or discarded. Only then may the fields be overwritten with the newly selected
    // one.
    if (!ResolvePendingEdits(m_prompts, *this)) {
        // The designer stays with the condition whose fields are shown.
        const QSignalBlocker quiet(lbVC);
        lbVC->setCurrentRow(lbVC->RowOf(m_shown));
        return;
    }
    ShowCondition(condition);
}

void TVictoryConditionsGroup::ShowCondition(TVictoryCondition *condition)
{
    // Only the Nation button is set; for an alliance condition both buttons show cleared.
    if (condition->AppliesToNation) {
        rbVCNation->setChecked(true);
    } else if (rbVCNation->isChecked()) {
        // Qt does not let the checked button of an auto-exclusive group be cleared, so the
        // exclusiveness is lifted for the moment of the change.
        rbVCNation->setAutoExclusive(false);
        rbVCNation->setChecked(false);
        rbVCNation->setAutoExclusive(true);
    }
    edtVCAppliesTo->setText(condition->AppliesTo);
    // A kind beyond the five entries shows as no choice: 4 selects the last entry, 7 gives -1.
    cmbVC->setCurrentIndex(condition->Kind < cmbVC->count() ? int(condition->Kind) : -1);
    edtVCTarget->setText(condition->Target);
    spinVCValue->setValue(condition->Value);
    m_shown = condition;
    // Taken last, and from the controls rather than from the condition, so that a value a control
    // shows differently does not count as an edit by the designer.
    m_shownFields = CurrentFields();
}

bool TVictoryConditionsGroup::TestTexts()
{
    const std::pair<QString, QString> texts[] = {{u"Applies to"_s, edtVCAppliesTo->text()},
                                                 {u"Target"_s, edtVCTarget->text()}};
    // Stops at the first field with a problem, so one message appears at a time.
    for (const auto &[field, text] : texts) {
        const QString problem = FieldTextProblem(field, text, RecordSeparators::VictoryCondition);
        if (!problem.isEmpty()) {
            m_prompts.ShowMessage(problem);
            return false;
        }
    }
    return true;
}

void TVictoryConditionsGroup::UpdateNameKinds()
{
    pickAppliesTo->SetKinds(rbVCNation->isChecked() ? TNameKind::Nation : TNameKind::Alliance);
    pickTarget->SetKinds(TargetKinds(cmbVC->currentIndex()));
}

bool TVictoryConditionsGroup::TestNames()
{
    const TNameKinds appliesKinds = rbVCNation->isChecked() ? TNameKind::Nation : TNameKind::Alliance;
    // ExistingName gives the name in its stored spelling, or a null string when there is none of
    // the wanted kind.
    const QString appliesTo = ExistingName(m_document, appliesKinds, edtVCAppliesTo->text());
    if (appliesTo.isNull()) {
        m_prompts.ShowMessage(WithQuotedValue(
            rbVCNation->isChecked() ? u"Nation not found"_s : u"Alliance not found"_s, edtVCAppliesTo->text()));
        edtVCAppliesTo->setFocus();
        return false;
    }
    const TNameKinds targetKinds = TargetKinds(cmbVC->currentIndex());
    // Without a chosen kind there is nothing to look the target up in, and the text is taken as
    // typed.
    const QString target = targetKinds ? ExistingName(m_document, targetKinds, edtVCTarget->text()) : edtVCTarget->text();
    if (target.isNull()) {
        m_prompts.ShowMessage(WithQuotedValue(targetKinds == TNameKind::Nation ? u"Target Nation not found"_s
                                                                               : u"Target Alliance not found"_s,
                                              edtVCTarget->text()));
        edtVCTarget->setFocus();
        return false;
    }
    // Written back only when both names were found; a failing target leaves "applies to" as the
    // designer typed it.
    edtVCAppliesTo->setText(appliesTo);
    edtVCTarget->setText(target);
    return true;
}

void TVictoryConditionsGroup::WriteFields(TVictoryCondition &condition) const
{
    // The Alliance button is never read: a cleared Nation button alone means an alliance, which is
    // why ShowCondition can leave both cleared.
    condition.AppliesToNation = rbVCNation->isChecked();
    condition.AppliesTo = edtVCAppliesTo->text();
    // Index -1, no choice, becomes 255 in a quint8; ShowCondition turns 255 back into -1.
    condition.Kind = quint8(cmbVC->currentIndex());
    condition.Target = edtVCTarget->text();
    condition.Value = spinVCValue->value();
}

// Stores the fields as a further condition. Edits typed over the condition shown before go into
// the new one, and the old one keeps its stored values.
void TVictoryConditionsGroup::btnSaveVCClick()
{
    if (!TestTexts() || !TestNames())
        return;
    auto condition = std::make_unique<TVictoryCondition>(&m_document.Engine());
    WriteFields(*condition);
    // Stays set to the end of the method, so that the RecordAdded handler only inserts the list
    // entry and leaves selecting to the lines below.
    const QScopedValueRollback applying(m_applying, true);
    TVictoryCondition *added = m_document.AddVictoryCondition(std::move(condition));
    // The new condition is the one selected, so that Apply Changes edits it next.
    {
        const QSignalBlocker quiet(lbVC);
        lbVC->setCurrentRow(lbVC->Count() - 1);
    }
    // The fields already hold what was just written, so only the pointer and the snapshot are
    // renewed, without a reload.
    m_shown = added;
    m_shownFields = CurrentFields();
}

void TVictoryConditionsGroup::btnApplyVCClick()
{
    const int row = lbVC->SelectedRow();
    if (row < 0)
        return m_prompts.ShowMessage(u"No victory condition is selected."_s);
    ApplyTo(row);
}

// Shared by the Apply button and ApplyPending. False means that a check failed and nothing was
// written.
bool TVictoryConditionsGroup::ApplyTo(int row)
{
    if (!TestTexts() || !TestNames())
        return false;
    TVictoryCondition *condition = lbVC->Record(row);
    {
        const QScopedValueRollback applying(m_applying, true);
        // The title is built before the call, so it describes the condition as it was before the
        // change. The writing itself is passed as a function for the document to run within its
        // edit.
        m_document.ApplyVictoryCondition(condition, u"Apply changes to victory condition "_s + condition->Describe(),
                                         [&] { WriteFields(*condition); });
    }
    // The fields now equal the stored condition, so they are no longer pending. For another
    // condition than the one shown the snapshot must stay as it is.
    if (condition == m_shown)
        m_shownFields = CurrentFields();
    return true;
}

void TVictoryConditionsGroup::btnDeleteVCClick()
{
    const int row = lbVC->SelectedRow();
    if (row < 0)
        return;
    if (!ConfirmDelete(m_prompts.Prompts(), this, u"the victory condition \""_s + lbVC->Text(row) + u'"'))
        return;
    // Forgotten before the deletion, so that m_shown does not point at a condition that is gone;
    // the RecordRemoved handler then finds nothing shown and selects no other entry.
    if (lbVC->Record(row) == m_shown)
        ForgetRemoved();
    const QScopedValueRollback applying(m_applying, true);
    m_document.DeleteVictoryCondition(row);
}

void TVictoryConditionsGroup::btnDuplicateVCClick()
{
    const int row = lbVC->SelectedRow();
    if (row < 0)
        return;
    // Settled first, so that the copy has the applied values and not those the designer is still
    // deciding about.
    if (!ResolvePendingEdits(m_prompts, *this))
        return;
    const TVictoryCondition *original = lbVC->Record(row);
    const QScopedValueRollback applying(m_applying, true);
    // The copy goes directly below its original: duplicating row 2 inserts at position 3 and moves
    // the later entries down by one.
    TVictoryCondition *added = m_document.AddVictoryCondition(std::make_unique<TVictoryCondition>(*original), row + 1,
                                                              u"Duplicate victory condition "_s + original->Describe());
    {
        const QSignalBlocker quiet(lbVC);
        lbVC->setCurrentRow(lbVC->RowOf(added));
    }
    ShowCondition(added);
}
