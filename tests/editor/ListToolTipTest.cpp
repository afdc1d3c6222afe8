// The tooltips of the record lists and the Problems dock: each entry's tooltip is its text,
// however the text came to be what it is.

#include "EditorTestSupport.h"

#include "editor/ProblemsDock.h"
#include "editor/RecordListBox.h"

#include <QListWidget>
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

void ExpectTipsAreTexts(const QListWidget &list, const char *step)
{
    for (int row = 0; row < list.count(); ++row) {
        EXPECT_FALSE(list.item(row)->text().isEmpty()) << step << ", row " << row;
        EXPECT_EQ(list.item(row)->toolTip(), list.item(row)->text()) << step << ", row " << row;
        EXPECT_EQ(list.model()->index(row, 0).data(Qt::ToolTipRole).toString(), list.item(row)->text())
            << step << ", row " << row << " as the view asks for it";
    }
}

} // namespace

TEST(ListToolTip, ARecordEntrysTipFollowsItsTextThroughEveryChange)
{
    EnsureApplication();
    std::vector<std::unique_ptr<TNamed>> owned;
    for (const char *name : {"Harvest fails", "Coup in Valdoria", "Plague"})
        owned.push_back(std::make_unique<TNamed>(TNamed{QString::fromLatin1(name)}));
    QList<TNamed *> records;
    for (const auto &record : owned)
        records << record.get();
    TRecordListBox<TNamed> list;
    list.ShowRecords(records, NameOf);
    ExpectTipsAreTexts(list, "shown");

    const struct
    {
        const char *Step;
        std::function<void()> Change;
    } steps[] = {
        {"SetText", [&] { list.SetText(1, u"Coup in Kestria"_s); }},
        {"UpdateTexts",
         [&] {
             owned[2]->Name = u"Plague in the south"_s;
             list.UpdateTexts(NameOf, [&](const TNamed *record) { return record == owned[2].get(); });
         }},
        {"InsertRecord",
         [&] {
             owned.push_back(std::make_unique<TNamed>(TNamed{u"Floods"_s}));
             list.InsertRecord(1, owned.back().get(), u"Floods"_s);
         }},
        {"the entry's own text", [&] { list.item(0)->setText(u"Harvest fails again"_s); }},
        {"RemoveRecord", [&] { list.RemoveRecord(2); }},
        {"shown again", [&] { list.ShowRecords(list.Records(), NameOf, 0); }},
    };
    for (const auto &step : steps) {
        step.Change();
        ExpectTipsAreTexts(list, step.Step);
    }
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->toolTip(), u"Harvest fails"_s) << "shown again from the records' names";
    EXPECT_EQ(list.item(1)->toolTip(), u"Floods"_s);
    EXPECT_EQ(list.item(2)->toolTip(), u"Plague in the south"_s);
}

TEST(ListToolTip, AProblemEntrysTipIsItsText)
{
    EnsureApplication();
    TProblemsDock dock;
    dock.ShowEntries({{u"Zone Raath: Owner: no nation"_s, true, u"Zone"_s, -1, u"Raath"_s, {}},
                      {u"Random event Plague: a warning"_s, false, u"RandomEvent"_s, 0, QString(), {}}});
    auto *list = dock.findChild<QListWidget *>(u"lbProblems"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    ExpectTipsAreTexts(*list, "shown");
    list->item(1)->setText(u"Random event Plague: another warning"_s);
    ExpectTipsAreTexts(*list, "changed");
}
