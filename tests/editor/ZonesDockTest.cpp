/*
 * Drives the editor's zones table against a loaded sample scenario and checks what the table
 * shows, what it refuses and what it writes back. Reads go through the dock's filter model, whose
 * rows are mapped from the source model. Writes arrive as cell edits, typed keys, clipboard pastes
 * or CSV imports, and the results are read from the engine's zones and the document's undo stack.
 * Refusals are judged by the exact text collected in the fixture's prompts, with zone records and
 * history position compared before and after. File dialogs are answered from queues that must be
 * filled before the menu action is triggered.
 */
#include "EditorTestSupport.h"

#include "editor/ZoneClipboard.h"
#include "editor/ZoneTableColumns.h"
#include "editor/ZoneTableModel.h"
#include "editor/ZonesCsv.h"
#include "editor/ZonesDock.h"
#include "model/BraskEngine.h"
#include "model/Nation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QTableView>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace Col = ZoneColumns;

namespace {

// GoogleTest builds a new object of this class for each test, so edits, filters and selections
// made in one test do not reach the next through these members. The system clipboard is outside it
// and is shared by the whole application.
class ZonesDockTest : public testing::Test
{
protected:
    // The sample must be loaded first: the zone pointers are looked up in the loaded document and
    // would otherwise have nothing to refer to.
    void SetUp() override
    {
        f.LoadSample();
        dock = &f.Frm().ZonesDock();
        table = Child<QTableView>(dock, u"tblZones"_s);
        raath = Zone(u"Raath"_s);
        bridor = Zone(u"Bridor"_s);
        pelmark = Zone(u"Pelmark"_s);
        sea = Zone(u"Sea of Koria"_s);
    }
    TScenarioDocument &Doc() { return f.Frm().Document(); }
    // Uses EXPECT and not ASSERT because ASSERT can stand only in a function returning void. An
    // unknown name therefore records a failure and the test runs on with a null pointer.
    TBraskZone *Zone(const QString &name)
    {
        TBraskZone *zone = Doc().Engine().ZoneByName(name);
        EXPECT_NE(zone, nullptr) << name.toStdString();
        return zone;
    }
    // The cell of a zone's column as the table shows it.
    QModelIndex Cell(const TBraskZone *zone, int column) const
    {
        // The model's row is turned into the filter's row, so the index fits the table whatever
        // its sorting. A zone that is filtered out gives an invalid index. Ask again after a sort,
        // a filter change or an edit of the sorted column, since the row may have moved.
        return dock->Filter().mapFromSource(dock->Model().index(dock->Model().RowOf(zone), column));
    }
    // The position in the history: the number of edits done and not undone.
    int Commands() { return Doc().UndoStack()->index(); }
    // Selects the zones' rows in the table, the first one's cell in `column` current.
    void SelectRows(const QList<TBraskZone *> &zones, int column = Col::Value)
    {
        // The list must not be empty, because the first zone supplies the current cell. Zones need
        // not be neighbours in the table: a separate range is added for each.
        QItemSelection selection;
        for (const TBraskZone *zone : zones)
            selection.select(Cell(zone, 0), Cell(zone, Col::Count - 1));
        // NoUpdate moves the current cell without touching the selection. It is done before the
        // selection is replaced, so that whoever hears the selection change already finds the
        // right current cell; the map's order of zones is later checked with that cell's zone
        // first.
        table->selectionModel()->setCurrentIndex(Cell(zones.first(), column), QItemSelectionModel::NoUpdate);
        table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    // Every zone's record as the scenario writes it: what an edit refused must leave alone.
    QStringList Records()
    {
        // Comparing encoded records catches a change in a field that the test did not think to
        // look at, for instance when a refused block has been written in part.
        QStringList records;
        for (int i = 0; i < Doc().Engine().ZoneCount(); ++i)
            records << Doc().Engine().Zones(i)->Encode();
        return records;
    }
    // Texts come in the order the table shows, after sorting and filtering, so the result serves
    // to check both. A blank cell gives an empty string.
    QStringList ColumnTexts(int column) const
    {
        QStringList texts;
        for (int row = 0; row < dock->Filter().rowCount(); ++row)
            texts << dock->Filter().index(row, column).data(Qt::EditRole).toString();
        return texts;
    }

    // Holds the frame whose document and dock the pointers below refer to, so those pointers are
    // borrowed and not deleted here.
    TEditorFixture f;
    TZonesDock *dock = nullptr;
    QTableView *table = nullptr;
    TBraskZone *raath = nullptr;
    TBraskZone *bridor = nullptr;
    TBraskZone *pelmark = nullptr;
    TBraskZone *sea = nullptr;
};

TEST_F(ZonesDockTest, TheViewMenuTogglesTheDockThatListsEveryZoneInMapOrder)
{
    // The same action shows and hides the dock, so two triggers must bring it back to hidden.
    auto *toggle = Child<QAction>(f.Frm(), u"mniZones"_s);
    EXPECT_TRUE(dock->isHidden());
    toggle->trigger();
    EXPECT_FALSE(dock->isHidden());
    EXPECT_EQ(dock->windowTitle(), u"Zones"_s);
    toggle->trigger();
    EXPECT_TRUE(dock->isHidden());

    const TBraskEngine &engine = Doc().Engine();
    // The count is an ASSERT because the loop below indexes the filter by the engine's count; with
    // fewer rows it would read invalid indexes and bury the real failure.
    ASSERT_EQ(dock->Filter().rowCount(), engine.ZoneCount());
    for (int i = 0; i < engine.ZoneCount(); ++i)
        ASSERT_EQ(dock->Filter().index(i, Col::Name).data().toString(), engine.Zones(i)->Name());
}

// Land and sea zones fill different columns: Arctic is blank on land but 0 or 1 at sea, while
// Owner and Value are blank at sea. Blank therefore means that the field does not apply, which
// differs from a zero.
TEST_F(ZonesDockTest, CellsShowTheZoneRecordWithLandFieldsBlankOnSeaZones)
{
    // Raath: 11 infantry, 1 armour and 1 fighter of Valdoria; resources 9.5. Bridor defends
    // its border toward Raath with 1.
    const struct { const TBraskZone *zone; int column; QString text; } cases[] = {
        {raath, Col::LandOrSea, u"Land"_s}, {raath, Col::Owner, u"Valdoria"_s},
        {raath, Col::OriginalOwner, u"Valdoria"_s}, {raath, Col::Value, u"9"_s},
        {raath, Col::Resources, u"9.5"_s}, {raath, Col::Factories, u"0"_s},
        {raath, Col::ResourceMultiple, u"3"_s}, {raath, Col::TerrainDefense, u"15"_s},
        {raath, Col::Capital, u"1"_s}, {raath, Col::Port, u"1"_s}, {raath, Col::Airfield, u"1"_s},
        {raath, Col::Rockets, u"0"_s}, {raath, Col::Arctic, QString()},
        {raath, Col::FirstUnitClass, u"12"_s}, {raath, Col::FirstUnitClass + 1, u"1"_s},
        {raath, Col::FirstUnitClass + 2, u"0"_s}, {bridor, Col::BorderDefenses, u"Raath=1"_s},
        {sea, Col::LandOrSea, u"Sea"_s}, {sea, Col::Owner, QString()}, {sea, Col::Value, QString()},
        {sea, Col::Arctic, u"1"_s}, {Zone(u"Bay of Galesse"_s), Col::Arctic, u"0"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Col::Header(c.column).toStdString() + " of " + c.zone->Name().toStdString());
        // An empty QString equals a null one in Qt, so the blank cases pass whether the model
        // answers with an empty text or with no value.
        EXPECT_EQ(Cell(c.zone, c.column).data(Qt::EditRole).toString(), c.text);
    }
    // A yes or no field has two faces: the edit role gives the text 1 or 0, and the check state
    // role gives the tick box.
    EXPECT_EQ(Cell(raath, Col::Capital).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    // Editability depends on the zone as well as the column: Value is locked on a sea zone, though
    // the same column takes edits on Raath. Name is locked even on land.
    EXPECT_FALSE(Cell(sea, Col::Value).flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(Cell(raath, Col::Name).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(Cell(raath, Col::BorderDefenses).flags() & Qt::ItemIsEditable);
}

TEST_F(ZonesDockTest, AnEditInPlaceIsOneCommandThatUndoes)
{
    // The history position is kept as a base, so the expectations hold however many commands are
    // already there.
    const int before = Commands();
    EXPECT_TRUE(table->model()->setData(Cell(raath, Col::Value), u"42"_s));
    EXPECT_TRUE(table->model()->setData(Cell(raath, Col::Rockets), Qt::Checked, Qt::CheckStateRole));
    // Written in lower case on purpose: the nation is found without regard to case, and the owner
    // becomes Kestria itself.
    EXPECT_TRUE(table->model()->setData(Cell(raath, Col::Owner), u"kestria"_s));
    EXPECT_TRUE(table->model()->setData(Cell(bridor, Col::BorderDefenses), u"Raath=3; Pelmark=2"_s));
    EXPECT_EQ(raath->Value(), 42);
    EXPECT_TRUE(raath->Rockets());
    EXPECT_EQ(raath->Owner(), Doc().NationByName(u"Kestria"_s));
    EXPECT_EQ(Cell(bridor, Col::BorderDefenses).data().toString(), u"Raath=3; Pelmark=2"_s);
    EXPECT_EQ(Commands(), before + 4);
    // Commands are numbered from zero, so with a base of n the first edit made here has index n
    // and the four edits take n to n + 3.
    EXPECT_EQ(Doc().UndoStack()->text(before), u"Set Value of Raath"_s);

    // One undo takes back the last of the four edits, the border defences, leaving the other three
    // in place. Bridor must return to the single entry Raath=1, so the added Pelmark entry has to
    // go as well.
    Doc().UndoStack()->undo();
    EXPECT_EQ(bridor->BorderDefense(raath), 1);
    EXPECT_EQ(bridor->BorderCount(), 1);
    // Moving the index back to the base undoes the three remaining edits in one call.
    Doc().UndoStack()->setIndex(before);
    EXPECT_EQ(raath->Value(), 9);
    EXPECT_FALSE(raath->Rockets());
    EXPECT_EQ(Cell(raath, Col::Value).data().toString(), u"9"_s);
    // The same text again is no edit.
    EXPECT_TRUE(table->model()->setData(Cell(raath, Col::Resources), u"9.5"_s));
    // The edit reported success and yet added no command, so a true result does not promise a new
    // undo step.
    EXPECT_EQ(Commands(), before);
}

TEST_F(ZonesDockTest, ValuesOutOfRangeAreRefusedWithTheFieldsMessageAndChangeNothing)
{
    // Numbers sit just outside the limits where they can, such as 101 and -1 for a range of 0 to
    // 100. The text nan matters because a NaN compares false with both limits, so a check for too
    // small or too large alone would let it through.
    const struct { const TBraskZone *zone; int column; QString text; QString message; } cases[] = {
        {raath, Col::Value, u"101"_s, u"Value must be a whole number from 0 to 100."_s},
        {raath, Col::Value, u"-1"_s, u"Value must be a whole number from 0 to 100."_s},
        {raath, Col::Resources, u"32001"_s, u"Resources must be a number from 0 to 32000."_s},
        {raath, Col::Resources, u"nan"_s, u"Resources must be a number from 0 to 32000."_s},
        {raath, Col::Factories, u"21"_s, u"Factories must be a whole number from 0 to 20."_s},
        {raath, Col::ResourceMultiple, u"11"_s, u"Resource Multiple must be a whole number from 0 to 10."_s},
        {raath, Col::TerrainDefense, u"high"_s, u"Terrain Defense must be a whole number from 0 to 100."_s},
        {raath, Col::Capital, u"maybe"_s, u"Capital must be 1 or 0."_s},
        {raath, Col::Owner, u"Atlantis"_s, u"Owner: no nation is named \"Atlantis\"."_s},
        {bridor, Col::BorderDefenses, u"Raath=5"_s, u"Border Defenses toward Raath must be a whole number from 0 to 4."_s},
        {bridor, Col::BorderDefenses, u"Atlantis=2"_s, u"Border Defenses: \"Atlantis\" is not a neighbour of Bridor."_s},
        {bridor, Col::BorderDefenses, u"Raath"_s, u"Border Defenses: \"Raath\" is not a neighbour and a value (Neighbour=value)."_s},
    };
    const QStringList records = Records();
    const int commands = Commands();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Cleared for each case, so that the comparison below proves exactly one message, with
        // none left from the case before.
        f.Prompts().Messages.clear();
        EXPECT_FALSE(table->model()->setData(Cell(c.zone, c.column), c.text));
        QApplication::processEvents(); // the message follows the closing editor
        EXPECT_EQ(f.Prompts().Messages, QStringList{c.message});
    }
    // Checked once after the loop: had a single case changed a zone or added a command, these
    // would differ.
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(Commands(), commands);
}

TEST_F(ZonesDockTest, AValueTypedIntoOneOfSeveralSelectedRowsGoesToAllAsOneCommand)
{
    // The sea zone is included deliberately. It has no Value field, and the edit must pass over it
    // without refusing the land zones.
    SelectRows({raath, bridor, sea, pelmark});
    const int before = Commands();
    // The edit is aimed at Bridor, not at the current row Raath, to show that a selected row is
    // enough for the value to spread.
    EXPECT_TRUE(table->model()->setData(Cell(bridor, Col::Value), u"55"_s));
    EXPECT_EQ(Commands(), before + 1);
    EXPECT_EQ(raath->Value(), 55);
    EXPECT_EQ(bridor->Value(), 55);
    EXPECT_EQ(pelmark->Value(), 55);
    EXPECT_EQ(sea->Value(), 0); // a sea zone has no value field
    Doc().UndoStack()->undo();
    EXPECT_EQ(raath->Value(), 9);
    EXPECT_EQ(bridor->Value(), 25);
    EXPECT_EQ(pelmark->Value(), 20);

    // One refused value refuses all.
    EXPECT_FALSE(table->model()->setData(Cell(raath, Col::Factories), u"30"_s));
    // The undo above brought the position back to the base, and the refused 30, over the limit of
    // 20, must leave it there.
    EXPECT_EQ(Commands(), before);
    // A row outside the selection takes the value alone.
    EXPECT_TRUE(table->model()->setData(Cell(Zone(u"Korgard"_s), Col::Factories), u"7"_s));
    EXPECT_EQ(Zone(u"Korgard"_s)->Factories(), 7);
    // Raath is still selected at this point, so its 0 shows that an edit outside the selection
    // does not spill into it.
    EXPECT_EQ(raath->Factories(), 0);
}

TEST_F(ZonesDockTest, TypingIntoACellOfSelectedRowsGoesToAllAndARefusalIsShownOnce)
{
    // The frame and dock must be visible and the table focused, because this test finds the cell
    // editor by asking which widget has the keyboard focus.
    f.Frm().show();
    Child<QAction>(f.Frm(), u"mniZones"_s)->setChecked(true);
    QApplication::processEvents();
    SelectRows({raath, bridor}, Col::Factories);
    table->setFocus();
    // An ASSERT in here leaves only this lambda, not the test, so the checks after a call still
    // run.
    auto type = [&](const QString &text) {
        QTest::keyClick(table, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        // If F2 opened no editor, focus would still be on the table and the keys would go to the
        // wrong widget.
        ASSERT_NE(editor, table);
        // Selects the old content so that the typed text replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(20); // the editor closes, then a refusal's message shows
    };
    type(u"7"_s);
    EXPECT_EQ(raath->Factories(), 7);
    EXPECT_EQ(bridor->Factories(), 7);
    EXPECT_EQ(Doc().UndoStack()->undoText(), u"Set Factories of 2 zones"_s);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty());

    type(u"70"_s);
    // Both zones would refuse 70, yet one message appears. It starts with the zone's name, which
    // the refusals of a single cell's edit do not.
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"Raath: Factories must be a whole number from 0 to 20."_s});
    EXPECT_EQ(raath->Factories(), 7);
    EXPECT_EQ(bridor->Factories(), 7);
}

TEST_F(ZonesDockTest, SortingAColumnOrdersNumbersAsNumbersAndAHeaderClickSorts)
{
    table->sortByColumn(Col::Value, Qt::AscendingOrder);
    QList<int> values;
    // Blank cells of sea zones count as -1, which places them before a value of 0 in ascending
    // order. Sorted as text, 25 would come before 9 and the check would fail.
    for (const QString &text : ColumnTexts(Col::Value))
        values << (text.isEmpty() ? -1 : text.toInt());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.size(), Doc().Engine().ZoneCount());

    table->sortByColumn(Col::Name, Qt::DescendingOrder);
    const QStringList names = ColumnTexts(Col::Name);
    // The comparison is strict, as std::is_sorted requires, and ignores case; names that are equal
    // under it may follow each other.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) > 0;
    }));
    // An edit that raises a zone to the top moves its row there.
    table->sortByColumn(Col::Value, Qt::DescendingOrder);
    // 100 is the top of the allowed range. The edit can move the row at once, so the name is read
    // from row 0 afterwards and not through the index used for the edit.
    ASSERT_TRUE(table->model()->setData(Cell(raath, Col::Value), u"100"_s));
    EXPECT_EQ(dock->Filter().index(0, Col::Name).data().toString(), u"Raath"_s);
}

TEST_F(ZonesDockTest, TheFiltersShowZonesByNameAndByOwner)
{
    auto *text = Child<QLineEdit>(dock, u"edtZonesFilter"_s);
    auto *owner = Child<QComboBox>(dock, u"cmbZonesOwner"_s);
    const TBraskEngine &engine = Doc().Engine();
    // Builds the expected names straight from the engine in map order. This matches the table
    // because no column has been sorted in this test.
    auto expected = [&](const std::function<bool(const TBraskZone *)> &shown) {
        QStringList names;
        for (int i = 0; i < engine.ZoneCount(); ++i)
            if (shown(engine.Zones(i)))
                names << engine.Zones(i)->Name();
        return names;
    };
    // Capitals against names holding Gulf show that the name filter ignores case.
    text->setText(u"GULF"_s);
    EXPECT_EQ(ColumnTexts(Col::Name), expected([](const TBraskZone *z) { return z->Name().contains(u"Gulf"_s); }));
    // Guards against an empty pass: two empty lists would also be equal.
    EXPECT_FALSE(ColumnTexts(Col::Name).isEmpty());
    // The name filter must be emptied before the owner filter is tried, or the rows would have to
    // satisfy both.
    text->clear();

    TNation *kestria = Doc().NationByName(u"Kestria"_s);
    owner->setCurrentIndex(owner->findText(u"Kestria"_s));
    const QStringList kestrian = expected([&](const TBraskZone *z) { return z->Owner() == kestria; });
    EXPECT_EQ(ColumnTexts(Col::Name), kestrian);
    EXPECT_FALSE(kestrian.isEmpty());
    // A zone given away leaves the filtered table.
    ASSERT_TRUE(dock->SetCells({Zone(kestrian.first())}, Col::Owner, u"Valdoria"_s));
    // The first Kestrian zone now belongs to Valdoria, so the list loses its first name and keeps
    // the order of the rest without the filter being set again.
    EXPECT_EQ(ColumnTexts(Col::Name), kestrian.mid(1));

    owner->setCurrentIndex(owner->findText(u"Unowned"_s));
    EXPECT_EQ(ColumnTexts(Col::Name), expected([](const TBraskZone *z) { return !z->Owner(); }));
    owner->setCurrentIndex(owner->findText(u"All owners"_s));
    EXPECT_EQ(dock->Filter().rowCount(), engine.ZoneCount());
}

TEST_F(ZonesDockTest, TheTablesSelectionAndTheMapsFollowEachOther)
{
    TMapPage &map = f.Frm().MapPage();
    // Bridor is given first though Raath stands above it in the table, so a result in plain row
    // order would fail the next check.
    map.SelectZones({bridor, raath});
    QList<TBraskZone *> selected = dock->SelectedZones();
    EXPECT_EQ(selected.first(), bridor); // the map's first zone is the current row
    // Compared as sets because just the first zone's place is promised here.
    EXPECT_EQ(QSet<TBraskZone *>(selected.begin(), selected.end()), (QSet<TBraskZone *>{raath, bridor}));
    // A selection coming from the map covers whole rows, which makes two zones times the number of
    // columns.
    EXPECT_EQ(table->selectionModel()->selectedIndexes().size(), 2 * Col::Count);

    // One cell chosen in the table selects its zone on the map, and the cell stays the only one.
    table->selectionModel()->setCurrentIndex(Cell(pelmark, Col::Value), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(map.Selection(), QList<TBraskZone *>{pelmark});
    EXPECT_EQ(Doc().SelectedZone(), pelmark);
    // The table tells the map and the map tells the table in turn. That echo must not widen the
    // single cell to a whole row.
    EXPECT_EQ(table->selectionModel()->selectedIndexes(), QModelIndexList{Cell(pelmark, Col::Value)});

    SelectRows({sea, raath});
    EXPECT_EQ(map.Selection(), (QList<TBraskZone *>{sea, raath}));
    map.SelectZones({});
    EXPECT_TRUE(table->selectionModel()->selectedIndexes().isEmpty());
    // A zone filtered out of the table stays selected on the map.
    Child<QLineEdit>(dock, u"edtZonesFilter"_s)->setText(u"Bri"_s);
    map.SelectZones({raath, bridor});
    // Bri matches Bridor and not Raath, so the table can select one of the two. If it passed that
    // smaller selection back, the map would lose Raath.
    EXPECT_EQ(dock->SelectedZones(), QList<TBraskZone *>{bridor});
    EXPECT_EQ(map.Selection(), (QList<TBraskZone *>{raath, bridor}));
}

TEST_F(ZonesDockTest, CopyGivesTabSeparatedCellsAndWholeRowsAHeader)
{
    QItemSelection cells;
    // A range from corner to corner takes in Resources, the column between, and relies on Bridor's
    // row following Raath's. Two rows of three cells give the text expected below.
    cells.select(Cell(raath, Col::Value), Cell(bridor, Col::Factories));
    table->selectionModel()->select(cells, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(dock->SelectedText(), u"9\t9.5\t0\n25\t25\t1\n"_s);
    EXPECT_EQ(dock->CopyData()->text(), dock->SelectedText());

    SelectRows({bridor});
    const QStringList lines = dock->SelectedText().split(u'\n');
    // Header, Bridor's row and the empty piece after the final line break make three. The block of
    // cells above had no header, since whole rows alone get one.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].split(u'\t').first(), u"Name"_s);
    EXPECT_EQ(lines[0].split(u'\t').size(), Col::Count);
    EXPECT_EQ(lines[1].split(u'\t').last(), u"Raath=1"_s);

    // Another unit's data rides along with the copy.
    dock->OnCopy = [](QMimeData &mime, const QList<TBraskZone *> &zones) {
        mime.setData(u"application/x-test"_s, zones.first()->Name().toUtf8());
    };
    EXPECT_EQ(dock->CopyData()->data(u"application/x-test"_s), QByteArray("Bridor"));
}

TEST_F(ZonesDockTest, CtrlCAndCtrlVInTheTableGoThroughTheClipboard)
{
    QItemSelection cells;
    cells.select(Cell(raath, Col::Value), Cell(bridor, Col::Value));
    table->selectionModel()->select(cells, QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"9\n25\n"_s);

    // One cell is chosen, and the two copied values run down from it: 9 goes to Pelmark and 25 to
    // Korgard in the row below.
    table->selectionModel()->setCurrentIndex(Cell(pelmark, Col::Value), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pelmark->Value(), 9);
    EXPECT_EQ(Zone(u"Korgard"_s)->Value(), 25);
    EXPECT_EQ(Doc().UndoStack()->undoText(), u"Paste into 2 zones"_s);
}

// Whole rows are zones: their copy carries the zones' records, forces included, which the
// text cannot hold, and pasting it onto other rows is the map's paste of zones. Cells stay text.
TEST_F(ZonesDockTest, WholeRowsCopyZonesWithTheirForcesWhileCellsCopyText)
{
    // Reads the forces through the same copy that the clipboard uses, which gives lists that can
    // be compared directly.
    const auto forces = [&](TBraskZone *zone) { return CopyZones(Doc(), {zone}).first().Forces; };
    ASSERT_FALSE(forces(raath).isEmpty());
    // Without differing forces to start with, the equality after the paste would prove nothing.
    ASSERT_NE(forces(pelmark), forces(raath));
    // Taken as a list of its own before the paste, to have something to compare with after the
    // undo.
    const QList<TCopiedZone::TSlot> pelmarkBefore = forces(pelmark);
    const int pelmarkValue = pelmark->Value();

    SelectRows({raath});
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(HasZones(QGuiApplication::clipboard()->mimeData()));
    SelectRows({pelmark});
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(forces(pelmark), forces(raath));
    EXPECT_EQ(pelmark->Value(), raath->Value());
    // The command's name tells the two ways of pasting apart: zones are pasted onto a zone, while
    // a block of text is pasted into a number of zones.
    EXPECT_EQ(Doc().UndoStack()->undoText(), u"Paste onto Pelmark"_s);
    Doc().UndoStack()->undo();
    EXPECT_EQ(forces(pelmark), pelmarkBefore);
    EXPECT_EQ(pelmark->Value(), pelmarkValue);

    // A cell copied is its text alone, pasted as a value.
    table->selectionModel()->setCurrentIndex(Cell(bridor, Col::Value), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(HasZones(QGuiApplication::clipboard()->mimeData()));
    table->selectionModel()->setCurrentIndex(Cell(pelmark, Col::Value), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pelmark->Value(), bridor->Value());
    // Pasting the text wrote Bridor's value and left the forces as the undo had restored them.
    EXPECT_EQ(forces(pelmark), pelmarkBefore);
}

TEST_F(ZonesDockTest, PasteWritesABlockFromTheCurrentCellAsOneCommand)
{
    const int before = Commands();
    table->selectionModel()->setCurrentIndex(Cell(raath, Col::Value), QItemSelectionModel::ClearAndSelect);
    // The rows end in a carriage return and a line feed, and the last line break must not count as
    // a third row. From Raath's Value the block covers Value, Resources and Factories of Raath and
    // then Bridor.
    ASSERT_TRUE(dock->PasteText(u"50\t100\t2\r\n60\t200\t3\r\n"_s));
    EXPECT_EQ(Commands(), before + 1);
    EXPECT_EQ(raath->Value(), 50);
    EXPECT_EQ(raath->Resources(), 100.f);
    EXPECT_EQ(raath->Factories(), 2);
    EXPECT_EQ(bridor->Value(), 60);
    EXPECT_EQ(bridor->Factories(), 3);
    Doc().UndoStack()->undo();
    EXPECT_EQ(raath->Value(), 9);
    EXPECT_EQ(bridor->Value(), 25);

    // A whole row copied with its header is a round trip onto another zone.
    SelectRows({raath});
    const QString row = dock->SelectedText();
    // The text starts with a header line and the name Raath. Pasted from the Name column, the
    // header must be recognised and not written, and Pelmark must keep its own name.
    table->selectionModel()->setCurrentIndex(Cell(pelmark, Col::Name), QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(dock->PasteText(row)) << f.Prompts().Messages.join(u'\n').toStdString();
    for (int column = Col::Owner; column < Col::FirstUnitClass; ++column)
        EXPECT_EQ(Col::Text(column, *pelmark), Col::Text(column, *raath)) << Col::Header(column).toStdString();
    EXPECT_EQ(pelmark->Name(), u"Pelmark"_s);
    // A neighbour of the copied zone is not one of every zone.
    SelectRows({bridor});
    const QString bridorRow = dock->SelectedText();
    table->selectionModel()->setCurrentIndex(Cell(Zone(u"Korgard"_s), Col::Name), QItemSelectionModel::ClearAndSelect);
    // Bridor's row carries the border entry Raath=1. Korgard does not border Raath, so the whole
    // paste is refused, not just that cell.
    EXPECT_FALSE(dock->PasteText(bridorRow));

    // One value fills the column of the selected rows.
    SelectRows({raath, bridor}, Col::TerrainDefense);
    ASSERT_TRUE(dock->PasteText(u"80\n"_s));
    EXPECT_EQ(raath->TerrainDefense(), 80);
    EXPECT_EQ(bridor->TerrainDefense(), 80);
}

TEST_F(ZonesDockTest, APasteWithABadValueNamesItsRowAndColumnAndChangesNothing)
{
    const QStringList records = Records();
    const int commands = Commands();
    // Messages count rows from 1 as the table shows them, while index rows start at 0.
    const int raathRow = Cell(raath, 0).row() + 1;
    // In the first case 50, 100 and 60 are acceptable and 99999 is not, so nothing may be written
    // until the whole block has been checked. The cell positions are worked out once, which holds
    // because a refused paste moves no row.
    const struct { QModelIndex at; QString text; QString message; } cases[] = {
        {Cell(raath, Col::Value), u"50\t100\n60\t99999\n"_s,
         u"Row %1 (Bridor), column Resources: Resources must be a number from 0 to 32000."_s.arg(raathRow + 1)},
        {Cell(raath, Col::Owner), u"Kestria\tNowhere\n"_s,
         u"Row %1 (Raath), column Original Owner: Original Owner: no nation is named \"Nowhere\"."_s.arg(raathRow)},
        {Cell(raath, Col::BorderDefenses), u"x\ty\n"_s, u"The text has 2 columns; the table has 1 from the current column."_s},
        {dock->Filter().index(dock->Filter().rowCount() - 1, Col::Value), u"1\n2\n"_s,
         u"The text has 2 rows; the table has 1 from the current row."_s},
        {QModelIndex(), u"1\n"_s, u"Choose the cell to paste into."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        f.Prompts().Messages.clear();
        table->selectionModel()->setCurrentIndex(c.at, QItemSelectionModel::ClearAndSelect);
        EXPECT_FALSE(dock->PasteText(c.text));
        EXPECT_EQ(f.Prompts().Messages, QStringList{c.message});
    }
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(Commands(), commands);
}

TEST_F(ZonesDockTest, ExportChangeImportIsOneCommandAndExportsWhatWasImported)
{
    // File > Export Zones ... asks for the file and writes every zone.
    const QString path = f.Path(u"zones.csv"_s);
    // The answer is queued first because triggering the action asks for the file name straight
    // away.
    f.Prompts().SaveAsAnswers.push_back(path);
    Child<QAction>(f.Frm(), u"mniExportZones"_s)->trigger();
    QString text = QString::fromUtf8(FileBytes(path));
    QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), Doc().Engine().ZoneCount() + 2); // header, zones, the end's empty line
    QStringList headers;
    for (int column = 0; column < Col::Count; ++column)
        headers << Col::Header(column);
    EXPECT_EQ(lines.first(), headers.join(u','));

    // Importing the file unchanged changes nothing.
    const int before = Commands();
    ASSERT_TRUE(dock->ImportCsv(path));
    // The import succeeds but finds no cell that differs, so it adds no command.
    EXPECT_EQ(Commands(), before);

    // Raath gets value 77 and a new owner, Bridor a second border defence.
    for (QString &line : lines) {
        // Splitting at commas works here because the exported fields hold none: border entries are
        // separated by semicolons. A field in quotes with a comma inside would need a real CSV
        // reader.
        QStringList fields = line.split(u',');
        if (fields.first() == u"Raath"_s) {
            fields[Col::Value] = u"77"_s;
            fields[Col::Owner] = u"Ostmark"_s;
        } else if (fields.first() == u"Bridor"_s) {
            fields[Col::BorderDefenses] = u"Raath=2; Pelmark=4"_s;
        }
        line = fields.join(u',');
    }
    const QString changed = lines.join(u'\n');
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(changed.toUtf8());
    // Closing writes out what is still buffered, so the import reads the complete file.
    file.close();
    f.Prompts().OpenAnswers.push_back(path);
    Child<QAction>(f.Frm(), u"mniImportZones"_s)->trigger();
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    // Three cells on two zones changed, yet the import takes one step in the history.
    EXPECT_EQ(Commands(), before + 1);
    EXPECT_EQ(Doc().UndoStack()->text(before), u"Import zones from zones.csv"_s);
    EXPECT_EQ(raath->Value(), 77);
    EXPECT_EQ(raath->Owner(), Doc().NationByName(u"Ostmark"_s));
    EXPECT_EQ(bridor->BorderDefense(pelmark), 4);

    const QString again = f.Path(u"again.csv"_s);
    ASSERT_TRUE(dock->ExportCsv(again));
    // The edited text was written in the form the export uses, down to the space after the
    // semicolon, so a second export must give it back character for character.
    EXPECT_EQ(QString::fromUtf8(FileBytes(again)), changed);

    Doc().UndoStack()->undo();
    EXPECT_EQ(raath->Value(), 9);
    EXPECT_EQ(bridor->BorderDefense(pelmark), 0);
}

TEST_F(ZonesDockTest, AnImportWithAProblemNamesTheLineAndColumnAndChangesNothing)
{
    const struct { QByteArray bytes; QString message; } cases[] = {
        {"Name,Value\nRaath,5\nAtlantis,3\n", u"bad.csv line 3, column Name: the map has no zone named \"Atlantis\"."_s},
        {"Name,Value\r\nRaath,5\r\nBridor,101\r\n", u"bad.csv line 3, column Value: Value must be a whole number from 0 to 100."_s},
        {"Name,Border Defenses\nRaath,\n\"Bridor\",\"Raath=1;\nPelmark=9\"\n",
         u"bad.csv line 3, column Border Defenses: Border Defenses toward Pelmark must be a whole number from 0 to 4."_s},
        {"Name,Owner\nRaath,\"Ostmark\"\nSea of Koria,Ostmark\n",
         u"bad.csv line 3, column Owner: Owner applies to land zones only."_s},
        {"Name,Colour\nRaath,red\n", u"bad.csv line 1, column 2: \"Colour\" is not a column of the zones table."_s},
        {"Name,Value,value\n", u"bad.csv line 1, column 3: \"value\" is given twice."_s},
        {"Owner,Value\nKestria,3\n", u"bad.csv line 1: the header has no Name column."_s},
        {"Name,Value\nRaath,5,6\n", u"bad.csv line 2: 3 fields where the header has 2."_s},
        {"Name,Value\nRaath,\"5\n", u"bad.csv line 2: a quoted field is not closed."_s},
        {"Name,Value\nRaath,\xff\n", u"bad.csv: the file is not UTF-8 text."_s},
        {"", u"bad.csv: the file has no header row."_s},
    };
    const QStringList records = Records();
    const int commands = Commands();
    const QString path = f.Path(u"bad.csv"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        QFile file(path);
        // The same path serves every case, so the file is emptied first; otherwise a shorter text
        // would leave the end of a longer one behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        f.Prompts().Messages.clear();
        EXPECT_FALSE(dock->ImportCsv(path));
        EXPECT_EQ(f.Prompts().Messages, QStringList{c.message});
    }
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(Commands(), commands);

    // Columns in any order and a byte order mark are read.
    std::vector<Col::TCellEdit> edits;
    // The decoder is called directly: an empty text means success, and the edits are handed back
    // without being applied. The byte order mark stands right before Value, which works because V
    // is not a hexadecimal digit; a name starting with A to F would be read as part of the escape.
    EXPECT_EQ(ZonesCsv::Decode("\xef\xbb\xbfValue,name\n7,Raath\n", u"good.csv"_s, Doc(), edits), QString());
    // Stops here if the list is empty, since taking the front of an empty vector is undefined.
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits.front().Zone, raath);
    EXPECT_EQ(edits.front().Value.Number, 7);
}

} // namespace
