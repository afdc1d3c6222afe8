/*
 * Drives the random events page of the real editor window through its widgets and checks what
 * reaches the event records, the undo stack and the saved file. A typical path is: select a row,
 * which fills the fields from the record; change the fields; then Apply, which writes them back.
 * Dialogs are replaced by scripted answers held in the fixture, so an answer has to be queued
 * before the click that asks for it, and the messages and questions raised can be read afterwards.
 * Widgets are found by object name, so renaming one in the page breaks the lookup here.
 */
#include "EditorTestSupport.h"
#include "editor/JpegImage.h"
#include "editor/RandomEventsPage.h"
#include "editor/RecordListBox.h"
#include "model/BraskEngine.h"
#include "sprite/widgets/ButtonEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a new instance from gtest, hence its own editor, prompts and freshly loaded
// sample. The accessors look things up through fx on each call instead of caching, so they stay
// right after a reload or an undo has changed the list.
class RandomEventsPageTest : public ::testing::Test
{
protected:
    // The sample has to be loaded before FormShow, so that the page is shown with the four events
    // the tests count on (rows 0 to 3).
    void SetUp() override
    {
        fx.LoadSample();
        page().FormShow();
    }

    TfrmMain &frm() { return fx.Frm(); }
    TRandomEventsPage &page() { return frm().EventsPage(); }
    TRecordListBox<TRandomEvent> &list()
    {
        return *Child<TRecordListBox<TRandomEvent>>(frm().EventsPage(), u"lbRandomEvent"_s);
    }
    void Select(int row) { list().setCurrentRow(row); }
    // Asks the list for the record at that row now. After a deletion the same row gives another
    // event: with row 1 deleted, Event(1) is the former row 2.
    TRandomEvent *Event(int row) { return list().Record(row); }
    // A reference to the fixture's own log, so clearing it lets a test count just the messages of
    // the next step.
    QStringList &Messages() { return fx.Prompts().Messages; }

    TEditorFixture fx;
};

} // namespace

TEST_F(RandomEventsPageTest, LayoutCaptionsAndFirstPage)
{
    // The captions with their mnemonics.
    EXPECT_EQ(Child<QPushButton>(page(), u"btnAddEvent"_s)->text(), u"Add a &Random Event"_s);
    EXPECT_EQ(Child<QPushButton>(page(), u"Button1"_s)->text(), u"&Delete Selected Random Event"_s);
    EXPECT_EQ(Child<QPushButton>(page(), u"btnRenameEvent"_s)->text(), u"Re&name Event"_s);
    EXPECT_EQ(Child<QPushButton>(page(), u"Button2"_s)->text(), u"&Apply Changes to Random Event"_s);
    // Looks at the tab that is open, not at a tab that merely exists: the current index is fed
    // back into tabText.
    EXPECT_EQ(Child<QTabWidget>(page(), u"PageControl3"_s)
                  ->tabText(Child<QTabWidget>(page(), u"PageControl3"_s)->currentIndex()),
              u"Effects"_s);
    // The records store combo box indexes as numbers, so adding, removing or reordering entries
    // changes the meaning of saved events. These checks catch part of that.
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventType"_s)->count(), 7);
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventTrigger"_s)->count(), 4);
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventLocation"_s)->itemText(5),
              u"in all Zones within rectangular region"_s);
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventAffects"_s)->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventClasses"_s)->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventLocation"_s)->currentIndex(), 0);
    EXPECT_EQ(Child<QLabel>(page(), u"imEvent"_s)->size(), QSize(300, 206));
    EXPECT_EQ(list().parentWidget(), &page());
}

TEST_F(RandomEventsPageTest, SelectShowsEveryFieldAndClassesByTheirEntry)
{
    ASSERT_EQ(list().Count(), 4);
    // Classes is a set of bits, not an index: land 1, air 2 and sea 4. Sea is therefore stored as
    // 4 but shown at entry 3. Row 2 holds two classes, 1 + 2 = 3, and is expected at entry 0, "All
    // Classes".
    const int classEntries[] = {1, 2, 0, 3}; // land, air, land and air, sea
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        Select(row);
        const TRandomEvent *e = Event(row);
        // Apart from the classes, the combo boxes show the stored number directly as their index,
        // so no table is needed for them.
        EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventType"_s)->currentIndex(), e->EventType);
        EXPECT_EQ(Child<TButtonEdit>(page(), u"edtEventPicture"_s)->text(), e->PictureFile);
        EXPECT_EQ(Child<QPlainTextEdit>(page(), u"memoEventDesc"_s)->toPlainText(), e->Description);
        EXPECT_EQ(Child<QLineEdit>(page(), u"edtMinDur"_s)->text(), QString::number(e->Duration));
        EXPECT_EQ(Child<QLineEdit>(page(), u"edtValue"_s)->text(), QString::number(e->Value));
        EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventClasses"_s)->currentIndex(), classEntries[row]);
        EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventAffects"_s)->currentIndex(), e->Affects);
        EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventLocation"_s)->currentIndex(), e->Location);
        EXPECT_EQ(Child<QLineEdit>(page(), u"edtTarget1"_s)->text(), e->AffectsTarget);
        EXPECT_EQ(Child<QLineEdit>(page(), u"edtTarget2"_s)->text(), e->LocationTarget);
        EXPECT_EQ(Child<QLineEdit>(page(), u"edtTriggerZone"_s)->text(), e->TriggerName);
        EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventTrigger"_s)->currentIndex(), e->Trigger);
    }
}

TEST_F(RandomEventsPageTest, ClickingAnEventShowsItEvenWhenItWasCurrentOrSelectedAlready)
{
    // The window must be shown, on the right page and active, before the list can take keyboard
    // focus and before its rows have a place to click on.
    frm().show();
    frm().ShowPage(page());
    QApplication::setActiveWindow(&frm());
    // visualRect gives viewport coordinates, which is why the clicks below go to viewport() and
    // not to the list itself.
    const QPoint first = list().visualRect(list().model()->index(0, 0)).center();
    // Taking the keyboard focus makes the first entry current without selecting it.
    list().setFocus(Qt::TabFocusReason);
    // Guards the setup: a row can be current without being selected. As row 0 is already current,
    // the click that follows does not change the current row, and a page listening for that change
    // alone would leave its fields empty.
    ASSERT_EQ(list().SelectedRow(), -1);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(list().SelectedRow(), 0);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtTarget1"_s)->text(), Event(0)->AffectsTarget);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtValue"_s)->text(), QString::number(Event(0)->Value));

    // A click on the selected entry shows it again: edits not applied are undone, once the
    // designer says so.
    Child<QLineEdit>(page(), u"edtTarget1"_s)->setText(u"Edited"_s);
    fx.Prompts().ApplyAnswers = {TEditorPrompts::TApplyAnswer::Discard};
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, first);
    // The question names the event by its title, so the designer can tell whose edits are about to
    // be dropped.
    EXPECT_EQ(fx.Prompts().ApplyQuestions, QStringList{u"the random event \"Event 1\""_s});
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtTarget1"_s)->text(), Event(0)->AffectsTarget);
}

TEST_F(RandomEventsPageTest, AddAsksForATitleAndShowsTheNewEvent)
{
    // One answer is used per click, in this order: nullopt is a cancelled dialog, the empty string
    // is OK with nothing typed, and the last is a real title.
    fx.Prompts().InputAnswers = {std::nullopt, u""_s, u"Monsoon"_s};
    page().btnAddEventClick();
    page().btnAddEventClick();
    EXPECT_EQ(list().Count(), 4) << "cancelled or empty adds nothing";

    // Without this the fields might show the defaults checked below simply because nothing had
    // filled them. Row 2 leaves other values there that the new event has to replace.
    Select(2); // fields of another event first
    page().btnAddEventClick();
    ASSERT_EQ(list().Count(), 5);
    // The new event goes to the end and is selected: the four old ones keep rows 0 to 3.
    EXPECT_EQ(list().SelectedRow(), 4);
    EXPECT_EQ(list().Text(4), u"Monsoon"_s);
    EXPECT_EQ(Event(4)->Title, u"Monsoon"_s);
    EXPECT_EQ(Event(4)->Engine, &frm().Document().Engine());
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventType"_s)->currentText(), u"Destroy % of Forces"_s);
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventClasses"_s)->currentText(), u"All Classes"_s);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtMinDur"_s)->text(), u"0"_s);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtValue"_s)->text(), u"0"_s);
    // The list edits the document's own collection of events. An event added to the engine as well
    // would be held in two places.
    EXPECT_EQ(frm().Document().Engine().RandomEvents.Count(), 0) << "the page does not add to the engine";
}

TEST_F(RandomEventsPageTest, ApplyWritesEveryFieldInTheMapping)
{
    Select(0);
    Child<QComboBox>(page(), u"cmbEventType"_s)->setCurrentIndex(5);
    Child<TButtonEdit>(page(), u"edtEventPicture"_s)->setText(u"event2.bmp"_s);
    // Line breaks are dropped on Apply and nothing is put in their place, so "Rain\nfalls\non the
    // plain" is stored as "Rainfallson the plain". The text has to fit on one line.
    Child<QPlainTextEdit>(page(), u"memoEventDesc"_s)->setPlainText(u"Rain\nfalls\non the plain"_s);
    Child<QLineEdit>(page(), u"edtMinDur"_s)->setText(u"3"_s);
    Child<QLineEdit>(page(), u"edtValue"_s)->setText(u"-40"_s);
    Child<QComboBox>(page(), u"cmbEventAffects"_s)->setCurrentIndex(2);
    Child<QComboBox>(page(), u"cmbEventClasses"_s)->setCurrentIndex(0);
    Child<QComboBox>(page(), u"cmbEventLocation"_s)->setCurrentIndex(4);
    Child<QLineEdit>(page(), u"edtTarget1"_s)->setText(u"Southern League"_s);
    Child<QLineEdit>(page(), u"edtTarget2"_s)->setText(u"Northern Pact"_s);
    Child<QLineEdit>(page(), u"edtTriggerZone"_s)->setText(u"Raath"_s);
    Child<QComboBox>(page(), u"cmbEventTrigger"_s)->setCurrentIndex(3);
    page().Button2Click();

    const TRandomEvent *e = Event(0);
    EXPECT_EQ(e->EventType, 5);
    EXPECT_EQ(e->PictureFile, u"event2.bmp"_s);
    EXPECT_EQ(e->Description, u"Rainfallson the plain"_s);
    EXPECT_EQ(e->Duration, 3);
    EXPECT_EQ(e->Value, -40);
    EXPECT_EQ(e->Affects, 2);
    // Entry 0 stands for the full set, 1 + 2 + 4 = 7.
    EXPECT_EQ(e->Classes, 7) << "All Classes stores every class";
    EXPECT_EQ(e->Location, 4);
    EXPECT_EQ(e->AffectsTarget, u"Southern League"_s);
    EXPECT_EQ(e->LocationTarget, u"Northern Pact"_s);
    EXPECT_EQ(e->TriggerName, u"Raath"_s);
    EXPECT_EQ(e->Trigger, 3);
    EXPECT_EQ(e->Title, u"Event 1"_s) << "the title changes only by Rename";

    // Going to another event and back makes the page fill its fields from the record again;
    // otherwise the check would read the text typed above, line breaks included.
    Select(1);
    Select(0);
    EXPECT_EQ(Child<QPlainTextEdit>(page(), u"memoEventDesc"_s)->toPlainText(), u"Rainfallson the plain"_s)
        << "shown as one line";

    const struct {
        int entry;
        TUnitClasses stored;
    } classes[] = {{1, 1}, {2, 2}, {3, 4}, {-1, 4}}; // no selection leaves the set unchanged
    for (const auto &c : classes) {
        Child<QComboBox>(page(), u"cmbEventClasses"_s)->setCurrentIndex(c.entry);
        page().Button2Click();
        EXPECT_EQ(Event(0)->Classes, c.stored) << c.entry;
    }
    // Without a selection the index is -1, which is 255 when held in an unsigned byte. The classes
    // above differ: there, no selection keeps the old value.
    Child<QComboBox>(page(), u"cmbEventType"_s)->setCurrentIndex(-1);
    page().Button2Click();
    EXPECT_EQ(Event(0)->EventType, 255) << "a drop-down list without selection stores 255";
}

// Apply writes field by field and stops at the first text that is not a number, keeping what it
// wrote before. The type and description come before the duration, then the value, then the
// target. With "x1" the duration and all after it stay as they were; with "9" and "seven" the
// duration becomes 9 and the value stays.
TEST_F(RandomEventsPageTest, ApplyStopsAtANumberThatIsNotOne)
{
    const struct {
        const char16_t *duration;
        const char16_t *value;
        // 0 means that the duration is expected to be unchanged, not that it becomes 0.
        qint32 durationAfter;
    } cases[] = {{u"x1", u"7", 0}, {u"9", u"seven", 9}};
    for (const auto &c : cases) {
        Select(2);
        // A copy, not a pointer, so that the old values are still there to compare with after
        // Apply has changed the event.
        const TRandomEvent before = *Event(2);
        Messages().clear();
        Child<QComboBox>(page(), u"cmbEventType"_s)->setCurrentIndex(6);
        Child<QPlainTextEdit>(page(), u"memoEventDesc"_s)->setPlainText(u"New text"_s);
        Child<QLineEdit>(page(), u"edtMinDur"_s)->setText(QString::fromUtf16(c.duration));
        Child<QLineEdit>(page(), u"edtValue"_s)->setText(QString::fromUtf16(c.value));
        // Another alliance: a name that names nothing would be refused before anything is written.
        Child<QLineEdit>(page(), u"edtTarget1"_s)->setText(u"Southern League"_s);
        Child<QPushButton>(page(), u"Button2"_s)->click();
        EXPECT_EQ(Messages().size(), 1) << "the conversion error is shown";
        const TRandomEvent *e = Event(2);
        EXPECT_EQ(e->EventType, 6);
        EXPECT_EQ(e->Description, u"New text"_s);
        EXPECT_EQ(e->Duration, c.durationAfter == 0 ? before.Duration : c.durationAfter);
        EXPECT_EQ(e->Value, before.Value);
        // The target would have been accepted, so finding the old one shows that Apply stopped
        // before reaching it.
        EXPECT_EQ(e->AffectsTarget, before.AffectsTarget);
    }
}

TEST_F(RandomEventsPageTest, CommandsWithoutASelectionDoNothing)
{
    // Current row and selection are separate states of the list, so both are cleared.
    list().setCurrentRow(-1);
    list().clearSelection();
    // Not a number on purpose: Apply has to notice the missing selection before it converts any
    // text, or a conversion error would show up in the messages.
    Child<QLineEdit>(page(), u"edtMinDur"_s)->setText(u"not checked"_s);
    Child<QPushButton>(page(), u"Button2"_s)->click();
    Child<QPushButton>(page(), u"Button1"_s)->click();
    Child<QPushButton>(page(), u"btnRenameEvent"_s)->click(); // no question is scripted
    EXPECT_EQ(list().Count(), 4);
    // Three clicks but one message, and the list still has its four events.
    EXPECT_EQ(Messages(), QStringList{u"No random event is selected."_s});
}

// Rename treats an empty answer differently from Add: Add creates nothing, while Rename takes the
// empty string as the new title. Only nullopt, the cancelled dialog, leaves the title alone.
TEST_F(RandomEventsPageTest, RenameAcceptsAnEmptyTitleAndCancelKeepsIt)
{
    Select(1);
    fx.Prompts().InputAnswers = {std::nullopt, u""_s};
    page().btnRenameEventClick();
    EXPECT_EQ(Event(1)->Title, u"Event 2"_s);
    page().btnRenameEventClick();
    EXPECT_EQ(Event(1)->Title, QString());
    EXPECT_EQ(list().Text(1), QString());
}

TEST_F(RandomEventsPageTest, DeletedEventsAreGoneFromTheSavedFile)
{
    Select(1);
    // One confirmation for each of the two deletions in this test.
    fx.Prompts().ConfirmAnswers = {true, true};
    page().Button1Click();
    EXPECT_EQ(list().Count(), 3);
    // A deletion leaves no row selected, so the next one needs a Select first or it would do
    // nothing.
    EXPECT_EQ(list().SelectedRow(), -1);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtTarget1"_s)->text(), QString()) << "no field keeps the deleted event";
    Select(0);
    // Events 1, 3 and 4 are left at this point, so row 0 is "Event 1" and what remains is "Event
    // 3" and "Event 4".
    page().Button1Click(); // twice, so an event released twice would show under the sanitizer

    fx.Prompts().SaveAsAnswers.push_back(fx.Path(u"Events.brkscen"_s));
    frm().mniSaveAsClick();
    // Loading the file just written replaces the list, so the checks below read what was saved and
    // not what was still in memory.
    fx.Prompts().OpenAnswers.push_back(fx.Path(u"Events.brkscen"_s));
    Child<QAction>(frm(), u"mniLoad"_s)->trigger();
    ASSERT_EQ(list().Count(), 2);
    EXPECT_EQ(Event(0)->Title, u"Event 3"_s);
    EXPECT_EQ(Event(1)->Title, u"Event 4"_s);
}

TEST_F(RandomEventsPageTest, PicturesOpenOnlyAsBareNamesInTheCurrentFolder)
{
    Select(0); // event1.bmp, 64 x 40
    EXPECT_EQ(page().EventPicture().size(), QSize(64, 40));
    // Kept as the reference for "the previous picture": row 1 has to go on showing this one
    // whenever its own name is refused.
    const QImage first = page().EventPicture();

    // A missing file, a folder part, or ".." leaves the previous picture on show, even
    // when the named file exists.
    ASSERT_TRUE(QDir(fx.Folder()).mkdir(u"sub"_s));
    ASSERT_TRUE(QFile::copy(fx.Path(u"event2.bmp"_s), fx.Path(u"sub/event2.bmp"_s)));
    for (const QString &name : {u"missing.bmp"_s, u"sub/event2.bmp"_s, u"../event2.bmp"_s, fx.Path(u"event2.bmp"_s)}) {
        // Set on the record directly, so no check made by Apply or by the file dialog comes
        // between; the rule tested is the one used when an event is shown.
        Event(1)->PictureFile = name;
        Select(1);
        EXPECT_EQ(Child<TButtonEdit>(page(), u"edtEventPicture"_s)->text(), name);
        EXPECT_EQ(page().EventPicture(), first) << name.toStdString();
        // Back to row 0, so that the next pass really changes the row and starts with the first
        // picture on show again.
        Select(0);
    }
    // A picture that cannot be used is passed over without a message, since merely browsing the
    // list would raise one each time.
    EXPECT_TRUE(Messages().isEmpty());
}

// An event whose picture cannot be decoded is shown in full, with the error in the picture's
// place, so that Apply keeps the event's own values.
TEST_F(RandomEventsPageTest, PictureThatCannotBeDecodedStillShowsTheEventsFields)
{
    QFile bad(fx.Path(u"broken.jpg"_s));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("definitely not a JPEG");
    // Closed before the event is selected, so that the bytes are in the file when the page reads
    // it.
    bad.close();
    Select(0);
    Event(1)->PictureFile = u"broken.jpg"_s;
    // The encoded record covers the event as the file would hold it, so one comparison after Apply
    // stands for a check of each field.
    const QString before = Event(1)->Encode();
    Select(1);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(Child<QLabel>(page(), u"imEvent"_s)->text().startsWith(u"broken.jpg"_s))
        << Child<QLabel>(page(), u"imEvent"_s)->text().toStdString();
    EXPECT_EQ(Child<QPlainTextEdit>(page(), u"memoEventDesc"_s)->toPlainText(), Event(1)->Description);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtTarget1"_s)->text(), Event(1)->AffectsTarget);
    // Nothing was edited, so Apply must leave the record as it was. Had the bad picture cut the
    // filling short, the fields would still hold values of event 0 and this click would write them
    // into event 1.
    Child<QPushButton>(page(), u"Button2"_s)->click();
    EXPECT_EQ(Event(1)->Encode(), before);
}

// A new event shows "All Classes" and is saved with all three classes.
TEST_F(RandomEventsPageTest, ANewEventIsSavedWithTheClassesItShows)
{
    fx.Prompts().InputAnswers = {u"Monsoon"_s};
    Child<QPushButton>(page(), u"btnAddEvent"_s)->click();
    EXPECT_EQ(Child<QComboBox>(page(), u"cmbEventClasses"_s)->currentText(), u"All Classes"_s);
    // Checked before saving as well: the record itself has to hold 7 from the start, without an
    // Apply that would copy the combo box into it.
    EXPECT_EQ(Event(4)->Classes, 7);
    Child<QAction>(frm(), u"mniSave"_s)->trigger();
    EXPECT_EQ(Messages(), QStringList({u"Scenario Aurelia1940.brkscen saved"_s}));
    Messages().clear();
    // Reads the sample file that Save has just overwritten, which is why five events are expected
    // now.
    fx.LoadSample();
    ASSERT_EQ(list().Count(), 5);
    EXPECT_EQ(Event(4)->Classes, 7);
}

// Texts an event cannot hold are refused by Add, Rename and Apply with a message naming the
// field and quoting the value; the event is not changed.
TEST_F(RandomEventsPageTest, TypedTextsAreCheckedWhereTheyAreTyped)
{
    Select(0);
    const QString before = Event(0)->Encode();
    // Each field is paired with the start of its message: the field's label, then the refused
    // value in quotes.
    const std::pair<QLineEdit *, QString> fields[] = {
        {Child<QLineEdit>(page(), u"edtTarget1"_s), u"Target \"Kes~tria\""_s},
        {Child<QLineEdit>(page(), u"edtTarget2"_s), u"Location target \"Kes~tria\""_s},
        {Child<QLineEdit>(page(), u"edtTriggerZone"_s), u"Trigger Name \"Kes~tria\""_s},
        {Child<TButtonEdit>(page(), u"edtEventPicture"_s), u"Picture \"Kes~tria\""_s},
    };
    for (const auto &[field, message] : fields) {
        // The good text is put back after each pass, so just one field is wrong at a time and the
        // message can be tied to it.
        const QString kept = field->text();
        field->setText(u"Kes~tria"_s);
        Messages().clear();
        Child<QPushButton>(page(), u"Button2"_s)->click();
        ASSERT_EQ(Messages().size(), 1);
        EXPECT_TRUE(Messages()[0].startsWith(message)) << Messages()[0].toStdString();
        field->setText(kept);
    }
    Child<QPlainTextEdit>(page(), u"memoEventDesc"_s)->setPlainText(u"Rain \u2603"_s);
    Messages().clear();
    Child<QPushButton>(page(), u"Button2"_s)->click();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(u"Description \"Rain \u2603\""_s)) << Messages()[0].toStdString();
    // Five refused applies have left no trace. Texts are checked before anything is written,
    // unlike a bad number, which stops Apply halfway.
    EXPECT_EQ(Event(0)->Encode(), before);

    // Add takes the first title and Rename the second; both are refused, so the count stays at
    // four and row 0 keeps its title.
    fx.Prompts().InputAnswers = {u"Storm~1"_s, u"Storm~2"_s};
    Messages().clear();
    Child<QPushButton>(page(), u"btnAddEvent"_s)->click();
    Child<QPushButton>(page(), u"btnRenameEvent"_s)->click();
    EXPECT_EQ(Messages().size(), 2);
    EXPECT_EQ(list().Count(), 4);
    EXPECT_EQ(Event(0)->Title, u"Event 1"_s);
}

// A Duration typed and not applied is asked about when the window closes (Ctrl+Q): Cancel
// keeps the window open, Apply stores it and then the scenario is saved.
TEST_F(RandomEventsPageTest, ExitAsksAboutADurationNotApplied)
{
    frm().show();
    Select(1);
    Child<QLineEdit>(page(), u"edtMinDur"_s)->setText(u"9"_s);
    // Typing is enough to make the scenario count as modified, before any Apply. Otherwise closing
    // the window could drop the 9 unasked.
    ASSERT_TRUE(frm().IsModified());
    fx.Prompts().ApplyAnswers = {TEditorPrompts::TApplyAnswer::Cancel};
    Child<QAction>(frm(), u"mniExit"_s)->trigger();
    EXPECT_TRUE(frm().isVisible());
    fx.Prompts().ApplyAnswers = {TEditorPrompts::TApplyAnswer::Apply};
    // The second attempt raises two questions in turn: first about the field, then, as the applied
    // value has changed the scenario, about saving it.
    fx.Prompts().SaveAnswers = {TEditorPrompts::TSaveAnswer::Save};
    Child<QAction>(frm(), u"mniExit"_s)->trigger();
    EXPECT_FALSE(frm().isVisible());
    // The same question twice: Cancel kept the edit pending, so the second exit has to ask again.
    EXPECT_EQ(fx.Prompts().ApplyQuestions, QStringList(2, u"the random event \"Event 2\""_s));
    EXPECT_EQ(Messages(), QStringList({u"Scenario Aurelia1940.brkscen saved"_s}));
    Messages().clear();
    fx.LoadSample();
    EXPECT_EQ(Event(1)->Duration, 9);
}

TEST_F(RandomEventsPageTest, ChoosingAPictureAppliesTheFolderRule)
{
    Select(0);
    QDir(fx.Folder()).mkdir(u"sub"_s);
    // Used in order by the four openings below: an empty string for a cancelled dialog, a file in
    // a subfolder, the right folder written in capitals, and a plain good path.
    fx.Prompts().OpenAnswers = {QString(), fx.Path(u"sub/event3.bmp"_s), fx.Folder().toUpper() + u"/event3.bmp"_s,
                                fx.Path(u"event4.bmp"_s)};
    page().edtEventPictureButtonClick(); // cancelled
    page().edtEventPictureButtonClick(); // a subfolder
    EXPECT_EQ(Child<TButtonEdit>(page(), u"edtEventPicture"_s)->text(), u"event1.bmp"_s);
    EXPECT_EQ(Messages(), QStringList{u"Event Picture Files must be in the same path as the Scenario Editor!"_s});

    Messages().clear();
    page().edtEventPictureButtonClick(); // the editor's folder in capitals passes
    // Just the bare name goes into the field, so the capitals of the chosen path are not carried
    // over.
    EXPECT_EQ(Child<TButtonEdit>(page(), u"edtEventPicture"_s)->text(), u"event3.bmp"_s);
    // Goes through the button inside the edit field instead of calling the handler, which checks
    // that the two are connected.
    Child<TButtonEdit>(page(), u"edtEventPicture"_s)->Button()->Click();
    EXPECT_EQ(Child<TButtonEdit>(page(), u"edtEventPicture"_s)->text(), u"event4.bmp"_s);
    EXPECT_FALSE(page().EventPicture().isNull());
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Event(0)->PictureFile, u"event1.bmp"_s) << "the event changes only on Apply";
}

TEST_F(RandomEventsPageTest, ThePictureFollowsTheNameAsItIsTypedAndTheDialogOffersAllPicturesFirst)
{
    Select(0);
    auto *name = Child<TButtonEdit>(page(), u"edtEventPicture"_s);
    ASSERT_FALSE(page().EventPicture().isNull());
    const QImage first = page().EventPicture();
    // With the old name selected, the first key replaces it; otherwise the new name would be added
    // to the old one.
    name->selectAll();
    QTest::keyClicks(name, u"event2.bmp"_s);
    EXPECT_FALSE(page().EventPicture().isNull());
    EXPECT_NE(page().EventPicture(), first) << "the picture of the name typed";
    EXPECT_EQ(page().EventPicture(), LoadPictureFile(u"event2.bmp"_s));
    QTest::keyClicks(name, u"x"_s); // "event2.bmpx": no such file
    // Typing differs from selecting here: an event whose file is missing leaves the previous
    // picture on show, but a typed name without a file clears it, so the designer sees that the
    // name is wrong.
    EXPECT_TRUE(page().EventPicture().isNull());
    EXPECT_TRUE(Child<QLabel>(page(), u"imEvent"_s)->pixmap().isNull());

    fx.Prompts().OpenDialogs.clear();
    // A cancelled dialog is enough, as the test looks only at how it was opened.
    fx.Prompts().OpenAnswers = {QString()};
    page().edtEventPictureButtonClick();
    ASSERT_EQ(fx.Prompts().OpenDialogs.size(), 1);
    // Qt separates filters with ";;" and starts with the first one, so the entry that covers all
    // picture types has to lead.
    EXPECT_EQ(fx.Prompts().OpenDialogs.first().Filter.split(u";;"_s),
              QStringList({u"Pictures (*.jpg *.jpeg *.bmp)"_s, u"JPEG Image File (*.jpg)"_s,
                           u"JPEG Image File (*.jpeg)"_s, u"Bitmaps (*.bmp)"_s}));
}

TEST_F(RandomEventsPageTest, AnUndoThatLeavesNoEventEmptiesTheFields)
{
    // One confirmation for each of the four sample events; each pass of the loop uses one.
    fx.Prompts().ConfirmAnswers = {true, true, true, true};
    while (list().Count() > 0) {
        Select(0);
        page().Button1Click();
    }
    fx.Prompts().InputAnswers = {u"Flood"_s};
    page().btnAddEventClick();
    Child<QLineEdit>(page(), u"edtTarget1"_s)->setText(u"Kestria"_s);
    Child<QPlainTextEdit>(page(), u"memoEventDesc"_s)->setPlainText(u"Rivers rise."_s);
    page().Button2Click();
    ASSERT_EQ(list().Count(), 1);
    // The apply, then the add: nothing is left to show.
    frm().Document().UndoStack()->undo();
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtTarget1"_s)->text(), QString());
    // The four deletions stay on the stack below, so taking back the add leaves an empty list
    // rather than the sample's events.
    frm().Document().UndoStack()->undo();
    EXPECT_EQ(list().Count(), 0);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtTarget1"_s)->text(), QString());
    EXPECT_EQ(Child<QPlainTextEdit>(page(), u"memoEventDesc"_s)->toPlainText(), QString());
    // Empty and not "0": a zero would look like the duration of an event, and there is none.
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtMinDur"_s)->text(), QString());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u"; "_s).toStdString();
}
