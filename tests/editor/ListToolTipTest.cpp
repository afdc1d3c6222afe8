// The tooltips of the record lists and the Problems dock: each entry's tooltip is its text,
// however the text came to be what it is.

#include "EditorTestSupport.h"

#include "editor/ProblemsDock.h"
#include "editor/RecordListBox.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct TNamed
{
    QString Name;
};

QString NameOf(const TNamed *record)
{
    return record->Name;
}

// The entries as the view asks for them: each tooltip is its entry's text.
void ExpectTipsAreTexts(const QAbstractItemView &list, const char *step)
{
    // An empty list passes without a single check, so the tests also assert the number of rows.
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        const QModelIndex entry = list.model()->index(row, 0);
        const QString text = entry.data(Qt::DisplayRole).toString();
        EXPECT_FALSE(text.isEmpty()) << step << ", row " << row;
        EXPECT_EQ(entry.data(Qt::ToolTipRole).toString(), text) << step << ", row " << row;
    }
}

} // namespace

TEST(ListToolTip, ARecordEntrysTipFollowsItsTextThroughEveryChange)
{
    EnsureApplication();
    // The list works with plain pointers to these records. Holding each in a unique_ptr keeps its
    // address when push_back makes the vector grow, and declaring the vector before the list lets
    // the records outlive it.
    std::vector<std::unique_ptr<TNamed>> owned;
    for (const char *name : {"Harvest fails", "Coup in Valdoria", "Plague"})
        owned.push_back(std::make_unique<TNamed>(TNamed{QString::fromLatin1(name)}));
    QList<TNamed *> records;
    for (const auto &record : owned)
        records << record.get();
    TRecordListBox<TNamed> list(NameOf);
    list.ShowRecords(records);
    ExpectTipsAreTexts(list, "shown");

    // The steps build on each other, so their order matters. InsertRecord puts Floods at row 1,
    // which moves the coup from row 1 to row 2, and RemoveRecord(2) then takes the coup out. From
    // three records the list goes to four and back to three.
    const struct
    {
        const char *Step;
        std::function<void()> Change;
    } steps[] = {
        {"RecordChanged",
         [&] {
             owned[1]->Name = u"Coup in Kestria"_s;
             list.RecordChanged(1);
         }},
        {"UpdateTexts",
         [&] {
             owned[2]->Name = u"Plague in the south"_s;
             list.UpdateTexts();
         }},
        {"InsertRecord",
         [&] {
             owned.push_back(std::make_unique<TNamed>(TNamed{u"Floods"_s}));
             list.InsertRecord(1, owned.back().get());
         }},
        {"the record's own name", [&] { owned[0]->Name = u"Harvest fails again"_s; }},
        {"RemoveRecord", [&] { list.RemoveRecord(2); }},
        {"shown again", [&] { list.ShowRecords(list.Records(), 0); }},
    };
    for (const auto &step : steps) {
        step.Change();
        ExpectTipsAreTexts(list, step.Step);
    }
    ASSERT_EQ(list.Count(), 3);
    // Tip and text could agree and both be out of date, so the end state is also compared with
    // fixed strings: the last names given to records 0 and 2, with Floods between them.
    const QStringList tips{u"Harvest fails again"_s, u"Floods"_s, u"Plague in the south"_s};
    for (int row = 0; row < list.Count(); ++row)
        EXPECT_EQ(list.model()->index(row, 0).data(Qt::ToolTipRole).toString(), tips[row]) << "row " << row;
}

TEST(ListToolTip, AProblemEntrysTipIsItsText)
{
    EnsureApplication();
    TProblemsDock dock;
    dock.ShowEntries({{u"Zone Raath: Owner: no nation"_s, true, u"Zone"_s, -1, u"Raath"_s, {}},
                      {u"Random event Plague: a warning"_s, false, u"RandomEvent"_s, 0, QString(), {}}});
    // The list is looked up by its object name, and findChild gives null when there is no such
    // child, hence the assertion before it is used.
    auto *list = dock.findChild<QAbstractItemView *>(u"lbProblems"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 2);
    ExpectTipsAreTexts(*list, "shown");
    dock.ShowEntries({{u"Random event Plague: another warning"_s, false, u"RandomEvent"_s, 0, QString(), {}}});
    // One row after two shows that ShowEntries replaces the earlier entries instead of adding to
    // them.
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::ToolTipRole).toString(), u"Random event Plague: another warning"_s);
    ExpectTipsAreTexts(*list, "changed");
}
