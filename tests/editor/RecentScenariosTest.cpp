/*
 * Checks the list of recently used scenarios, both as a plain list of paths and as the menu that
 * opens them. Loading or saving a scenario puts its cleaned path on top, the menu is rebuilt from
 * that list, and triggering an entry opens the file and moves the working folder to where it lies.
 * The list does not belong to one editor window, so the tests empty it before they start and again
 * when they finish. File operations run on copies of the sample below the fixture's folder.
 */
#include "EditorTestSupport.h"

#include "editor/EditorFolder.h"
#include "editor/GeneralInfoPage.h"
#include "editor/RecentScenarios.h"
#include "model/BraskEngine.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TSaveAnswer = TEditorPrompts::TSaveAnswer;

namespace {

// Entries left by another test would shift the positions the tests rely on, and would take up some
// of the eight places.
void ForgetRecentScenarios()
{
    for (const QString &path : RecentScenarios::Paths())
        RecentScenarios::Remove(path);
}

// The sample scenario and its map set copied into a folder of its own below the fixture's.
QString CopySampleTo(TEditorFixture &f, const QString &folder)
{
    QDir(f.Folder()).mkpath(folder);
    // Files only: folders made by earlier copies are left out. The map set has to come along, so
    // that the scenario can be opened from its new folder.
    for (const QString &name : QDir(f.Folder()).entryList(QDir::Files))
        QFile::copy(f.Path(name), f.Path(folder + u'/' + name));
    return f.Path(folder + u'/' + QString::fromLatin1(SampleScenario));
}

// Nobody opens the menu in a test, so it is refreshed by hand. The tests call this again after
// each change instead of keeping the actions, since a refresh may replace them.
QList<QAction *> Entries(TfrmMain &frm)
{
    frm.RecentMenu().Refresh();
    return frm.RecentMenu().actions();
}

// Makes one edit through the General Info page: the description.
void EditDescription(TfrmMain &frm, const QString &text)
{
    Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s)->setPlainText(text);
    Child<QPushButton>(frm.GeneralPage(), u"btnApplyChangesDesc"_s)->click();
}

TEST(RecentScenarios, KeepsTheLastEightNewestFirstWithoutRepeats)
{
    // No fixture is built here, so the application object has to be set up first.
    EnsureApplication();
    ForgetRecentScenarios();
    const struct
    {
        const char *What;
        QStringList Added;
        QStringList Expected;
    } cases[] = {
        {"newest first", {u"/s/a.brkscen"_s, u"/s/b.brkscen"_s}, {u"/s/b.brkscen"_s, u"/s/a.brkscen"_s}},
        {"one opened again moves to the top, not twice",
         {u"/s/a.brkscen"_s, u"/s/b.brkscen"_s, u"/s/a.brkscen"_s},
         {u"/s/a.brkscen"_s, u"/s/b.brkscen"_s}},
        {"the same file written another way is one entry",
         {u"/s/a.brkscen"_s, u"/s/x/../a.brkscen"_s, u"/s//a.brkscen"_s},
         {u"/s/a.brkscen"_s}},
        {"the ninth pushes the oldest out",
         {u"/1.brkscen"_s, u"/2.brkscen"_s, u"/3.brkscen"_s, u"/4.brkscen"_s, u"/5.brkscen"_s, u"/6.brkscen"_s,
          u"/7.brkscen"_s, u"/8.brkscen"_s, u"/9.brkscen"_s},
         {u"/9.brkscen"_s, u"/8.brkscen"_s, u"/7.brkscen"_s, u"/6.brkscen"_s, u"/5.brkscen"_s, u"/4.brkscen"_s,
          u"/3.brkscen"_s, u"/2.brkscen"_s}},
    };
    for (const auto &c : cases) {
        ForgetRecentScenarios();
        for (const QString &path : c.Added)
            RecentScenarios::Add(path);
        EXPECT_EQ(RecentScenarios::Paths(), c.Expected) << c.What;
    }
    ForgetRecentScenarios();
}

TEST(RecentScenarios, LoadAndSaveListTheScenarioInTheMenuWithItsFolder)
{
    TEditorFixture f;
    ForgetRecentScenarios();
    TfrmMain &frm = f.Frm();
    ASSERT_EQ(Entries(frm).size(), 1);
    EXPECT_EQ(Entries(frm)[0]->text(), u"No recent scenarios"_s);
    // The placeholder is an entry too, so a size of 1 alone does not tell an empty list from a
    // list with one scenario; its text and disabled state do.
    EXPECT_FALSE(Entries(frm)[0]->isEnabled());

    f.LoadSample();
    const QString sample = QDir::cleanPath(f.Path(QString::fromLatin1(SampleScenario)));
    EXPECT_EQ(RecentScenarios::Paths(), QStringList{sample});
    // A save under a new name lists that file first; "&" in a folder name shows as itself.
    const QString other = CopySampleTo(f, u"R&D"_s);
    frm.OpenScenario(other);
    f.Prompts().SaveAsAnswers.push_back(f.Path(u"R&D/Copy.brkscen"_s));
    Child<QAction>(frm, u"mniSaveAs"_s)->trigger();
    const QString copy = QDir::cleanPath(f.Path(u"R&D/Copy.brkscen"_s));
    EXPECT_EQ(RecentScenarios::Paths(), QStringList({copy, QDir::cleanPath(other), sample}));
    const QList<QAction *> entries = Entries(frm);
    ASSERT_EQ(entries.size(), 3);
    // "&1" makes the digit a shortcut, while the "&" of "R&D" is doubled, because a single one
    // would be taken as a mnemonic and vanish from the text.
    EXPECT_EQ(entries[0]->text(), u"&1 Copy.brkscen  ("_s + QDir::toNativeSeparators(f.Path(u"R&&D"_s)) + u')');
    EXPECT_EQ(entries[2]->text(), u"&3 Aurelia1940.brkscen  ("_s + QDir::toNativeSeparators(f.Folder()) + u')');
    // The action carries the plain path, without the doubling and native separators of its text.
    EXPECT_EQ(entries[0]->data().toString(), copy);
    ForgetRecentScenarios();
}

TEST(RecentScenarios, AnEntryOpensInItsOwnFolderAfterTheUnsavedChangesQuestion)
{
    TEditorFixture f;
    ForgetRecentScenarios();
    TfrmMain &frm = f.Frm();
    const QString other = CopySampleTo(f, u"other"_s);
    // Added before the sample is loaded, so the sample ends up as entry 0 and this one as entry 1,
    // the one triggered below.
    RecentScenarios::Add(other);
    f.LoadSample();
    EditDescription(frm, u"Changed here"_s);
    ASSERT_TRUE(frm.IsModified());

    // Cancel keeps the scenario and its changes.
    f.Prompts().SaveAnswers.push_back(TSaveAnswer::Cancel);
    // The edit is still pending after Cancel, which is why the same entry asks again the second
    // time.
    Entries(frm)[1]->trigger();
    EXPECT_EQ(f.Prompts().SaveQuestions, 1);
    EXPECT_EQ(WorkingFolder(), f.Folder() + u'/');
    EXPECT_EQ(frm.Document().Engine().Description(), u"Changed here"_s);

    // Discard opens the other one, whose folder becomes the working folder: Save writes there.
    f.Prompts().SaveAnswers.push_back(TSaveAnswer::Discard);
    Entries(frm)[1]->trigger();
    EXPECT_EQ(WorkingFolder(), f.Path(u"other/"_s));
    // Both scenarios have the same file name, so the name proves nothing about which is open; the
    // working folder checked above does.
    EXPECT_EQ(frm.ScenarioFileName(), QString::fromLatin1(SampleScenario));
    EXPECT_FALSE(frm.IsModified());
    EditDescription(frm, u"Saved in the other folder"_s);
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    // Opened by its full path, so the text must have reached the copy and not the sample of the
    // same name in the first folder.
    QFile saved(other);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Description=Saved in the other folder"));
    EXPECT_TRUE(f.Prompts().Messages.contains(u"Scenario Aurelia1940.brkscen saved"_s))
        << f.Prompts().Messages.join(u" | "_s).toStdString();
    EXPECT_EQ(RecentScenarios::Paths().constFirst(), QDir::cleanPath(other));
    ForgetRecentScenarios();
}

TEST(RecentScenarios, AFileThatIsGoneIsTakenOffTheListWithAMessage)
{
    TEditorFixture f;
    ForgetRecentScenarios();
    TfrmMain &frm = f.Frm();
    f.LoadSample();
    const QString gone = CopySampleTo(f, u"gone"_s);
    // Added after the sample was loaded, so it is entry 0.
    RecentScenarios::Add(gone);
    // Deleted only once it is listed: the menu still offers the file, and the check has to happen
    // when the entry is triggered.
    ASSERT_TRUE(QFile::remove(gone));
    f.Prompts().Messages.clear();

    Entries(frm)[0]->trigger();
    EXPECT_EQ(f.Prompts().Messages,
              QStringList{u"The scenario "_s + QDir::toNativeSeparators(gone)
                          + u" no longer exists. It has been removed from Recent Scenarios."_s});
    EXPECT_EQ(RecentScenarios::Paths(), QStringList{QDir::cleanPath(f.Path(QString::fromLatin1(SampleScenario)))});
    // This single entry is the sample, as the paths above show, not the placeholder of an empty
    // list.
    EXPECT_EQ(Entries(frm).size(), 1);
    // The scenario open before is still the one being edited.
    EXPECT_EQ(WorkingFolder(), f.Folder() + u'/');
    EXPECT_EQ(frm.ScenarioFileName(), QString::fromLatin1(SampleScenario));
    EXPECT_EQ(f.Prompts().SaveQuestions, 0);
    ForgetRecentScenarios();
}

} // namespace
