/*
 * Checks how the general information page and the research grid pass their values to the engine
 * and to the scenario file. Some tests press Apply Changes and look at the engine; others save,
 * compare the raw lines on disk and load the file again. Apply Changes writes the description,
 * date, rate and options, while the wrap boxes and the thresholds are taken when saving. A refused
 * value shows up as a scripted message and must leave the file's lines as they were.
 */
#include "EditorTestSupport.h"

#include "editor/GeneralInfoPage.h"
#include "editor/ResearchPage.h"
#include "model/BraskEngine.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each byte becomes one character, so decoding cannot fail. Text mode turns CR LF into a single
// line feed, blank lines are dropped, and a file that cannot be opened gives an empty list.
QStringList SavedLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(GeneralInfoPage, ApplyChangesWritesDescriptionDateRateAndOptionsByTag)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    TGeneralInfoPage &page = frm.GeneralPage();
    Child<QPlainTextEdit>(page, u"memoScenDesc"_s)->setPlainText(u"First line\nsecond line\nthird"_s);
    Child<QDateEdit>(page, u"dtStart"_s)->setDate(QDate(1941, 6, 22));
    Child<QLineEdit>(page, u"edtRate"_s)->setText(u"0.1"_s);
    // All boxes are cleared first so that the expected mask consists of exactly the two options
    // checked below.
    for (QCheckBox *box : page.OptionBoxes())
        box->setChecked(false);
    Child<QCheckBox>(page, u"cbOptResearch"_s)->setChecked(true);
    Child<QCheckBox>(page, u"cbOptPort"_s)->setChecked(true);
    Child<QCheckBox>(page, u"cbWrapVert"_s)->setChecked(true);
    Child<QPushButton>(page, u"btnApplyChangesDesc"_s)->click();
    // Line breaks are removed with nothing put in their place, so "line" and "second" run
    // together.
    EXPECT_EQ(frm.Document().Engine().Description(), u"First linesecond linethird"_s);
    EXPECT_EQ(DateOf(frm.Document().Engine().StartDate()), QDate(1941, 6, 22));
    EXPECT_EQ(frm.Document().Engine().ImpulseRate(), 0.1f);
    EXPECT_EQ(frm.Document().Engine().Options(), TEngineOptions((1u << eoResearch) | (1u << eoAllPorts)));
    // The vertical wrap box was checked above, yet the engine still says no: Apply Changes leaves
    // wrapping alone.
    EXPECT_FALSE(frm.Document().Engine().WrapsVertically());

    // A rate that is not a number: description and date are written, the options are not.
    Child<QPlainTextEdit>(page, u"memoScenDesc"_s)->setPlainText(u"Other"_s);
    Child<QLineEdit>(page, u"edtRate"_s)->setText(u"fast"_s);
    Child<QCheckBox>(page, u"cbOptBuild"_s)->setChecked(true);
    Child<QPushButton>(page, u"btnApplyChangesDesc"_s)->click();
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages[0].contains(u"fast"_s)) << f.Prompts().Messages[0].toStdString();
    EXPECT_EQ(frm.Document().Engine().Description(), u"Other"_s);
    // cbOptBuild is checked by now, but the mask is still that of the first Apply Changes, because
    // the bad rate stops the routine before the options.
    EXPECT_EQ(frm.Document().Engine().Options(), TEngineOptions((1u << eoResearch) | (1u << eoAllPorts)));
}

// A threshold cell that is not a whole number from 0 to 65535 is refused by Save with a
// message naming the group and quoting the text, and the file on disk stays as it was.
TEST(GeneralInfoPage, ResearchThresholdsOutsideTheirRangeAreRefusedAndNothingIsWritten)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    const QString file = f.Path(QString::fromLatin1(SampleScenario));
    const QStringList before = SavedLines(file);
    // Grid row 3 is the third group, index 2 in the names, because row 0 holds the headings.
    const QString group = ResearchGroupNames()[2];
    // One value below the range, one that is no number, an empty cell, the first value above the
    // range, and a number followed by a space, which is refused as well.
    for (const QString &cell : {u"-5"_s, u"abc"_s, QString(), u"65536"_s, u"12 "_s}) {
        f.Prompts().Messages.clear();
        frm.ResearchPage().SetCell(1, 3, cell);
        Child<QAction>(frm, u"mniSave"_s)->trigger();
        ASSERT_EQ(f.Prompts().Messages,
                  QStringList({u"Threshhold of "_s + group + u" \""_s + cell
                               + u"\" is not a whole number from 0 to 65535\n\nNothing was written."_s}))
            << cell.toStdString();
        EXPECT_EQ(SavedLines(file), before);
    }
    f.Prompts().Messages.clear();
    // The upper limit itself is accepted, and saving works again once the cell is valid.
    frm.ResearchPage().SetCell(1, 3, u"65535"_s);
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    EXPECT_EQ(f.Prompts().Messages, QStringList({u"Scenario Aurelia1940.brkscen saved"_s}));
    f.Prompts().Messages.clear();
    f.LoadSample();
    EXPECT_EQ(frm.ResearchPage().Cell(1, 3), u"65535"_s);
}

// A description the file cannot hold is refused where it is typed, by Apply Changes, and by
// the save routine that runs it.
TEST(GeneralInfoPage, DescriptionTheFileCannotHoldIsRefused)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    const QString file = f.Path(QString::fromLatin1(SampleScenario));
    const QStringList before = SavedLines(file);
    // U+2603 lies beyond U+00FF, the last character of Latin-1.
    Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s)->setPlainText(u"Snow \u2603 ahead"_s);
    Child<QPushButton>(frm.GeneralPage(), u"btnApplyChangesDesc"_s)->click();
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages[0].startsWith(u"Description \"Snow \u2603 ahead\""_s))
        << f.Prompts().Messages[0].toStdString();
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    // The messages were not cleared, so the refusal from saving is the second one, at index 1.
    ASSERT_EQ(f.Prompts().Messages.size(), 2);
    EXPECT_TRUE(f.Prompts().Messages[1].endsWith(u"\n\nNothing was written."_s));
    EXPECT_EQ(SavedLines(file), before);
}

TEST(GeneralInfoPage, SavedValuesComeBackAsTheFileHoldsThem)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TGeneralInfoPage &page = frm.GeneralPage();
    Child<QPlainTextEdit>(page, u"memoScenDesc"_s)->setPlainText(u"North\nSouth"_s);
    Child<QLineEdit>(page, u"edtRate"_s)->setText(u"0.1"_s);
    for (QCheckBox *box : page.OptionBoxes())
        box->setChecked(false);
    // The wrap boxes and the grid are read at save time, without Apply Changes.
    Child<QCheckBox>(page, u"cbWrapHorz"_s)->setChecked(false);
    Child<QCheckBox>(page, u"cbWrapVert"_s)->setChecked(true);
    frm.ResearchPage().SetCell(1, 1, u"100"_s);
    frm.ResearchPage().SetCell(1, 2, u"100"_s);
    frm.ResearchPage().SetCell(1, 8, u"999"_s);
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    ASSERT_EQ(f.Prompts().Messages, QStringList({u"Scenario Aurelia1940.brkscen saved"_s}));
    const QStringList lines = SavedLines(f.Path(QString::fromLatin1(SampleScenario)));
    EXPECT_TRUE(lines.contains(u"Description=NorthSouth"_s));
    EXPECT_TRUE(lines.contains(u"EngineOptions=00000000"_s));
    // The horizontal flag comes first, then the vertical one, each followed by a comma.
    EXPECT_TRUE(lines.contains(u"Wrapping=0,1,"_s));
    // Every threshold is closed by a #, in grid order. Rows 1, 2 and 8 carry the new values and
    // the five between them keep those of the sample.
    EXPECT_TRUE(lines.contains(u"ResearchGroups=100#100#30#200#20#20#60#999#"_s));

    f.Prompts().Messages.clear();
    f.LoadSample();
    EXPECT_EQ(Child<QPlainTextEdit>(page, u"memoScenDesc"_s)->toPlainText(), u"NorthSouth"_s);
    // The rate is kept as a float: the one nearest to 0.1 is shown here with 15 significant
    // digits.
    EXPECT_EQ(Child<QLineEdit>(page, u"edtRate"_s)->text(), u"0.100000001490116"_s);
    for (const QCheckBox *box : page.OptionBoxes())
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
    EXPECT_FALSE(Child<QCheckBox>(page, u"cbWrapHorz"_s)->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(page, u"cbWrapVert"_s)->isChecked());
    EXPECT_EQ(frm.ResearchPage().Cell(1, 1), u"100"_s);
    EXPECT_EQ(frm.ResearchPage().Cell(1, 8), u"999"_s);

    // A rate of 1.0 is shown as 1 after the next load.
    Child<QLineEdit>(page, u"edtRate"_s)->setText(u"1.0"_s);
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    f.Prompts().Messages.clear();
    f.LoadSample();
    EXPECT_EQ(Child<QLineEdit>(page, u"edtRate"_s)->text(), u"1"_s);
}

// The grid's first column shows every group name in full when the page is first looked at.
TEST(GeneralInfoPage, ResearchGroupNamesShowInFullOnFirstView)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    frm.ShowPage(frm.ResearchPage());
    // Lets pending events run, so that the column has its final width before it is measured.
    QApplication::processEvents();
    QTableWidget *grid = Child<QTableWidget>(frm.ResearchPage(), u"gridResearch"_s);
    for (int row = 1; row < grid->rowCount(); ++row)
        EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(grid->item(row, 0)->text()) + 6)
            << grid->item(row, 0)->text().toStdString();
}

TEST(GeneralInfoPage, ThresholdBeingTypedIsSavedWithoutLeavingTheCell)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    frm.ShowPage(frm.ResearchPage());
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    QTableWidget *grid = Child<QTableWidget>(frm.ResearchPage(), u"gridResearch"_s);
    // QTableWidget takes the row first, so this is the cell that SetCell(1, 3) addresses.
    grid->setCurrentCell(3, 1);
    grid->editItem(grid->item(3, 1));
    // An opened cell editor receives the focus, which is how it is found; the cast gives null if
    // something else has it.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // With the old text selected, typing replaces it, so the cell reads 45 and not the old digits
    // with 45 added.
    editor->selectAll();
    QTest::keyClicks(editor, u"45"_s);
    // Saved by its shortcut: the cell's editor stays open.
    QTest::keySequence(&frm, QKeySequence::Save);
    ASSERT_EQ(f.Prompts().Messages, QStringList({u"Scenario Aurelia1940.brkscen saved"_s}));
    const QStringList lines = SavedLines(f.Path(QString::fromLatin1(SampleScenario)));
    // Only the third entry differs from the sample, so the open editor's text was taken and the
    // other rows were left alone.
    EXPECT_TRUE(lines.contains(u"ResearchGroups=25#25#45#200#20#20#60#65#"_s));
}

} // namespace
