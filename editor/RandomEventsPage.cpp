/*
 * Edits the random events of the open scenario: a list of titles on the left, the fields of one
 * event on the right. Selecting an entry settles unapplied edits through LeaveShownEvent, then
 * fills the fields through ShowEvent; ApplyTo checks the fields and writes them back through the
 * document. m_shown and m_shownFields hold the event in the fields and the field state it was
 * shown with, so a difference means a pending edit. The document's signals keep the list in step,
 * and m_applying tells their handlers that a command of the page is running and selects for
 * itself.
 */
#include "editor/RandomEventsPage.h"

#include "editor/EditorFolder.h"
#include "editor/JpegImage.h"
#include "editor/ListClick.h"
#include "editor/NamePicker.h"
#include "editor/RecordKeys.h"
#include "editor/RecordListBox.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "model/text/AnsiText.h"
#include "model/text/Errors.h"
#include "model/text/FieldText.h"
#include "model/ScenarioRecords.h"
#include "model/text/StringUtils.h"
#include "sprite/widgets/ButtonEdit.h"

#include <QAbstractItemView>
#include <algorithm>
#include <utility>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QComboBox *DropDown(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    // Adding entries to an empty box selects the first one; this takes the selection away again,
    // so that an untouched list reads as no choice.
    combo->setCurrentIndex(-1);
    return combo;
}

QLineEdit *Edit(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

// A drop-down list's position as stored in an event: 255 without a selection.
quint8 Position(const QComboBox *combo)
{
    // The stored 255 lies beyond the end of each list, so ShowEvent, which passes it to
    // setCurrentIndex, gets an empty box back: -1 is stored as 255 and shown as -1 again.
    return quint8(combo->currentIndex() < 0 ? 255 : combo->currentIndex());
}

// The classes entry an event shows, and the classes an entry stores.
int ClassesEntry(TUnitClasses classes)
{
    // The inverse of EntryClasses for the values 7, 1, 2 and 4. Any other value shows as "All
    // Classes": 3, for example, gives entry 0, and applying the fields then stores 7.
    switch (classes) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}
// Indexed by the entry of cmbEventClasses, so the order must match its texts: entry 3, "Sea
// Units", stores 4. The value 7 is the three single classes together, 1 + 2 + 4.
constexpr TUnitClasses EntryClasses[] = {7, 1, 2, 4};

// What the targets name by the entries of "This Event Affects:", "at this Location:" and
// "Trigger when:"; none where the entry needs no name (a region is free text).
TNameKinds AffectsKinds(int entry)
{
    switch (entry) {
    case 1:
        return TNameKind::Nation;
    case 2:
        return TNameKind::Alliance;
    default:
        return {};
    }
}

TNameKinds LocationKinds(int entry)
{
    // Entries 2 and 3 differ in current and original ownership, but both name a nation. Entry 5,
    // the rectangular region, falls to the default, so its text is not checked as a name.
    switch (entry) {
    case 1:
        return TNameKind::Zone;
    case 2:
    case 3:
        return TNameKind::Nation;
    case 4:
        return TNameKind::Alliance;
    default:
        return {};
    }
}

TNameKinds TriggerKinds(int entry)
{
    // A coup, a conquest or a liberation may name a nation, an alliance or a zone. Entry 0,
    // "Random Event", and -1, no selection, need no name.
    return entry >= 1 && entry <= 3 ? TNameKind::Nation | TNameKind::Alliance | TNameKind::Zone : TNameKinds();
}

} // namespace

TRandomEventsPage::TRandomEventsPage(TScenarioDocument &document, TPromptService &prompts, QWidget *parent)
    : QWidget(parent), m_document(document), m_prompts(prompts)
{
    setObjectName(u"pageEvents"_s);
    auto *layout = new QHBoxLayout(this);

    // Left: the list and its commands.
    auto *left = new QVBoxLayout;
    // The list shows whatever this function returns for a record, so a new title appears once the
    // row is refreshed by RecordChanged.
    lbRandomEvent = new TRecordListBox<TRandomEvent>([](const TRandomEvent *event) { return event->Title; }, this);
    lbRandomEvent->setObjectName(u"lbRandomEvent"_s);
    left->addWidget(lbRandomEvent, 1);
    btnAddEvent = new QPushButton(u"Add a &Random Event"_s, this);
    btnAddEvent->setObjectName(u"btnAddEvent"_s);
    Button1 = new QPushButton(u"&Delete Selected Random Event"_s, this);
    Button1->setObjectName(u"Button1"_s);
    btnRenameEvent = new QPushButton(u"Re&name Event"_s, this);
    btnRenameEvent->setObjectName(u"btnRenameEvent"_s);
    btnDuplicateEvent = new QPushButton(u"D&uplicate Selected Random Event"_s, this);
    btnDuplicateEvent->setObjectName(u"btnDuplicateEvent"_s);
    left->addWidget(btnAddEvent);
    left->addWidget(Button1);
    left->addWidget(btnRenameEvent);
    left->addWidget(btnDuplicateEvent);
    layout->addLayout(left, 1);

    // Right: type, trigger, the three pages and the apply command.
    auto *right = new QVBoxLayout;
    auto *typeGroup = new QGroupBox(u"Event Type"_s, this);
    auto *typeLayout = new QVBoxLayout(typeGroup);
    // The position of an entry is the value stored in the event: "Modify Amount of Resources" is
    // stored as 5. Reordering the texts, or inserting one before the end, would change the meaning
    // of stored events. The same holds for the trigger, "This Event Affects:" and location lists.
    cmbEventType = DropDown(typeGroup, u"cmbEventType"_s,
                            {u"Destroy % of Forces"_s, u"Modify Organization Levels"_s,
                             u"Modify Combat Effectiveness"_s, u"Modify Bombing Effectiveness"_s,
                             u"Modify Bombardment Effectiveness"_s, u"Modify Amount of Resources"_s,
                             u"Modify Cost of Units Built"_s});
    typeLayout->addWidget(cmbEventType);
    right->addWidget(typeGroup);

    auto *trigger = new QFormLayout;
    cmbEventTrigger = DropDown(this, u"cmbEventTrigger"_s,
                               {u"Random Event"_s, u"Coup occurs at Target"_s, u"Target is conquered"_s,
                                u"Target is liberated"_s});
    edtTriggerZone = Edit(this, u"edtTriggerZone"_s);
    trigger->addRow(u"Trigger when:"_s, cmbEventTrigger);
    trigger->addRow(u"Trigger Name:"_s, edtTriggerZone);
    right->addLayout(trigger);

    PageControl3 = new QTabWidget(this);
    PageControl3->setObjectName(u"PageControl3"_s);

    auto *picturePage = new QWidget;
    auto *pictureLayout = new QVBoxLayout(picturePage);
    edtEventPicture = new TButtonEdit(picturePage);
    edtEventPicture->setObjectName(u"edtEventPicture"_s);
    edtEventPicture->SetGlyph(TButtonEdit::EllipsisGlyph());
    imEvent = new QLabel(picturePage);
    imEvent->setObjectName(u"imEvent"_s);
    imEvent->setFixedSize(300, 206);
    imEvent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label also shows the error text of a picture that cannot be decoded, which has to wrap
    // within the fixed width.
    imEvent->setWordWrap(true);
    pictureLayout->addWidget(edtEventPicture);
    pictureLayout->addWidget(imEvent);
    pictureLayout->addStretch();

    auto *descriptionPage = new QWidget;
    auto *descriptionLayout = new QVBoxLayout(descriptionPage);
    auto *descriptionGroup = new QGroupBox(u"General Description"_s, descriptionPage);
    auto *descriptionGroupLayout = new QVBoxLayout(descriptionGroup);
    memoEventDesc = new QPlainTextEdit(descriptionGroup);
    memoEventDesc->setObjectName(u"memoEventDesc"_s);
    descriptionGroupLayout->addWidget(memoEventDesc);
    descriptionLayout->addWidget(descriptionGroup);

    auto *effectsPage = new QWidget;
    auto *effects = new QGridLayout(effectsPage);
    cmbEventAffects = DropDown(effectsPage, u"cmbEventAffects"_s,
                               {u"All Units"_s, u"All Units of Specified Nation"_s,
                                u"All Units of Specified Alliance"_s});
    cmbEventClasses = DropDown(effectsPage, u"cmbEventClasses"_s,
                               {u"All Classes"_s, u"Land Units"_s, u"Air Units"_s, u"Sea Units"_s});
    edtTarget1 = Edit(effectsPage, u"edtTarget1"_s);
    cmbEventLocation = DropDown(effectsPage, u"cmbEventLocation"_s,
                                {u"everywhere"_s, u"in Specific Zone"_s, u"in all Zones owned by Nation"_s,
                                 u"in all Zones originally owned by Nation"_s,
                                 u"in all Zones controlled by Alliance"_s,
                                 u"in all Zones within rectangular region"_s});
    edtTarget2 = Edit(effectsPage, u"edtTarget2"_s);
    edtMinDur = Edit(effectsPage, u"edtMinDur"_s, u"0"_s);
    edtValue = Edit(effectsPage, u"edtValue"_s, u"0"_s);
    effects->addWidget(new QLabel(u"This Event Affects:"_s, effectsPage), 0, 0, 1, 3);
    effects->addWidget(cmbEventAffects, 1, 0);
    effects->addWidget(cmbEventClasses, 1, 1);
    effects->addWidget(edtTarget1, 1, 2);
    effects->addWidget(new QLabel(u"at this Location:"_s, effectsPage), 2, 0, 1, 3);
    effects->addWidget(cmbEventLocation, 3, 0, 1, 2);
    effects->addWidget(edtTarget2, 3, 2);
    auto *numbers = new QFormLayout;
    numbers->addRow(u"Duration:"_s, edtMinDur);
    numbers->addRow(u"Value:"_s, edtValue);
    effects->addLayout(numbers, 4, 0, 1, 3);
    effects->setRowStretch(5, 1);
    // The long entries of the lists may be cut in the closed box, so that the target fields
    // beside them keep room for a name; the open lists show them in full.
    for (QComboBox *combo : {cmbEventAffects, cmbEventClasses, cmbEventLocation}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(combo == cmbEventClasses ? 7 : 10);
        // The open list is as wide as its widest entry, with 24 pixels to spare.
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
    }
    effects->setColumnStretch(0, 3);
    effects->setColumnStretch(1, 2);
    effects->setColumnStretch(2, 3);

    PageControl3->addTab(picturePage, u"Picture"_s);
    PageControl3->addTab(descriptionPage, u"Description"_s);
    PageControl3->addTab(effectsPage, u"Effects"_s);
    PageControl3->setCurrentWidget(effectsPage);
    right->addWidget(PageControl3, 1);

    Button2 = new QPushButton(u"&Apply Changes to Random Event"_s, this);
    Button2->setObjectName(u"Button2"_s);
    right->addWidget(Button2);
    layout->addLayout(right, 2);

    // Makes a slot from a member function: the inner lambda is the command and the outer one hands
    // it to the prompt service on each signal. An error raised in a handler thus ends in a message
    // box and does not escape into Qt's event loop.
    auto run = [this](void (TRandomEventsPage::*handler)()) {
        return [this, handler] { m_prompts.Run([this, handler] { (this->*handler)(); }); };
    };
    connect(btnAddEvent, &QPushButton::clicked, this, run(&TRandomEventsPage::btnAddEventClick));
    connect(Button1, &QPushButton::clicked, this, run(&TRandomEventsPage::Button1Click));
    connect(btnRenameEvent, &QPushButton::clicked, this, run(&TRandomEventsPage::btnRenameEventClick));
    connect(Button2, &QPushButton::clicked, this, run(&TRandomEventsPage::Button2Click));
    connect(btnDuplicateEvent, &QPushButton::clicked, this, run(&TRandomEventsPage::btnDuplicateEventClick));
    DeleteOnDeleteKey(lbRandomEvent, Button1);
    // The description is left out, since Enter starts a new line there.
    ApplyOnEnter({cmbEventType, cmbEventTrigger, edtTriggerZone, edtEventPicture, cmbEventAffects, cmbEventClasses,
                  edtTarget1, cmbEventLocation, edtTarget2, edtMinDur, edtValue},
                 Button2);
    // The pickers must exist before the lists below are connected, because UpdateNameKinds uses
    // all three. They start without kinds.
    pickTarget1 = new TNamePicker(m_document, edtTarget1, {});
    pickTarget1->setObjectName(u"pickTarget1"_s);
    pickTarget2 = new TNamePicker(m_document, edtTarget2, {});
    pickTarget2->setObjectName(u"pickTarget2"_s);
    pickTriggerName = new TNamePicker(m_document, edtTriggerZone, {});
    pickTriggerName->setObjectName(u"pickTriggerName"_s);
    for (QComboBox *choice : {cmbEventAffects, cmbEventLocation, cmbEventTrigger})
        connect(choice, &QComboBox::currentIndexChanged, this, &TRandomEventsPage::UpdateNameKinds);
    // Nothing is selected in the lists yet and no change has been signalled, so the first state is
    // set by hand.
    UpdateNameKinds();
    // The selection, not the current row: an entry can be current without being selected.
    ConnectListClick(lbRandomEvent, this, run(&TRandomEventsPage::lbRandomEventClick));
    connect(edtEventPicture, &TButtonEdit::OnButtonClick, this, run(&TRandomEventsPage::edtEventPictureButtonClick));
    // The preview follows the name as it is typed.
    connect(edtEventPicture, &QLineEdit::textEdited, this, &TRandomEventsPage::ShowPictureNamed);
    // The page and the list both hold pointers to the scenario's events and must let go of them
    // when it closes. The fields keep their contents, but with no event shown they no longer count
    // as a pending edit.
    connect(&m_document, &TScenarioDocument::ScenarioClosing, this, [this] {
        ForgetShown();
        lbRandomEvent->Forget();
    });
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, [this] { ShowList(); });
    // Only an edit of the random events changes the list, entry by entry; the event shown stays shown.
    // An undo or redo selects and shows the event it brings back, or the one standing
    // where it took the shown one away; the page's own edits select for themselves.
    connect(&m_document, &TScenarioDocument::RecordAdded, this, [this](TRecordKind kind, qsizetype position) {
        if (kind != TRecordKind::RandomEvent)
            return;
        auto *event = m_document.RandomEvents[position];
        // The row is inserted even during the page's own commands, since they rely on this handler
        // to bring the list up to date. List rows and positions in RandomEvents have to stay
        // equal.
        lbRandomEvent->InsertRecord(int(position), event);
        if (m_applying)
            return;
        {
            // The selection is set silently, because ShowEvent is called directly below; the click
            // handler would first ask about pending edits.
            const QSignalBlocker quiet(lbRandomEvent);
            lbRandomEvent->setCurrentRow(int(position));
        }
        ShowEvent(event);
    });
    connect(&m_document, &TScenarioDocument::RecordRemoved, this, [this](TRecordKind kind, qsizetype position) {
        if (kind != TRecordKind::RandomEvent)
            return;
        // Asked before the row is removed, while the list still has the removed record at this
        // position.
        const bool wasShown = m_shown && m_shown == lbRandomEvent->Record(int(position));
        // Forgotten before the row goes: should the removal move the selection, no pending edit of
        // the removed event can be found.
        if (wasShown)
            ForgetRemoved();
        lbRandomEvent->RemoveRecord(int(position));
        if (m_applying || !wasShown || lbRandomEvent->Count() == 0)
            return;
        // The entry that moved up into the gap, or the new last one. With five events, removing
        // position 4 leaves a count of 4 and selects row 3; removing position 1 selects row 1.
        const int row = std::min(int(position), lbRandomEvent->Count() - 1);
        {
            const QSignalBlocker quiet(lbRandomEvent);
            lbRandomEvent->setCurrentRow(row);
        }
        ShowEvent(lbRandomEvent->Record(row));
    });
    connect(&m_document, &TScenarioDocument::RecordChanged, this, [this](TRecordKind kind, qsizetype position) {
        if (kind != TRecordKind::RandomEvent)
            return;
        auto *event = m_document.RandomEvents[position];
        lbRandomEvent->RecordChanged(int(position));
        // Undone or redone: the fields show what the event holds now.
        if (!m_applying && event == m_shown)
            ShowEvent(m_shown);
    });
}

void TRandomEventsPage::ShowList(int selectRow)
{
    // An event taken out of the list (a deletion, an undone add) is shown no more.
    if (m_shown && m_document.RandomEvents.IndexOf(m_shown) < 0)
        ForgetRemoved();
    // The rows are built anew from the document's order, and selectRow is passed on to the list.
    lbRandomEvent->ShowRecords(RecordsOf(m_document.RandomEvents), selectRow);
}

TRandomEventsPage::~TRandomEventsPage()
{
    // The children outlive this part of the page while they are destroyed: their signals
    // must not reach the handlers any more.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void TRandomEventsPage::FormShow()
{
    // Entry 0 of the affects and location lists needs no target name, so neither target is checked
    // until another entry is chosen.
    cmbEventAffects->setCurrentIndex(0);
    cmbEventClasses->setCurrentIndex(0);
    cmbEventLocation->setCurrentIndex(0);
}

// Runs on each edit of the name by the designer. Unlike ShowEvent it clears the preview first, so
// a half-typed name does not stand beside the picture of an earlier one.
void TRandomEventsPage::ShowPictureNamed(const QString &fileName)
{
    // A name that is no picture file of the folder shows none; one that cannot be decoded
    // shows its error in its place.
    m_picture = QImage();
    imEvent->clear();
    // A bare name is looked up in the current directory.
    if (!IsBareFileName(fileName) || !QFileInfo(fileName).isFile())
        return;
    try {
        ShowPicture(fileName);
    } catch (const EBraskError &error) {
        m_picture = QImage();
        imEvent->setText(error.Message());
    }
}

// Lets a loading error through to its caller: ShowPictureNamed and ShowEvent put it in the
// preview, while the button's handler leaves it to the prompt service. The old picture stays until
// the new one has been loaded.
void TRandomEventsPage::ShowPicture(const QString &fileName)
{
    m_picture = LoadPictureFile(fileName);
    imEvent->setPixmap(QPixmap::fromImage(m_picture));
}

QStringList TRandomEventsPage::CurrentFields() const
{
    // The state compared to find pending edits. A new field has to be added here, in
    // ForgetRemoved, in ShowEvent and in WriteFields; left out here, its edits would be lost
    // without a question.
    return FieldState({cmbEventType, edtEventPicture, memoEventDesc, edtMinDur, edtValue, cmbEventClasses,
                       cmbEventAffects, cmbEventLocation, edtTarget1, edtTarget2, edtTriggerZone, cmbEventTrigger});
}

QString TRandomEventsPage::PendingRecord() const
{
    // An empty result means that nothing is pending: no event is shown, the list no longer has it,
    // or the fields are as they were. The title is read only after these tests, so m_shown is
    // still a listed event by then.
    if (!m_shown || lbRandomEvent->RowOf(m_shown) < 0 || CurrentFields() == m_shownFields)
        return QString();
    return u"the random event \""_s + m_shown->Title + u'"';
}

bool TRandomEventsPage::ApplyPending()
{
    // The edits belong to the event in the fields. The list may already have another one selected,
    // which is why this does not go by the selection as Button2Click does.
    return ApplyTo(m_shown);
}

void TRandomEventsPage::DiscardPending()
{
    // Filling the fields from the event again overwrites the edits and takes a new snapshot.
    ShowEvent(m_shown);
}

void TRandomEventsPage::ForgetShown()
{
    // Drops only the link to the event and leaves the fields alone; ForgetRemoved empties them as
    // well.
    m_shown = nullptr;
    m_shownFields.clear();
}

void TRandomEventsPage::ForgetRemoved()
{
    ForgetShown();
    // No field keeps the event that went.
    ClearFields({cmbEventType, edtEventPicture, memoEventDesc, edtMinDur, edtValue, cmbEventClasses, cmbEventAffects,
                 cmbEventLocation, edtTarget1, edtTarget2, edtTriggerZone, cmbEventTrigger});
    m_picture = QImage();
    imEvent->clear();
}

bool TRandomEventsPage::LeaveShownEvent()
{
    // A true result means that the caller may show another event. On false it has to stop, since
    // the fields still hold edits of the shown one.
    if (ResolvePendingEdits(m_prompts, *this))
        return true;
    // The designer stays with the event whose fields are shown.
    const QSignalBlocker quiet(lbRandomEvent);
    lbRandomEvent->setCurrentRow(lbRandomEvent->RowOf(m_shown));
    return false;
}

void TRandomEventsPage::btnAddEventClick()
{
    QString title;
    if (!m_prompts.Prompts().InputQuery(this, u"Random Event"_s, u"Event Title:"_s, title))
        title.clear();
    // A cancelled prompt and an empty title end the same way, with no event added.
    if (title.isEmpty())
        return;
    const QString problem = FieldTextProblem(u"Title"_s, title, RecordSeparators::RandomEvent);
    if (!problem.isEmpty())
        return m_prompts.ShowMessage(problem);
    // Pending edits are settled only once the title is accepted, so a cancelled or refused title
    // leaves the fields untouched.
    if (!LeaveShownEvent())
        return;
    auto event = std::make_unique<TRandomEvent>(&m_document.Engine());
    event->Title = title;
    // A new event is saved with the classes it shows: "All Classes".
    event->Classes = 7;
    // Holds until the method returns, by an exception too. RecordAdded then only inserts the row,
    // and the selection and the fields are set below.
    const QScopedValueRollback applying(m_applying, true);
    TRandomEvent *added = m_document.AddRandomEvent(std::move(event));
    {
        const QSignalBlocker quiet(lbRandomEvent);
        // The event was added without a position, and the last row is taken to be its row.
        lbRandomEvent->setCurrentRow(lbRandomEvent->Count() - 1);
    }
    ShowEvent(added);
}

void TRandomEventsPage::SelectRow(int row)
{
    // A row outside the list is ignored: with three events, 0 to 2 are accepted. The list's
    // signals are not blocked here, unlike where the page shows the event itself.
    if (row >= 0 && row < lbRandomEvent->Count())
        lbRandomEvent->setCurrentRow(row);
}

void TRandomEventsPage::lbRandomEventClick()
{
    TRandomEvent *event = lbRandomEvent->SelectedRecord();
    // LeaveShownEvent has already put the selection back when it returns false, so nothing is left
    // to do here.
    if (!event || !LeaveShownEvent())
        return;
    ShowEvent(event);
}

// Fills every field from the event, without asking about edits still in them; callers that must
// keep those go through LeaveShownEvent first. The event must not be null.
void TRandomEventsPage::ShowEvent(TRandomEvent *event)
{
    cmbEventType->setCurrentIndex(event->EventType);
    // Setting the text from code does not emit textEdited, so the preview has to be loaded
    // separately below.
    edtEventPicture->setText(event->PictureFile);
    // Only a bare name in the current folder is opened; a missing file keeps the picture. A
    // picture that cannot be decoded shows its error in its place, and the event's own
    // fields are shown all the same.
    if (IsBareFileName(event->PictureFile) && QFile::exists(event->PictureFile)) {
        try {
            ShowPicture(event->PictureFile);
        } catch (const EBraskError &error) {
            m_picture = QImage();
            imEvent->setText(error.Message());
        }
    }
    memoEventDesc->clear();
    memoEventDesc->appendPlainText(event->Description);
    edtMinDur->setText(QString::number(event->Duration));
    edtValue->setText(QString::number(event->Value));
    // Changing the affects, location and trigger lists also updates the kinds of the name pickers,
    // through UpdateNameKinds.
    cmbEventClasses->setCurrentIndex(ClassesEntry(event->Classes));
    cmbEventAffects->setCurrentIndex(event->Affects);
    cmbEventLocation->setCurrentIndex(event->Location);
    edtTarget1->setText(event->AffectsTarget);
    edtTarget2->setText(event->LocationTarget);
    edtTriggerZone->setText(event->TriggerName);
    cmbEventTrigger->setCurrentIndex(event->Trigger);
    m_shown = event;
    // Taken last and from the fields, not from the event, so that whatever a field makes of a
    // value on showing it does not count as an edit.
    m_shownFields = CurrentFields();
}

void TRandomEventsPage::Button2Click()
{
    // Writes to the selected event, which need not be the one in the fields.
    TRandomEvent *event = lbRandomEvent->SelectedRecord();
    if (!event)
        return m_prompts.ShowMessage(u"No random event is selected."_s);
    ApplyTo(event);
}

// Checks all texts and names before anything is written, so a refused field leaves the event as it
// was. False means that the designer has been told why.
bool TRandomEventsPage::ApplyTo(TRandomEvent *event)
{
    // The description is stored as one line: the breaks are dropped with nothing in their place,
    // so "ab" above "cd" becomes "abcd". The box itself keeps its lines.
    const QString description = memoEventDesc->toPlainText().split(u'\n').join(QString());
    const std::pair<QString, QString> texts[] = {
        {u"Picture"_s, edtEventPicture->text()},   {u"Description"_s, description},
        {u"Target"_s, edtTarget1->text()},         {u"Location target"_s, edtTarget2->text()},
        {u"Trigger Name"_s, edtTriggerZone->text()},
    };
    for (const auto &[field, text] : texts) {
        const QString problem = FieldTextProblem(field, text, RecordSeparators::RandomEvent);
        if (!problem.isEmpty()) {
            m_prompts.ShowMessage(problem);
            return false;
        }
    }
    if (!TestNames())
        return false;
    {
        // Keeps RecordChanged from filling the fields again; the inner block ends the flag as soon
        // as the write is done.
        const QScopedValueRollback applying(m_applying, true);
        m_document.ApplyRandomEvent(event, u"Apply changes to random event "_s + event->Title,
                                    [&] { WriteFields(*event, description); });
    }
    // The new baseline is taken after TestNames, which may have respelled names in the fields. For
    // another event than the shown one the old baseline stays.
    if (event == m_shown)
        m_shownFields = CurrentFields();
    return true;
}

// Runs inside ApplyRandomEvent, so that the document surrounds the change. The description comes
// as a parameter because ApplyTo has already joined its lines.
void TRandomEventsPage::WriteFields(TRandomEvent &target, const QString &description) const
{
    TRandomEvent *event = &target;
    event->EventType = Position(cmbEventType);
    event->PictureFile = edtEventPicture->text();
    event->Description = description;
    event->Duration = StrToInt(edtMinDur->text());
    event->Value = StrToInt(edtValue->text());
    event->Affects = Position(cmbEventAffects);
    // Without a selection there is no entry to look up, and the event keeps its classes; the other
    // lists store 255 in that case.
    if (cmbEventClasses->currentIndex() >= 0)
        event->Classes = EntryClasses[cmbEventClasses->currentIndex()];
    event->Location = Position(cmbEventLocation);
    event->AffectsTarget = edtTarget1->text();
    event->LocationTarget = edtTarget2->text();
    event->TriggerName = edtTriggerZone->text();
    event->Trigger = Position(cmbEventTrigger);
}

void TRandomEventsPage::UpdateNameKinds()
{
    // The pickers get the same kinds that TestNames checks against, so both have to go on using
    // the same three functions.
    pickTarget1->SetKinds(AffectsKinds(cmbEventAffects->currentIndex()));
    pickTarget2->SetKinds(LocationKinds(cmbEventLocation->currentIndex()));
    pickTriggerName->SetKinds(TriggerKinds(cmbEventTrigger->currentIndex()));
}

// Checks the names in one pass and respells them in a second, so an unknown name leaves all three
// fields as typed. The first unknown one is reported and gets the focus.
bool TRandomEventsPage::TestNames()
{
    struct NameField
    {
        const char16_t *Field;
        QLineEdit *Edit;
        TNameKinds Kinds;
    };
    const NameField fields[] = {
        {u"Target", edtTarget1, AffectsKinds(cmbEventAffects->currentIndex())},
        {u"Location target", edtTarget2, LocationKinds(cmbEventLocation->currentIndex())},
        {u"Trigger Name", edtTriggerZone, TriggerKinds(cmbEventTrigger->currentIndex())},
    };
    for (const NameField &f : fields) {
        // No kinds means that the chosen entry needs no name or takes free text, such as a region.
        if (!f.Kinds)
            continue;
        const QString name = ExistingName(m_document, f.Kinds, f.Edit->text());
        // Null marks an unknown name; an empty string that is not null would pass.
        if (name.isNull()) {
            m_prompts.ShowMessage(NameProblem(QString::fromUtf16(f.Field), f.Edit->text(), f.Kinds));
            f.Edit->setFocus();
            return false;
        }
    }
    // Every name is known: each is stored as the scenario spells it.
    for (const NameField &f : fields)
        if (f.Kinds)
            f.Edit->setText(ExistingName(m_document, f.Kinds, f.Edit->text()));
    return true;
}

void TRandomEventsPage::btnDuplicateEventClick()
{
    const int row = lbRandomEvent->SelectedRow();
    if (row < 0 || !LeaveShownEvent())
        return;
    // Read after LeaveShownEvent, so that edits just applied to this event are in the copy as
    // well.
    const TRandomEvent *original = lbRandomEvent->Record(row);
    auto copy = std::make_unique<TRandomEvent>(*original);
    // These two are set afresh; everything else is taken over from the original, the title
    // included.
    copy->Index = 0;
    copy->Occurred = false;
    const QScopedValueRollback applying(m_applying, true);
    // The copy goes directly below its original: a duplicate of row 2 is asked for at position 3.
    TRandomEvent *added =
        m_document.AddRandomEvent(std::move(copy), row + 1, u"Duplicate random event "_s + original->Title);
    {
        const QSignalBlocker quiet(lbRandomEvent);
        lbRandomEvent->setCurrentRow(lbRandomEvent->RowOf(added));
    }
    ShowEvent(added);
}

// Changes the title alone. Pending edits in the fields are neither applied nor lost, since the
// title is not among the fields and m_applying keeps RecordChanged from reloading them.
void TRandomEventsPage::btnRenameEventClick()
{
    const int row = lbRandomEvent->SelectedRow();
    if (row < 0)
        return;
    TRandomEvent *event = lbRandomEvent->Record(row);
    QString title = event->Title;
    if (!m_prompts.Prompts().InputQuery(this, u"Rename Event"_s, u"New Title:"_s, title))
        return;
    const QString problem = FieldTextProblem(u"Title"_s, title, RecordSeparators::RandomEvent);
    if (!problem.isEmpty())
        return m_prompts.ShowMessage(problem);
    const QScopedValueRollback applying(m_applying, true);
    // The command's text is put together before the change runs, so it names the old title.
    m_document.ApplyRandomEvent(event, u"Rename random event "_s + event->Title, [&] { event->Title = title; });
}

void TRandomEventsPage::Button1Click()
{
    const int row = lbRandomEvent->SelectedRow();
    if (row < 0)
        return;
    if (!ConfirmDelete(m_prompts.Prompts(), this, u"the random event \""_s + lbRandomEvent->Text(row) + u'"'))
        return;
    // The fields are emptied before the deletion, and edits pending in them go with the event. If
    // another event is shown, its fields stay.
    if (lbRandomEvent->Record(row) == m_shown)
        ForgetRemoved();
    // RecordRemoved still takes the row out of the list, but does not choose and show a neighbour.
    const QScopedValueRollback applying(m_applying, true);
    m_document.DeleteRandomEvent(row);
}

void TRandomEventsPage::edtEventPictureButtonClick()
{
    TFileDialogSettings settings;
    settings.Filter = u"Pictures (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)"_s;
    settings.FileMustExist = true;
    const QString path = m_prompts.Prompts().OpenFileName(this, settings);
    if (path.isEmpty())
        return;
    // Only the bare name is stored, so a file elsewhere could not be found again by it.
    if (!PassesFolderRule(path)) {
        m_prompts.ShowMessage(u"Event Picture Files must be in the same path as the Scenario Editor!"_s);
        return;
    }
    const QString name = BareFileName(path);
    // The name is in the field before the picture is loaded, so it stays there even if loading
    // fails and the error is shown. The event itself changes only when the fields are applied.
    edtEventPicture->setText(name);
    ShowPicture(name);
}
