/*
 * Checks the nations page's stance grid: what it displays, how typed and pasted values are stored,
 * copying, the alliance filter, and its link to the nation list and the memo. Edits enter through
 * a cell editor, the model, a pasted block or the memo, and are then compared with the engine's
 * stances, the grid's cells and the undo stack. An accepted edit is expected to be one undo step,
 * while a refused one leaves a message and changes neither stances nor stack. SetUp shows the form
 * with the grid's tab in front, because the helper that types into a cell looks for a visible
 * editor.
 */
#include "EditorTestSupport.h"
#include "editor/NationLists.h"
#include "editor/StanceGrid.h"
#include "editor/commands/StanceCommands.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The sample: Valdoria, Ostmark (major) and Pelagia of the Northern Pact, Kestria (major) of the
// Southern League, and Lunesse (minor) of none, whose record holds stances the others' do not.
class StanceGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.LoadSample();
        page().FormShow();
        // The grid is on the third tab. A child widget counts as visible only when its ancestors
        // are, so this tab, the page and the form all have to be shown before Type can find its
        // editor.
        Child<QTabWidget>(page(), u"PageControl2"_s)->setCurrentIndex(2);
        frm().show();
        frm().ShowPage(frm().NationsPage());
    }

    TfrmMain &frm() { return fx.Frm(); }
    TNationsPage &page() { return frm().NationsPage(); }
    TBraskEngine &brk() { return frm().Document().Engine(); }
    QUndoStack &stack() { return *frm().Document().UndoStack(); }
    TNation *Nation(const QString &name) { return brk().NationByName(name); }
    TStanceGrid &grid() { return *Child<TStanceGrid>(page(), u"StanceGrid"_s); }
    TStanceGridModel &model() { return grid().Model(); }
    QTableView &view() { return *Child<QTableView>(page(), u"gridStances"_s); }
    QPlainTextEdit &memo() { return *Child<QPlainTextEdit>(page(), u"memoNationStance"_s); }
    QStringList &Messages() { return fx.Prompts().Messages; }
    QModelIndex Cell(const QString &row, const QString &column)
    {
        // Looks the position up by nation on every call, because the filter, a new nation or an
        // undo can move rows. Fetch a fresh index after such a change and do not keep an old one.
        return model().index(model().RowOf(Nation(row)), model().ColumnOf(Nation(column)));
    }
    void MakeCurrent(const QString &row, const QString &column) { view().setCurrentIndex(Cell(row, column)); }
    QStringList Header(Qt::Orientation orientation)
    {
        QStringList names;
        const int count = orientation == Qt::Vertical ? model().rowCount() : model().columnCount();
        for (int i = 0; i < count; ++i)
            names << model().headerData(i, orientation).toString();
        return names;
    }
    // Every stance of every nation toward every other, by engine position.
    std::vector<std::vector<int>> Stances()
    {
        std::vector<std::vector<int>> table;
        for (int i = 0; i < brk().NationCount(); ++i) {
            table.emplace_back();
            // Covers both directions of a pair and a nation's stance toward itself, so comparing
            // two tables also reveals a side effect on a mirrored cell. The table's size changes
            // with the number of nations.
            for (int j = 0; j < brk().NationCount(); ++j)
                table.back().push_back(brk().Nations(i)->Stance(brk().Nations(j)));
        }
        return table;
    }
    // Types `text` into the cell as the designer does: open it, type, Return.
    void Type(const QString &row, const QString &column, const QString &text)
    {
        // Also makes the row's nation the selected one on the page, as a click on the cell would.
        MakeCurrent(row, column);
        view().edit(Cell(row, column));
        QLineEdit *editor = nullptr;
        // The view can hold other line edits, such as a closed one awaiting deletion, so the
        // visible one is taken.
        for (QLineEdit *each : view().findChildren<QLineEdit *>())
            if (each->isVisible())
                editor = each;
        ASSERT_NE(editor, nullptr);
        // Makes the typed text replace the old value; otherwise typing -50 could add to the -100
        // already there.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits on a queued call and deletes the editor later.
        QApplication::processEvents();
        // processEvents does not reliably deliver deferred deletes, so they are flushed here. The
        // next call then starts without the old editor.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void ShowInList(const QString &name)
    {
        auto *list = Child<QListWidget>(page(), u"lbNations"_s);
        // Moving the list's current row loads that nation into the page's fields and memo, so call
        // this before typing into them, or the typed text is replaced.
        list->setCurrentRow(NationLists::IndexOf(list, Nation(name)));
    }

    TEditorFixture fx;
};

} // namespace

TEST_F(StanceGridTest, ShowsEveryStanceAsStoredGroupedByAllianceAsTheMemoDoes)
{
    EXPECT_EQ(Child<QTabWidget>(page(), u"PageControl2"_s)->tabText(2), u"Stance Grid"_s);
    // Alliance members come first, group by group, and nations of no alliance last. Both axes use
    // this order.
    const QStringList grouped{u"Valdoria"_s, u"Ostmark"_s, u"Pelagia"_s, u"Kestria"_s, u"Lunesse"_s};
    EXPECT_EQ(Header(Qt::Horizontal), grouped);
    EXPECT_EQ(Header(Qt::Vertical), grouped);
    // The first nation of each group carries the band, and every header names its alliance.
    for (int i = 0; i < grouped.size(); ++i) {
        // Three nations of the Pact, one of the League and one of none put the group starts at 0,
        // 3 and 4.
        EXPECT_EQ(model().headerData(i, Qt::Horizontal, TStanceGridModel::GroupStartRole).toBool(),
                  i == 0 || i == 3 || i == 4)
            << i;
        EXPECT_EQ(model().headerData(i, Qt::Vertical, TStanceGridModel::AllianceRole).toString(),
                  i < 3 ? u"Northern Pact"_s : i == 3 ? u"Southern League"_s : QString());
    }
    // Stored, not made symmetric: Lunesse's record holds its stance toward Valdoria, Valdoria's
    // none toward Lunesse.
    EXPECT_EQ(Cell(u"Lunesse"_s, u"Valdoria"_s).data().toString(), u"-23"_s);
    EXPECT_EQ(Cell(u"Valdoria"_s, u"Lunesse"_s).data().toString(), u"0"_s);
    EXPECT_EQ(Cell(u"Valdoria"_s, u"Kestria"_s).data(Qt::BackgroundRole).value<QColor>(),
              TStanceGridModel::StanceColor(-100));

    // Each nation's row holds what its memo lists, the stances other than 0.
    for (TNation *nation : frm().Document().Nations()) {
        ShowInList(nation->Name());
        // Guards the comparison below: the memo belongs to the selected nation, so a list that
        // failed to switch would compare the wrong record.
        ASSERT_EQ(page().SelectedNation(), nation);
        QStringList fromGrid;
        // Rebuilds the memo's text as name=value lines in document order, not grid order. The
        // nation itself is not skipped, so a stance toward itself other than 0 must be in the memo
        // too.
        for (TNation *other : frm().Document().Nations())
            if (const QString value = Cell(nation->Name(), other->Name()).data().toString(); value != u"0"_s)
                fromGrid << other->Name() + u'=' + value;
        EXPECT_EQ(memo().toPlainText(), fromGrid.join(u'\n')) << nation->Name().toStdString();
    }
}

TEST_F(StanceGridTest, ColoursRunFromHostileThroughNeutralToFriendly)
{
    const QColor hostile = TStanceGridModel::StanceColor(-100), neutral = TStanceGridModel::StanceColor(0),
                 friendly = TStanceGridModel::StanceColor(100);
    // Compares channels with each other, not with fixed colours, so the shades can change as long
    // as hostile stays red, friendly green and neutral balanced between the two.
    EXPECT_GT(hostile.red(), hostile.green());
    EXPECT_GT(friendly.green(), friendly.red());
    EXPECT_EQ(neutral.red(), neutral.green());
    // Stored values beyond the scale take its ends; half way is half way.
    EXPECT_EQ(TStanceGridModel::StanceColor(-128), hostile);
    EXPECT_EQ(TStanceGridModel::StanceColor(127), friendly);
    // 50 lies midway between neutral 0 and friendly 100. The tolerance of 1 allows for rounding to
    // whole channel values.
    const QColor half = TStanceGridModel::StanceColor(50);
    EXPECT_NEAR(half.green(), (neutral.green() + friendly.green()) / 2, 1);
    EXPECT_NEAR(half.red(), (neutral.red() + friendly.red()) / 2, 1);
}

TEST_F(StanceGridTest, ACellTypedIsOneCommandThatUndoesAndRedoesWithTheMemo)
{
    // Valdoria has to be the nation in the memo, since the test follows the edit there as well.
    ShowInList(u"Valdoria"_s);
    const int steps = stack().count();
    Type(u"Valdoria"_s, u"Kestria"_s, u"-50"_s);
    EXPECT_EQ(Nation(u"Valdoria"_s)->Stance(Nation(u"Kestria"_s)), -50);
    EXPECT_EQ(Nation(u"Kestria"_s)->Stance(Nation(u"Valdoria"_s)), -50) << "the setter is symmetric";
    // One command, although the records of two nations change.
    ASSERT_EQ(stack().count(), steps + 1);
    // Commands are indexed from 0, so the old count is the index of the new command.
    EXPECT_EQ(stack().text(steps), u"Set stance of Valdoria toward Kestria"_s);
    EXPECT_NE(dynamic_cast<const TSetStancesCommand *>(stack().command(steps)), nullptr);
    EXPECT_TRUE(memo().toPlainText().contains(u"Kestria=-50"_s)) << memo().toPlainText().toStdString();
    EXPECT_EQ(Cell(u"Kestria"_s, u"Valdoria"_s).data().toString(), u"-50"_s);
    EXPECT_TRUE(page().PendingRecord().isEmpty()) << "the memo shows what is stored: nothing to apply";

    // Undo has to refresh the grid and the memo as well as the engine, and redo likewise.
    stack().undo();
    EXPECT_EQ(Nation(u"Valdoria"_s)->Stance(Nation(u"Kestria"_s)), -100);
    EXPECT_EQ(Cell(u"Valdoria"_s, u"Kestria"_s).data().toString(), u"-100"_s);
    EXPECT_TRUE(memo().toPlainText().contains(u"Kestria=-100"_s));
    stack().redo();
    EXPECT_EQ(Cell(u"Kestria"_s, u"Valdoria"_s).data().toString(), u"-50"_s);
    EXPECT_TRUE(memo().toPlainText().contains(u"Kestria=-50"_s));
}

TEST_F(StanceGridTest, ACellOutOfRangeOrNoNumberIsRefusedWithThePagesMessage)
{
    // 128 and -129 are the first values past either end. 99999999999 does not fit in 32 bits, yet
    // it must be reported as out of range and not as no number.
    const struct
    {
        const char16_t *Typed;
        const char16_t *Message;
    } cases[] = {
        {u"128", u"Stance toward Kestria \"128\" is outside -128 to 127"},
        {u"-129", u"Stance toward Kestria \"-129\" is outside -128 to 127"},
        {u"99999999999", u"Stance toward Kestria \"99999999999\" is outside -128 to 127"},
        {u"friendly", u"Stance toward Kestria \"friendly\" is not a number"},
    };
    const auto before = Stances();
    const int steps = stack().count();
    for (const auto &c : cases) {
        // Cleared for each case, so the comparison also proves that exactly one message came up.
        Messages().clear();
        Type(u"Ostmark"_s, u"Kestria"_s, QString::fromUtf16(c.Typed));
        EXPECT_EQ(Messages(), QStringList{QString::fromUtf16(c.Message)});
        EXPECT_EQ(Stances(), before);
        EXPECT_EQ(stack().count(), steps);
    }
    // The ends of the range are stances.
    Type(u"Ostmark"_s, u"Kestria"_s, u"-128"_s);
    EXPECT_EQ(Nation(u"Ostmark"_s)->Stance(Nation(u"Kestria"_s)), -128);
}

TEST_F(StanceGridTest, AStanceOf100HandsTheMinorOverAndUndoPutsBackExactlyWhatItTouched)
{
    TNation *valdoria = Nation(u"Valdoria"_s);
    TNation *lunesse = Nation(u"Lunesse"_s);
    // Collected before the edit: once the zones have changed hands, their owner no longer tells
    // which were Lunesse's.
    QList<TBraskZone *> lunesseZones;
    for (int i = 0; i < brk().ZoneCount(); ++i)
        if (brk().Zones(i)->Owner() == lunesse)
            lunesseZones << brk().Zones(i);
    ASSERT_FALSE(lunesseZones.isEmpty());
    // Copies of the two nations' whole records, so the undo is checked for more than the stance
    // that was typed.
    const TNation::TValues valdoriaBefore = valdoria->Values(), lunesseBefore = lunesse->Values();
    const auto before = Stances();

    // Goes straight to the model, without an editor. A stance of 100 from Valdoria toward this
    // minor takes Lunesse out of play and gives its zones to Valdoria.
    ASSERT_TRUE(model().setData(Cell(u"Valdoria"_s, u"Lunesse"_s), u"100"_s));
    EXPECT_FALSE(lunesse->Alive());
    for (const TBraskZone *zone : lunesseZones)
        EXPECT_EQ(zone->Owner(), valdoria) << zone->Name().toStdString();
    // The row of a nation out of play stays in the grid, but its cells can no longer be edited.
    EXPECT_FALSE(model().flags(Cell(u"Lunesse"_s, u"Kestria"_s)) & Qt::ItemIsEditable) << "out of play";

    stack().undo();
    EXPECT_TRUE(lunesse->Alive());
    for (const TBraskZone *zone : lunesseZones)
        EXPECT_EQ(zone->Owner(), lunesse);
    EXPECT_EQ(valdoria->Values(), valdoriaBefore);
    EXPECT_EQ(lunesse->Values(), lunesseBefore);
    EXPECT_EQ(Stances(), before);
    // The pair was uneven before the edit: 0 from Valdoria, -23 from Lunesse. Undoing through the
    // symmetric setter would leave both sides equal, so each side's old value has to be put back
    // by itself.
    EXPECT_EQ(Cell(u"Lunesse"_s, u"Valdoria"_s).data().toString(), u"-23"_s);

    // Redo has to repeat the whole handover, zones included, and not just the number.
    stack().redo();
    EXPECT_FALSE(lunesse->Alive());
    EXPECT_EQ(lunesseZones.first()->Owner(), valdoria);
    EXPECT_EQ(valdoria->Stance(lunesse), 100);
}

TEST_F(StanceGridTest, APastedBlockThatHandsOverTwoMinorsIsUndoneWhole)
{
    // Kestria's row from Pelagia on: Pelagia, Kestria itself and Lunesse, all to 100. Both
    // minors go to Kestria; Kestria toward itself was 100 already.
    TNation *kestria = Nation(u"Kestria"_s);
    // Parallel lists: owners[i] held zones[i] before the paste. Zones without an owner are left
    // out.
    QList<TBraskZone *> zones;
    QList<TNation *> owners;
    for (int i = 0; i < brk().ZoneCount(); ++i)
        if (TNation *owner = brk().Zones(i)->Owner()) {
            zones << brk().Zones(i);
            owners << owner;
        }
    std::vector<TNation::TValues> values;
    // Stored in the document's nation order, which the comparison after the undo relies on.
    for (const TNation *nation : frm().Document().Nations())
        values.push_back(nation->Values());

    MakeCurrent(u"Kestria"_s, u"Pelagia"_s);
    ASSERT_TRUE(grid().PasteText(u"100\t100\t100\n"_s));
    EXPECT_FALSE(Nation(u"Pelagia"_s)->Alive());
    EXPECT_FALSE(Nation(u"Lunesse"_s)->Alive());
    for (qsizetype i = 0; i < zones.size(); ++i) {
        // Looks just at the zones the two minors held; those of other nations are compared after
        // the undo.
        if (owners[i] == Nation(u"Pelagia"_s) || owners[i] == Nation(u"Lunesse"_s)) {
            EXPECT_EQ(zones[i]->Owner(), kestria) << zones[i]->Name().toStdString();
        }
    }

    // A single undo has to reverse both handovers, because the block went in as one command.
    stack().undo();
    for (qsizetype i = 0; i < zones.size(); ++i)
        EXPECT_EQ(zones[i]->Owner(), owners[i]) << zones[i]->Name().toStdString();
    // Fetched again after the undo; position i must still be the nation whose values were saved at
    // i.
    const QList<TNation *> nations = frm().Document().Nations();
    for (qsizetype i = 0; i < nations.size(); ++i)
        EXPECT_EQ(nations[i]->Values(), values[size_t(i)]) << nations[i]->Name().toStdString();
}

TEST_F(StanceGridTest, TheMemoAppliesThroughTheSameCommandAndTheGridFollows)
{
    ShowInList(u"Ostmark"_s);
    // Valdoria and Pelagia repeat the stored 100, so the one stance that changes is Kestria's,
    // from -100 to -20.
    memo().setPlainText(u"Valdoria=100\nKestria=-20\nPelagia=100"_s);
    const int steps = stack().count();
    Child<QPushButton>(page(), u"btnApplyChanges"_s)->click();
    EXPECT_EQ(Cell(u"Ostmark"_s, u"Kestria"_s).data().toString(), u"-20"_s);
    EXPECT_EQ(Cell(u"Kestria"_s, u"Ostmark"_s).data().toString(), u"-20"_s);
    ASSERT_EQ(stack().count(), steps + 1) << "fields and stances are one step";
    EXPECT_EQ(stack().text(steps), u"Apply changes to Ostmark"_s);
    const QUndoCommand *step = stack().command(steps);
    // The stance command may be the step itself or a direct child of it, depending on how the step
    // is grouped; either passes.
    bool viaStanceCommand = dynamic_cast<const TSetStancesCommand *>(step) != nullptr;
    for (int i = 0; i < step->childCount(); ++i)
        viaStanceCommand = viaStanceCommand || dynamic_cast<const TSetStancesCommand *>(step->child(i));
    EXPECT_TRUE(viaStanceCommand);

    stack().undo();
    EXPECT_EQ(Cell(u"Ostmark"_s, u"Kestria"_s).data().toString(), u"-100"_s);
    EXPECT_TRUE(memo().toPlainText().contains(u"Kestria=-100"_s));
}

TEST_F(StanceGridTest, ANewNationsStancesAreSetThroughTheSameCommandInTheStepThatCreatesIt)
{
    // Lunesse is loaded first, then its name and stances are overwritten. Saving as new takes what
    // the page holds at the click.
    ShowInList(u"Lunesse"_s);
    Child<QLineEdit>(page(), u"edtNationName"_s)->setText(u"Novaria"_s);
    memo().setPlainText(u"Kestria=-60\nValdoria=30"_s);
    const auto before = Stances();
    const int steps = stack().count();
    Child<QPushButton>(page(), u"btnSaveAsNew"_s)->click();
    ASSERT_NE(Nation(u"Novaria"_s), nullptr);
    EXPECT_EQ(Cell(u"Novaria"_s, u"Kestria"_s).data().toString(), u"-60"_s);
    // The memo gave just Novaria's side; the symmetric setter filled in Valdoria's 30.
    EXPECT_EQ(Cell(u"Valdoria"_s, u"Novaria"_s).data().toString(), u"30"_s);
    EXPECT_EQ(Header(Qt::Vertical).last(), u"Novaria"_s) << "no alliance: with Lunesse, last";
    ASSERT_EQ(stack().count(), steps + 1);
    EXPECT_EQ(stack().text(steps), u"Create nation Novaria"_s);
    bool viaStanceCommand = false;
    // Here the children alone are searched, because the step also creates the nation and so cannot
    // be the stance command itself.
    for (int i = 0; i < stack().command(steps)->childCount(); ++i)
        viaStanceCommand = viaStanceCommand || dynamic_cast<const TSetStancesCommand *>(stack().command(steps)->child(i));
    EXPECT_TRUE(viaStanceCommand);

    stack().undo();
    EXPECT_EQ(Nation(u"Novaria"_s), nullptr);
    EXPECT_EQ(model().rowCount(), 5);
    // Compares the table's size too, so no row or column for Novaria may remain.
    EXPECT_EQ(Stances(), before);
}

TEST_F(StanceGridTest, APastedBlockIsOneCommandAndIsSelected)
{
    const auto before = Stances();
    // The current cell is the block's top left corner, so 10 and 20 go to Valdoria's row and 30
    // and 40 to Ostmark's, under Ostmark and Pelagia.
    MakeCurrent(u"Valdoria"_s, u"Ostmark"_s);
    const int steps = stack().count();
    // As a spreadsheet copies: CR LF line ends, the last line ended too.
    QApplication::clipboard()->setText(u"10\t20\r\n30\t 40\r\n"_s);
    QTest::keyClick(&view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u' ').toStdString();
    EXPECT_EQ(Nation(u"Valdoria"_s)->Stance(Nation(u"Ostmark"_s)), 10);
    EXPECT_EQ(Nation(u"Valdoria"_s)->Stance(Nation(u"Pelagia"_s)), 20);
    EXPECT_EQ(Nation(u"Ostmark"_s)->Stance(Nation(u"Ostmark"_s)), 30);
    // 40 was pasted from Ostmark toward Pelagia and is read here from the mirrored side. Its
    // leading space in the clipboard text did no harm.
    EXPECT_EQ(Nation(u"Pelagia"_s)->Stance(Nation(u"Ostmark"_s)), 40);
    ASSERT_EQ(stack().count(), steps + 1);
    EXPECT_EQ(stack().text(steps), u"Paste stances"_s);
    EXPECT_EQ(view().selectionModel()->selectedIndexes().size(), 4);
    // Copied text uses plain LF and ends the last line too, whatever line ends were pasted.
    EXPECT_EQ(grid().SelectedText(), u"10\t20\n30\t40\n"_s);

    stack().undo();
    EXPECT_EQ(Stances(), before);
}

TEST_F(StanceGridTest, ABadBlockIsRefusedWholeWithAMessageNamingWhere)
{
    // Lines and values are counted from 1 in the messages. An empty value is refused, not read as
    // 0, and five values do not fit because four columns remain from Ostmark on.
    const struct
    {
        const char16_t *Block;
        const char16_t *Message;
    } cases[] = {
        {u"10\t20\n200\t5\n", u"Pasted line 2, value 1: Stance toward Ostmark \"200\" is outside -128 to 127"},
        {u"10\tabc\n", u"Pasted line 1, value 2: Stance toward Pelagia \"abc\" is not a number"},
        {u"10\t\n", u"Pasted line 1, value 2: Stance toward Pelagia \"\" is not a number"},
        {u"10\t20\n30\n", u"Pasted line 2 holds 1 values, the first line 2: the block must be a rectangle."},
        {u"1\t2\t3\t4\t5\n", u"The pasted block of 1 lines of 5 values goes past the grid from Valdoria toward Ostmark."},
    };
    const auto before = Stances();
    const int steps = stack().count();
    for (const auto &c : cases) {
        Messages().clear();
        // Each block needs the same starting cell, as the messages name the nations found from
        // there.
        MakeCurrent(u"Valdoria"_s, u"Ostmark"_s);
        EXPECT_FALSE(grid().PasteText(QString::fromUtf16(c.Block)));
        EXPECT_EQ(Messages(), QStringList{QString::fromUtf16(c.Message)});
        EXPECT_EQ(Stances(), before) << "nothing of the block is set";
        EXPECT_EQ(stack().count(), steps);
    }
}

TEST_F(StanceGridTest, CtrlCCopiesTheSelectedBlockThatPastesBackElsewhere)
{
    // A block of two rows by four columns, Valdoria to Ostmark by Valdoria to Kestria.
    view().selectionModel()->select(QItemSelection(Cell(u"Valdoria"_s, u"Valdoria"_s), Cell(u"Ostmark"_s, u"Kestria"_s)),
                                    QItemSelectionModel::ClearAndSelect);
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied, u"100\t100\t100\t-100\n100\t100\t100\t-100\n"_s);

    // Onto the rows of Pelagia and Kestria, from the first column.
    MakeCurrent(u"Pelagia"_s, u"Valdoria"_s);
    QTest::keyClick(&view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u' ').toStdString();
    EXPECT_EQ(Nation(u"Kestria"_s)->Stance(Nation(u"Valdoria"_s)), 100);
    // The second copied line was Ostmark's 100, 100, 100, -100. Its fourth value lands on Kestria
    // toward itself, which shows that values go by position and not by nation.
    EXPECT_EQ(Nation(u"Kestria"_s)->Stance(Nation(u"Kestria"_s)), -100);
}

TEST_F(StanceGridTest, TheFilterShowsTheRowsOfOneAlliance)
{
    auto *filter = Child<QComboBox>(page(), u"cmbStanceFilter"_s);
    // The alliances stand between two fixed entries, one for all nations and one for those without
    // an alliance.
    EXPECT_EQ(Texts(filter), QStringList({u"All Nations"_s, u"Northern Pact"_s, u"Southern League"_s, u"-None-"_s}));
    const struct
    {
        const char16_t *Entry;
        QStringList Rows;
    } cases[] = {
        {u"Northern Pact", {u"Valdoria"_s, u"Ostmark"_s, u"Pelagia"_s}},
        {u"Southern League", {u"Kestria"_s}},
        {u"-None-", {u"Lunesse"_s}},
        {u"All Nations", {u"Valdoria"_s, u"Ostmark"_s, u"Pelagia"_s, u"Kestria"_s, u"Lunesse"_s}},
    };
    for (const auto &c : cases) {
        filter->setCurrentIndex(filter->findText(QString::fromUtf16(c.Entry)));
        EXPECT_EQ(Header(Qt::Vertical), c.Rows) << QString::fromUtf16(c.Entry).toStdString();
        EXPECT_EQ(model().columnCount(), 5) << "toward every nation";
    }
    // A stance edited in a filtered row lands on the nation of that row.
    filter->setCurrentIndex(filter->findText(u"Southern League"_s));
    // Kestria is row 0 while filtered but row 3 in the full grid; an edit that ignored the filter
    // would land on Valdoria.
    Type(u"Kestria"_s, u"Lunesse"_s, u"-70"_s);
    EXPECT_EQ(Nation(u"Kestria"_s)->Stance(Nation(u"Lunesse"_s)), -70);

    // The alliance shown is deleted: all nations are shown again.
    fx.Prompts().ConfirmAnswers.push_back(true);
    page().SelectAllianceRow(1);
    // Deleting asks for confirmation, so the answer is queued before the click. The filter must
    // then leave an entry that no longer exists.
    Child<QPushButton>(page(), u"btnDeleteAlliance"_s)->click();
    EXPECT_EQ(filter->currentText(), u"All Nations"_s);
    EXPECT_EQ(model().rowCount(), 5);
    // Kestria has lost its alliance and now belongs with the nations of none, yet Lunesse still
    // comes last.
    EXPECT_EQ(Header(Qt::Vertical).last(), u"Lunesse"_s);
}

TEST_F(StanceGridTest, ACellSelectsItsTwoNations)
{
    // The row's nation becomes the selection of both page and document, while the column's nation
    // is just the other half of the pair.
    MakeCurrent(u"Kestria"_s, u"Pelagia"_s);
    EXPECT_EQ(page().SelectedNation(), Nation(u"Kestria"_s));
    EXPECT_EQ(frm().Document().SelectedNation(), Nation(u"Kestria"_s));
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtNationName"_s)->text(), u"Kestria"_s);
    EXPECT_EQ(Child<QLabel>(page(), u"lblStancePair"_s)->text(), u"Kestria toward Pelagia: -100"_s);
    EXPECT_EQ(grid().ColumnNation(), Nation(u"Pelagia"_s));

    // The other way: the nation picked in the list takes the grid's row, the column kept.
    ShowInList(u"Ostmark"_s);
    EXPECT_EQ(grid().RowNation(), Nation(u"Ostmark"_s));
    EXPECT_EQ(grid().ColumnNation(), Nation(u"Pelagia"_s));
}

TEST_F(StanceGridTest, PendingEditsOfTheNationAreSettledBeforeTheGridEdits)
{
    ShowInList(u"Valdoria"_s);
    // Typed but not applied, which leaves the nation with a pending edit.
    Child<QLineEdit>(page(), u"edtPossessiveName"_s)->setText(u"Valdorish"_s);
    fx.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Discard);
    MakeCurrent(u"Valdoria"_s, u"Kestria"_s);
    EXPECT_TRUE(grid().PasteText(u"-5\n"_s));
    // One question for both calls: neither moving to a cell in Valdoria's own row nor pasting
    // there may ask a second time.
    EXPECT_EQ(fx.Prompts().ApplyQuestions, QStringList{u"the nation \"Valdoria\""_s});
    EXPECT_EQ(Nation(u"Valdoria"_s)->Stance(Nation(u"Kestria"_s)), -5);
    // Discard puts the stored name back into the field, and the paste then goes ahead.
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtPossessiveName"_s)->text(), u"Valdorian"_s);

    // Cancel keeps the typed fields and sets nothing.
    Child<QLineEdit>(page(), u"edtPossessiveName"_s)->setText(u"Valdorish"_s);
    fx.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Cancel);
    // The current cell is still Valdoria toward Kestria. The value 7 is valid, so the refusal
    // comes from Cancel alone and the -5 stays.
    EXPECT_FALSE(grid().PasteText(u"7\n"_s));
    EXPECT_EQ(Nation(u"Valdoria"_s)->Stance(Nation(u"Kestria"_s)), -5);
    EXPECT_EQ(Child<QLineEdit>(page(), u"edtPossessiveName"_s)->text(), u"Valdorish"_s);
}
