// The record list box on its own: which entry stays selected through the changes its pages
// make, which changes reach the page's click handler, that the view is told of every change,
// and that it looks as a list of items with the same texts does.

#include "EditorTestSupport.h"

#include "editor/ListClick.h"
#include "editor/RecordListBox.h"

#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The smallest record that will do: the list box gets at the text only through the function it is
// given, so a record needs no base class.
struct TNamed
{
    QString Name;
};

// Records A, B, C, D, E owned here and shown in that order.
struct TListFixture
{
    // Members are made in the order they are declared, so this one must stay ahead of List: a
    // widget needs the application object to exist first. The comma expression runs the call and
    // yields true.
    bool Application = (EnsureApplication(), true);
    // The list works with plain pointers into these objects. Holding each in a unique_ptr keeps
    // its address when the vector grows, and declaring the vector before List means that the
    // records outlive the widget.
    std::vector<std::unique_ptr<TNamed>> Owned;
    int TextsMade = 0;
    // The function captures this, so a fixture must stay where it was made. It reads the name at
    // the time of the call, so a changed name appears only once the box asks for the text again.
    TRecordListBox<TNamed> List{[this](const TNamed *record) {
        ++TextsMade;
        return record->Name;
    }};

    // Up to 26 records are named by letter, so 5 gives A to E, and a larger count uses the numbers
    // from 0. A count of 0 leaves an empty list for a test that brings its own names.
    explicit TListFixture(int count = 5)
    {
        for (int i = 0; i < count; ++i)
            Owned.push_back(std::make_unique<TNamed>(TNamed{count <= 26 ? QString(QChar(u'A' + i)) : QString::number(i)}));
        List.ShowRecords(All());
    }
    // Gives the records in the order they were made, which may differ from the order on show. A
    // record stays in here after RemoveRecord(), since the box takes away only the entry and not
    // the object.
    QList<TNamed *> All() const
    {
        QList<TNamed *> records;
        for (const auto &record : Owned)
            records << record.get();
        return records;
    }
    // Returns null for an unknown name. Callers use the result directly, so they must ask for a
    // name that exists.
    TNamed *Named(const QString &name) const
    {
        for (const auto &record : Owned)
            if (record->Name == name)
                return record.get();
        return nullptr;
    }
    // "none" stands for no selection, so no record may have that name.
    QString Selected() const
    {
        const TNamed *record = List.SelectedRecord();
        return record ? record->Name : u"none"_s;
    }
};

// The selection belongs to the record and not to the row. A row passed to ShowRecords() counts
// only when no record was selected or the selected one is no longer among those shown.
TEST(RecordListBox, TheSelectedRecordStaysSelectedWhileItIsShown)
{
    const struct
    {
        const char *Name;
        int SelectFirst; // row selected before the change, -1 for none
        std::function<void(TListFixture &)> Change;
        // The entries joined without a separator, which reads clearly because every name is a
        // single letter.
        const char16_t *Texts; // the entries after the change
        const char16_t *Selected;
    } cases[] = {
        {"an entry added before it", 2, [](TListFixture &t) {
             // The record goes into Owned before the list sees it, so that the pointer has an
             // owner. Inserting at row 0 moves C from row 2 to row 3, and C must stay selected.
             t.Owned.push_back(std::make_unique<TNamed>(TNamed{u"X"_s}));
             t.List.InsertRecord(0, t.Owned.back().get());
         }, u"XABCDE", u"C"},
        {"an entry added after it", 2, [](TListFixture &t) {
             t.Owned.push_back(std::make_unique<TNamed>(TNamed{u"X"_s}));
             // Row 5 is one past the last of five entries, so the insertion appends.
             t.List.InsertRecord(5, t.Owned.back().get());
         }, u"ABCDEX", u"C"},
        {"an entry before it taken away", 2, [](TListFixture &t) { t.List.RemoveRecord(0); }, u"BCDE", u"C"},
        {"it taken away", 2, [](TListFixture &t) { t.List.RemoveRecord(2); }, u"ABDE", u"none"},
        {"the last, selected, taken away", 4, [](TListFixture &t) { t.List.RemoveRecord(4); }, u"ABCD", u"none"},
        {"shown again in another order", 1, [](TListFixture &t) {
             QList<TNamed *> records = t.All();
             std::reverse(records.begin(), records.end());
             // Row 0 would be E, but B is still among the records, so B stays selected, now at row
             // 3.
             t.List.ShowRecords(records, 0);
         }, u"EDCBA", u"B"},
        {"shown again without it, a row asked for", 1, [](TListFixture &t) {
             QList<TNamed *> records = t.All();
             records.removeAt(1);
             // B is gone and A, C, D, E remain, so the requested row 3 selects E.
             t.List.ShowRecords(records, 3);
         }, u"ACDE", u"E"},
        {"shown again without it, a row past the end asked for", 1, [](TListFixture &t) {
             QList<TNamed *> records = t.All();
             records.removeAt(1);
             // Four entries have rows 0 to 3, so row 4 does not exist and nothing is selected; the
             // row is not moved back to the last entry.
             t.List.ShowRecords(records, 4);
         }, u"ACDE", u"none"},
        {"none selected, shown again with a row asked for", -1, [](TListFixture &t) { t.List.ShowRecords(t.All(), 3); },
         u"ABCDE", u"D"},
        {"forgotten", 1, [](TListFixture &t) { t.List.Forget(); }, u"", u"none"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new fixture for each case, because the changes add, remove and reorder entries.
        TListFixture t;
        t.List.setCurrentRow(c.SelectFirst);
        c.Change(t);
        EXPECT_EQ(Texts(&t.List).join(QString()), QString::fromUtf16(c.Texts));
        EXPECT_EQ(t.Selected(), QString::fromUtf16(c.Selected));
        // Every row must pair the right record with its text, which would fail if a change moved
        // one and not the other.
        for (int row = 0; row < t.List.Count(); ++row)
            EXPECT_EQ(t.List.Record(row)->Name, t.List.Text(row)) << "row " << row;
        // Wrapped in a string view to compare the characters; two plain pointers would be compared
        // by address.
        if (c.Selected == std::u16string_view(u"none"))
            EXPECT_EQ(t.List.SelectedRow(), -1);
        else
            EXPECT_EQ(t.List.SelectedRow(), t.List.RowOf(t.Named(QString::fromUtf16(c.Selected))));
    }
}

// First makes changes through the box's own methods, which must stay silent, then uses real mouse
// and key events, which must each be reported once.
TEST(RecordListBox, OnlyTheUsersPicksReachTheClickHandler)
{
    TListFixture t;
    QObject context;
    QStringList picked;
    ConnectListClick(&t.List, &context, [&] { picked << t.Selected(); });
    t.List.resize(200, 200);
    t.List.show();
    // The mouse positions below come from the laid-out rows, so the list has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.List));

    // The box's own changes are quiet, the selection they leave or take away included.
    t.List.setCurrentRow(-1);
    // Drops whatever clearing the selection reported, so that the list of picks starts empty for
    // the checks.
    picked.clear();
    {
        // Selecting B is only preparation, so its signals are blocked. The blocker ends with this
        // scope, before the changes under test, or their silence would prove nothing.
        const QSignalBlocker quiet(&t.List);
        t.List.setCurrentRow(1);
    }
    // B stays selected although row 2 is asked for. The steps after it insert X before B, take
    // away C at row 3, show all the records again and finally forget them, so B is moved and then
    // lost without a pick.
    t.List.ShowRecords(t.All(), 2);
    t.Owned.push_back(std::make_unique<TNamed>(TNamed{u"X"_s}));
    t.List.InsertRecord(0, t.Owned.back().get());
    t.List.RemoveRecord(3);
    t.List.ShowRecords(t.All(), 0);
    t.List.Forget();
    EXPECT_EQ(picked, QStringList()) << "the box's own changes";

    // A click, a click on the entry already selected, and the keyboard each show the entry.
    t.List.ShowRecords(t.All());
    const QPoint second = t.List.visualRect(t.List.model()->index(1, 0)).center();
    // A list view gets its mouse events through the viewport, and visualRect() uses the viewport's
    // coordinates too.
    QTest::mouseClick(t.List.viewport(), Qt::LeftButton, {}, second);
    // This click changes no selection, so a handler that listened only for selection changes would
    // miss it. It accounts for the second B.
    QTest::mouseClick(t.List.viewport(), Qt::LeftButton, {}, second);
    QTest::keyClick(&t.List, Qt::Key_Down);
    EXPECT_EQ(picked, QStringList({u"B"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(t.Selected(), u"C"_s);
}

TEST(RecordListBox, EveryChangeOfAnEntryReachesTheView)
{
    TListFixture t;
    std::vector<std::pair<int, int>> changed;
    // Connected before the first change and stores the first and last row of each notice, so both
    // the number of notices and their extent can be checked.
    QObject::connect(t.List.model(), &QAbstractItemModel::dataChanged, &t.List,
                     [&](const QModelIndex &first, const QModelIndex &last) { changed.emplace_back(first.row(), last.row()); });

    t.Named(u"C"_s)->Name = u"Cc"_s;
    // The name was changed behind the box's back, and the view learns of it only through this
    // call. The range must be row 2 alone.
    t.List.RecordChanged(2);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], std::make_pair(2, 2));

    for (const auto &record : t.Owned)
        record->Name += u'!';
    t.List.UpdateTexts();
    ASSERT_EQ(changed.size(), 2u);
    // One notice that spans rows 0 to 4, not five separate ones.
    EXPECT_EQ(changed[1], std::make_pair(0, 4)) << "every entry";
    EXPECT_EQ(Texts(&t.List), QStringList({u"A!"_s, u"B!"_s, u"Cc!"_s, u"D!"_s, u"E!"_s}));

    t.List.Forget();
    t.List.UpdateTexts();
    // With no rows there is no valid range to report, so the count must stay at 2.
    EXPECT_EQ(changed.size(), 2u) << "an empty list has no entry to change";
}

// The box is drawn as a list of items with the same texts would be: the same rows, the same
// selection, and scroll bars that reach the widest entry, wherever it stands.
TEST(RecordListBox, LooksLikeAListOfItemsWithTheSameTexts)
{
    TListFixture t(0);
    // The widest text stands in the second row, so a box that measured only its first entry would
    // get a shorter scroll range.
    for (const char16_t *name : {u"Valdoria:Achieve 10% World Domination", u"Southern League:Achieve 25% World Domination",
                                 u"Ostmark:Reduce Lunesse to 20%", u"Pelagia:Survive"})
        t.Owned.push_back(std::make_unique<TNamed>(TNamed{QString::fromUtf16(name)}));
    t.List.ShowRecords(t.All(), 1);
    QListWidget items;
    items.setSelectionMode(QAbstractItemView::SingleSelection);
    for (const auto &record : t.Owned)
        items.addItem(record->Name);
    items.setCurrentRow(1);
    // Neither view may take the focus or activate its window, because an active selection is drawn
    // in other colours than an inactive one and the pictures would then differ.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(&t.List), static_cast<QAbstractItemView *>(&items)}) {
        view->setAttribute(Qt::WA_ShowWithoutActivating);
        view->setFocusPolicy(Qt::NoFocus);
        view->resize(160, 120);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    }
    QCoreApplication::processEvents();
    // A precondition for the comparison: if everything fitted, both maximums would be 0 and their
    // being equal would show nothing.
    ASSERT_GT(items.horizontalScrollBar()->maximum(), 0) << "the entries are wider than the list";
    EXPECT_EQ(t.List.horizontalScrollBar()->maximum(), items.horizontalScrollBar()->maximum());
    // Compares the pictures pixel by pixel, so font, row height, selection colour and frame all
    // have to agree.
    EXPECT_TRUE(t.List.grab().toImage() == items.grab().toImage()) << "scrolled to the left";
    // Scrolled to the end, the pictures also show the right-hand part of the rows, where a
    // selection bar drawn to a different width would be seen.
    t.List.horizontalScrollBar()->setValue(t.List.horizontalScrollBar()->maximum());
    items.horizontalScrollBar()->setValue(items.horizontalScrollBar()->maximum());
    EXPECT_TRUE(t.List.grab().toImage() == items.grab().toImage()) << "scrolled to the right";
}

} // namespace
