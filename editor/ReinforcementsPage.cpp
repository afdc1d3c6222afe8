/*
 * Edits the scenario's reinforcements: a list selects one, the fields show it, and the buttons
 * write the fields back through the document. The document answers an edit with RecordAdded,
 * RecordRemoved or RecordChanged, and the handlers of these signals keep the list's rows equal to
 * the document's positions. m_shown and m_shownFields hold the reinforcement in the fields and the
 * fields as they were filled, and a difference from them is a pending edit. m_applying tells the
 * page's own edits, which select and show for themselves, from an undo or redo, where the signal
 * handlers do it. TestFields has to succeed before WriteFields runs.
 */
#include "editor/ReinforcementsPage.h"

#include "editor/ListClick.h"
#include "editor/NamePicker.h"
#include "editor/RecordKeys.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "model/BraskEngine.h"
#include "model/text/FieldText.h"
#include "model/text/MyUtils.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Tag is the unit type plus 10, by which ForceField finds the field: Artillery, type 1, has tag
// 11. No entry has tag 10 or 18, so types 0 and 8 have no field, and loops over the unit types
// must test for null.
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

TReinforcementsPage::TReinforcementsPage(TScenarioDocument &document, TPromptService &prompts, QWidget *parent)
    : QWidget(parent), m_document(document), m_prompts(prompts)
{
    setObjectName(u"pageRein"_s);
    auto *layout = new QHBoxLayout(this);
    lbRein = new TRecordListBox<TReinforcement>(&TScenarioDocument::ReinforcementText, this);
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
    // A spin box clamps what it is given to its range. The full range of int lets an impulse be
    // shown, and written back, unaltered.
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
        // A count above 1000 is shown as 1000; WriteFields takes care that applying other changes
        // does not cut the stored count.
        spin->setRange(0, 1000);
        spin->setProperty("Tag", def.Tag);
        label->setBuddy(spin);
        // Land and air fields in the left pair of columns, sea fields in the right pair.
        const int column = n < 7 ? 0 : 2;
        // The first seven entries fill the left side. Transport, the eighth (n = 7), starts the
        // right side at row 0, and Battleship (n = 12) stands there at row 5.
        const int row = n < 7 ? n : n - 7;
        forces->addWidget(label, row, column);
        forces->addWidget(spin, row, column + 1);
        ++n;
    }
    right->addWidget(groupForces);

    auto *buttons = new QHBoxLayout;
    btnApplyRein = new QPushButton(u"&Apply Changes"_s, this);
    btnApplyRein->setObjectName(u"btnApplyRein"_s);
    btnSaveRein = new QPushButton(u"&Save as New Reinforcement"_s, this);
    btnSaveRein->setObjectName(u"btnSaveRein"_s);
    btnDeleteRein = new QPushButton(u"&Delete Selected Reinforcement"_s, this);
    btnDeleteRein->setObjectName(u"btnDeleteRein"_s);
    btnDuplicateRein = new QPushButton(u"D&uplicate Selected Reinforcement"_s, this);
    btnDuplicateRein->setObjectName(u"btnDuplicateRein"_s);
    buttons->addWidget(btnApplyRein);
    buttons->addWidget(btnSaveRein);
    right->addLayout(buttons);
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(btnDeleteRein);
    listButtons->addWidget(btnDuplicateRein);
    right->addLayout(listButtons);
    right->addStretch(1);
    layout->addLayout(right);

    // Tab order follows the columns: land and air fields first, then sea fields.
    QWidget *previous = spinReinImpulse;
    for (const ForceFieldDef &def : ForceFields) {
        // Found by the object name set above, so the names in the table must stay unique within
        // the group.
        QWidget *next = groupForces->findChild<QSpinBox *>(QString::fromUtf16(def.Name));
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, btnApplyRein);
    setTabOrder(btnApplyRein, btnSaveRein);
    setTabOrder(btnSaveRein, btnDeleteRein);
    setTabOrder(btnDeleteRein, btnDuplicateRein);

    ConnectListClick(lbRein, this, [this] { m_prompts.Run([this] { lbReinClick(); }); });
    connect(btnSaveRein, &QPushButton::clicked, this, [this] { m_prompts.Run([this] { btnSaveReinClick(); }); });
    connect(btnApplyRein, &QPushButton::clicked, this, [this] { m_prompts.Run([this] { btnApplyReinClick(); }); });
    connect(btnDeleteRein, &QPushButton::clicked, this, [this] { m_prompts.Run([this] { btnDeleteReinClick(); }); });
    connect(btnDuplicateRein, &QPushButton::clicked, this, [this] { m_prompts.Run([this] { btnDuplicateReinClick(); }); });
    DeleteOnDeleteKey(lbRein, btnDeleteRein);
    QList<QWidget *> fields{edtReinNation, edtReinZone, spinReinImpulse};
    for (int type = 0; type < UnitTypeCount; ++type)
        if (QSpinBox *field = ForceField(type))
            fields << field;
    ApplyOnEnter(fields, btnApplyRein);
    pickNation = new TNamePicker(m_document, edtReinNation, TNameKind::Nation);
    pickNation->setObjectName(u"pickNation"_s);
    pickZone = new TNamePicker(m_document, edtReinZone, TNameKind::Zone);
    pickZone->setObjectName(u"pickZone"_s);
    // The records are about to be released, so both the page and the list drop their pointers to
    // them.
    connect(&m_document, &TScenarioDocument::ScenarioClosing, this, [this] {
        ForgetShown();
        lbRein->Forget();
    });
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, [this] { ShowList(); });
    // Only an edit of the reinforcements changes the list, entry by entry;
    // the reinforcement shown stays shown.
    // An undo or redo selects and shows the reinforcement it brings back, or the one standing
    // where it took the shown one away; the page's own edits select for themselves.
    connect(&m_document, &TScenarioDocument::RecordAdded, this, [this](TRecordKind kind, qsizetype position) {
        if (kind != TRecordKind::Reinforcement)
            return;
        auto *reinforcement = m_document.Reinforcements[position];
        // Done for the page's own edits as well: row i of the list must stay the document's
        // reinforcement i.
        lbRein->InsertRecord(int(position), reinforcement);
        if (m_applying)
            return;
        {
            // The list is kept silent while its row is set from code, because ShowReinforcement is
            // called directly afterwards.
            const QSignalBlocker quiet(lbRein);
            lbRein->setCurrentRow(int(position));
        }
        ShowReinforcement(reinforcement);
    });
    connect(&m_document, &TScenarioDocument::RecordRemoved, this, [this](TRecordKind kind, qsizetype position) {
        if (kind != TRecordKind::Reinforcement)
            return;
        // Read before the row is removed; afterwards the same position holds the next
        // reinforcement, or none.
        const bool wasShown = m_shown && m_shown == lbRein->Record(int(position));
        if (wasShown)
            ForgetRemoved();
        lbRein->RemoveRecord(int(position));
        if (m_applying || !wasShown || lbRein->Count() == 0)
            return;
        // The entry that moved up takes the place, or the new last one: with five entries,
        // removing row 1 selects row 1, and removing row 4 selects row 3.
        const int row = std::min(int(position), lbRein->Count() - 1);
        {
            const QSignalBlocker quiet(lbRein);
            lbRein->setCurrentRow(row);
        }
        ShowReinforcement(lbRein->Record(row));
    });
    connect(&m_document, &TScenarioDocument::RecordChanged, this, [this](TRecordKind kind, qsizetype position) {
        if (kind != TRecordKind::Reinforcement)
            return;
        auto *reinforcement = m_document.Reinforcements[position];
        lbRein->RecordChanged(int(position));
        // Undone or redone: the fields show what the reinforcement holds now.
        if (!m_applying && reinforcement == m_shown)
            ShowReinforcement(m_shown);
    });
    // A reinforcement's text names its nation: when nations are renamed, deleted or back, the
    // list shows its texts again.
    auto named = [this] { m_nationsRenamed = true; };
    connect(&m_document, &TScenarioDocument::NationAdded, this, named);
    connect(&m_document, &TScenarioDocument::NationRemoved, this, named);
    connect(&m_document, &TScenarioDocument::NationRenamed, this, named);
    connect(&m_document, &TScenarioDocument::NationsChanged, this, [this] {
        // The exchange clears the flag, so the texts are asked for once however many nations
        // changed before this signal. A NationsChanged without such a change leaves the list
        // alone.
        if (std::exchange(m_nationsRenamed, false))
            lbRein->UpdateTexts();
    });
}

void TReinforcementsPage::ShowList(int selectRow)
{
    // A reinforcement taken out of the list (a deletion, an undone add) is shown no more.
    if (m_shown && m_document.Reinforcements.IndexOf(m_shown) < 0)
        ForgetRemoved();
    // This sets the list alone; the fields are filled by ShowReinforcement, which is not called
    // here.
    lbRein->ShowRecords(RecordsOf(m_document.Reinforcements), selectRow);
}

QSpinBox *TReinforcementsPage::ForceField(int unitType) const
{
    // The class passed to the search is what makes the cast valid. The result is null for a unit
    // type without a field.
    return static_cast<QSpinBox *>(FindComponentByTag(groupForces, unitType + 10, QSpinBox::staticMetaObject));
}

// The order is fixed: nation, zone, impulse, then the force fields by unit type. WriteFields finds
// a field's earlier text by this position, so both must change together.
QStringList TReinforcementsPage::CurrentFields() const
{
    QStringList state = FieldState({edtReinNation, edtReinZone, spinReinImpulse});
    for (int type = 0; type < UnitTypeCount; ++type)
        if (const QSpinBox *field = ForceField(type))
            state << QString::number(field->value());
    return state;
}

// An empty text means that nothing is pending. The fields are compared with their state when
// shown, so a value typed and then put back is no edit.
QString TReinforcementsPage::PendingRecord() const
{
    const int row = m_shown ? lbRein->RowOf(m_shown) : -1;
    if (row < 0 || CurrentFields() == m_shownFields)
        return QString();
    return u"the reinforcement \""_s + lbRein->Text(row) + u'"';
}

bool TReinforcementsPage::ApplyPending()
{
    // The edits belong to the reinforcement shown, not to the one selected: after a click the
    // selection has already moved on.
    return ApplyTo(lbRein->RowOf(m_shown));
}

void TReinforcementsPage::DiscardPending()
{
    // Filling the fields again overwrites what was typed. There must be a reinforcement shown, as
    // it is dereferenced.
    ShowReinforcement(m_shown);
}

void TReinforcementsPage::ForgetShown()
{
    m_shown = nullptr;
    m_shownFields.clear();
}

void TReinforcementsPage::ForgetRemoved()
{
    // With m_shown null, PendingRecord reports nothing, although the fields emptied below differ
    // from what they held.
    ForgetShown();
    // No field keeps the reinforcement that went.
    ClearFields({edtReinNation, edtReinZone, spinReinImpulse});
    for (int type = 0; type < UnitTypeCount; ++type)
        if (QSpinBox *field = ForceField(type))
            ClearFields({field});
}

void TReinforcementsPage::SelectRow(int row)
{
    if (row >= 0 && row < lbRein->Count())
        lbRein->setCurrentRow(row);
}

void TReinforcementsPage::lbReinClick()
{
    // The selection is already the new entry here, while m_shown and the fields are still those of
    // the previous one.
    TReinforcement *reinforcement = lbRein->SelectedRecord();
    if (!reinforcement)
        return;
    if (!ResolvePendingEdits(m_prompts, *this)) {
        // The designer stays with the reinforcement whose fields are shown.
        const QSignalBlocker quiet(lbRein);
        lbRein->setCurrentRow(lbRein->RowOf(m_shown));
        return;
    }
    // Reached when nothing was pending or the pending edits were dealt with; only now may the
    // fields be overwritten.
    ShowReinforcement(reinforcement);
}

void TReinforcementsPage::ShowReinforcement(TReinforcement *reinforcement)
{
    const TNation *nation = reinforcement->Nation();
    edtReinNation->setText(nation ? nation->Name() : QString());
    edtReinZone->setText(reinforcement->ZoneName);
    spinReinImpulse->setValue(reinforcement->Impulse);
    for (int type = 0; type < UnitTypeCount; ++type)
        if (QSpinBox *field = ForceField(type))
            field->setValue(reinforcement->Forces(type));
    m_shown = reinforcement;
    // Taken from the fields and not from the record, so that a value the field had to clamp does
    // not count as an edit.
    m_shownFields = CurrentFields();
}

// Stops at the first problem, names it in a message and puts the focus in that field. WriteFields
// looks the nation up again without testing the result, so it relies on this check.
bool TReinforcementsPage::TestFields()
{
    const QString problem = FieldTextProblem(u"Zone"_s, edtReinZone->text(), RecordSeparators::Reinforcement);
    if (!problem.isEmpty()) {
        m_prompts.ShowMessage(problem);
        edtReinZone->setFocus();
        return false;
    }
    if (!m_document.Engine().NationByName(edtReinNation->text())) {
        m_prompts.ShowMessage(WithQuotedValue(u"The Nation could not be found"_s, edtReinNation->text()));
        edtReinNation->setFocus();
        return false;
    }
    if (!m_document.Engine().ZoneByName(edtReinZone->text())) {
        m_prompts.ShowMessage(WithQuotedValue(u"The Zone could not be found"_s, edtReinZone->text()));
        edtReinZone->setFocus();
        return false;
    }
    return true;
}

// With onlyChanged, force counts the user did not alter keep their stored values; without it the
// record gets exactly what the fields show. Nation, zone and impulse are written in both cases.
void TReinforcementsPage::WriteFields(TReinforcement &reinforcement, bool onlyChanged) const
{
    const TBraskEngine &engine = m_document.Engine();
    TNation *nation = engine.NationByName(edtReinNation->text());
    reinforcement.SetNation(engine.NationShared(engine.IndexOfNation(nation)));
    reinforcement.ZoneName = edtReinZone->text();
    reinforcement.Impulse = spinReinImpulse->value();
    // The force fields follow the nation, zone and impulse in CurrentFields.
    int position = 3;
    for (int type = 0; type < UnitTypeCount; ++type) {
        const QSpinBox *field = ForceField(type);
        // A type without a field keeps its count when only changes are written, and is 0
        // otherwise. The position does not advance, since CurrentFields adds no entry for it: type
        // 7 is at index 9 and type 9 at index 10.
        if (!field) {
            if (!onlyChanged)
                reinforcement.SetForces(type, 0);
            continue;
        }
        // When no fields were remembered, the empty text differs from any number, so the value is
        // written.
        const QString shown = position < m_shownFields.size() ? m_shownFields.at(position) : QString();
        ++position;
        // A stored count of 1500 shows as 1000 and was remembered as "1000"; if the field still
        // says 1000, the 1500 stays. Typing 900 stores 900.
        if (!onlyChanged || QString::number(field->value()) != shown)
            reinforcement.SetForces(type, quint16(field->value()));
    }
}

void TReinforcementsPage::btnSaveReinClick()
{
    // What was typed goes into the new reinforcement alone; the one shown until now keeps its
    // stored values, so nobody is asked about pending edits.
    if (!TestFields())
        return;
    auto reinforcement = std::make_unique<TReinforcement>(&m_document.Engine());
    WriteFields(*reinforcement, false);
    // Holds until the end of the handler, so that RecordAdded just inserts the row and leaves
    // selecting to the code below.
    const QScopedValueRollback applying(m_applying, true);
    TReinforcement *added = m_document.AddReinforcement(std::move(reinforcement));
    // The new reinforcement is the one selected, so that Apply Changes edits it next.
    {
        const QSignalBlocker quiet(lbRein);
        // The row exists by now, because the RecordAdded handler inserted it during the call.
        // Added without a position, the new reinforcement is expected to stand last.
        lbRein->setCurrentRow(lbRein->Count() - 1);
    }
    // The fields already show what was written, so they are remembered as they are instead of
    // being filled again.
    m_shown = added;
    m_shownFields = CurrentFields();
}

void TReinforcementsPage::btnApplyReinClick()
{
    const int row = lbRein->SelectedRow();
    if (row < 0)
        return m_prompts.ShowMessage(u"No reinforcement is selected."_s);
    ApplyTo(row);
}

bool TReinforcementsPage::ApplyTo(int row)
{
    if (!TestFields())
        return false;
    // The row must be valid, as Record does not accept -1; the callers pass the selected row or
    // that of the reinforcement shown.
    TReinforcement *reinforcement = lbRein->Record(row);
    // Only a reinforcement whose fields are shown has counts the fields may not show.
    {
        const QScopedValueRollback applying(m_applying, true);
        // The description is made before the call, so it names the reinforcement as it was. The
        // record is altered only inside the function passed, which leaves the moment of the change
        // to the document.
        m_document.ApplyReinforcement(reinforcement,
                                      u"Apply changes to reinforcement "_s + TScenarioDocument::ReinforcementText(reinforcement),
                                      [&] { WriteFields(*reinforcement, reinforcement == m_shown); });
    }
    if (reinforcement == m_shown)
        m_shownFields = CurrentFields();
    return true;
}

void TReinforcementsPage::btnDeleteReinClick()
{
    const int row = lbRein->SelectedRow();
    if (row < 0)
        return;
    if (!ConfirmDelete(m_prompts.Prompts(), this, u"the reinforcement \""_s + lbRein->Text(row) + u'"'))
        return;
    // Done before the deletion, while the list still holds the record. The RecordRemoved handler
    // then finds nothing shown, and no neighbouring entry is selected.
    if (lbRein->Record(row) == m_shown)
        ForgetRemoved();
    const QScopedValueRollback applying(m_applying, true);
    m_document.DeleteReinforcement(row);
}

void TReinforcementsPage::btnDuplicateReinClick()
{
    const int row = lbRein->SelectedRow();
    if (row < 0)
        return;
    // Pending edits are settled first, so that the copy holds them if they are applied. Staying
    // with them cancels the duplication.
    if (!ResolvePendingEdits(m_prompts, *this))
        return;
    const TReinforcement *original = lbRein->Record(row);
    const QScopedValueRollback applying(m_applying, true);
    // The copy goes right behind its original: duplicating row 2 puts it at row 3 and moves the
    // later ones down.
    TReinforcement *added =
        m_document.AddReinforcement(std::make_unique<TReinforcement>(*original), row + 1,
                                    u"Duplicate reinforcement "_s + TScenarioDocument::ReinforcementText(original));
    {
        const QSignalBlocker quiet(lbRein);
        lbRein->setCurrentRow(lbRein->RowOf(added));
    }
    // Needed because m_applying kept the RecordAdded handler from showing the copy; from here on
    // Apply Changes edits the copy and not the original.
    ShowReinforcement(added);
}
