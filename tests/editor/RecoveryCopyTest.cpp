/*
 * Checks that unsaved work outlives the editor: a copy of the changed scenario and a note naming
 * its original go to a recovery folder, and a later start offers them back. The tests edit through
 * the window's own page, have the copy written directly or by its timer, and then look at the
 * files in the folder. Copies of a dead editor are either planted by hand or left by a child
 * process that is really killed. The tests that use the default recovery folder empty it first.
 * Where two fixtures appear, the second plays the next start of the editor.
 */
#include "EditorTestSupport.h"

#include "editor/CrashCopy.h"
#include "editor/EditorFolder.h"
#include "editor/GeneralInfoPage.h"
#include "editor/RecoveryCopy.h"
#include "editor/ScenarioDocument.h"
#include "model/BraskEngine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;
using TSaveAnswer = TEditorPrompts::TSaveAnswer;
using TRecoverAnswer = TEditorPrompts::TRecoverAnswer;

namespace {

// The files of a folder (and below it), by name relative to it.
QStringList FilesIn(const QString &folder)
{
    // Lists files only, so folders left empty count as nothing, and a folder that doesn't exist
    // gives an empty list. Many checks below rely on this to say that no copy, note or lock is
    // left.
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order; sorting lets callers compare whole lists.
    files.sort();
    return files;
}

// Goes through the page as a user would. The button is what carries the text into the document and
// makes it unsaved.
void EditDescription(TfrmMain &frm, const QString &text)
{
    Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s)->setPlainText(text);
    Child<QPushButton>(frm.GeneralPage(), u"btnApplyChangesDesc"_s)->click();
}

// A recovery folder of the test's own, emptied of copies before.
QString RecoveryFolder()
{
    const QString folder = DefaultRecoveryFolder();
    // Removes the folder itself with its contents, so whoever writes next has to create it again,
    // as PlantOrphan does.
    QDir(folder).removeRecursively();
    return folder;
}

// Leaves a copy as an editor that died would: the copy, the note, no live lock.
void PlantOrphan(const QString &folder, const QString &id, const TRecoveryContent &content, const QDateTime &time)
{
    // The folder may have just been removed by RecoveryFolder. A failed assertion in this helper
    // ends the helper only, not the test that called it.
    QDir().mkpath(folder);
    QFile note(folder + u'/' + id + u".note"_s);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    // The same two lines that the first test expects from the editor's own note. An empty name
    // stands for a scenario that was never saved.
    note.write((u"Name="_s + content.OriginalName + u"\nFolder="_s + content.OriginalFolder + u'\n').toUtf8());
    note.close();
    QFile copy(folder + u'/' + id + u".brkscen"_s);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(content.Scenario);
    copy.close();
    // The time is set last because writing would change it again. The file is reopened for reading
    // and writing, as opening it for writing alone would empty it.
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
    ASSERT_TRUE(copy.setFileTime(time, QFileDevice::FileModificationTime));
}

// Follows one copy through its life: none while nothing is unsaved, then written with its note,
// then removed by the save. The bytes of the scenario file are compared along the way.
TEST(RecoveryCopy, KeepsACopyOfUnsavedChangesBesideANoteAndNeverInTheScenariosFolder)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    const QString folder = RecoveryFolder();
    f.LoadSample();
    // Taken before the edit, so that writing the copy can be shown to change neither the scenario
    // file nor the list of files beside it.
    const QStringList scenarioFiles = FilesIn(f.Folder());
    const QByteArray original = FileBytes(f.Path(QString::fromLatin1(SampleScenario)));
    TRecoveryCopy &recovery = frm.Recovery();
    // In milliseconds: 120000, which is two minutes. The test therefore calls WriteNow itself and
    // doesn't wait for the timer.
    EXPECT_EQ(recovery.Interval(), 2 * 60 * 1000);

    // Nothing unsaved: no copy.
    recovery.WriteNow();
    EXPECT_FALSE(QFileInfo::exists(recovery.CopyPath()));

    EditDescription(frm, u"Unsaved work"_s);
    recovery.WriteNow();
    ASSERT_TRUE(QFileInfo::exists(recovery.CopyPath()));
    EXPECT_TRUE(recovery.CopyPath().startsWith(folder + u'/'));
    EXPECT_TRUE(recovery.CopyPath().endsWith(u".brkscen"_s));
    // The scenario and its folder are untouched; the note names the original.
    const QByteArray copy = FileBytes(recovery.CopyPath());
    // The folder is written with a slash at its end, which f.Folder() lacks; OfferRecovery
    // restores the working folder in that form too.
    EXPECT_EQ(FileBytes(recovery.NotePath()),
              (u"Name=Aurelia1940.brkscen\nFolder="_s + f.Folder() + u"/\n"_s).toUtf8());
    EXPECT_EQ(FileBytes(f.Path(QString::fromLatin1(SampleScenario))), original);
    EXPECT_EQ(FilesIn(f.Folder()), scenarioFiles);
    // A running editor's copy is its own: no other editor offers it.
    EXPECT_TRUE(FindOrphanedCopies(folder).isEmpty());

    // A save removes it; what the save wrote is what the copy held.
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    // The copy was read into memory earlier because the save deletes it.
    EXPECT_EQ(FileBytes(f.Path(QString::fromLatin1(SampleScenario))), copy);
    EXPECT_FALSE(QFileInfo::exists(recovery.CopyPath()));
    EXPECT_FALSE(QFileInfo::exists(recovery.NotePath()));
    // Stricter than the two checks above: a lock file left behind would fail here.
    EXPECT_TRUE(FilesIn(folder).isEmpty()) << FilesIn(folder).join(u", "_s).toStdString();
}

// Each case starts with a written copy and then makes it pointless in its own way. In the end the
// recovery folder must hold no file at all.
TEST(RecoveryCopy, GoesWhenNothingIsLeftToRecover)
{
    const struct
    {
        const char *What;
        std::function<void(TEditorFixture &)> Action;
    } cases[] = {
        {"undo back to the file", [](TEditorFixture &f) {
             Child<QAction>(f.Frm(), u"mniUndo"_s)->trigger();
             // After the undo nothing is unsaved, and the next write removes the copy where it
             // would otherwise renew it. Called directly, as the timer is minutes away.
             f.Frm().Recovery().WriteNow();
         }},
        {"another scenario loaded", [](TEditorFixture &f) {
             // The description is unsaved, so the load asks first; without this answer it would
             // have nothing to go on.
             f.Prompts().SaveAnswers.push_back(TSaveAnswer::Discard);
             f.LoadSample();
         }},
        {"the window closed without saving", [](TEditorFixture &f) {
             f.Prompts().SaveAnswers.push_back(TSaveAnswer::Discard);
             EXPECT_TRUE(f.Frm().close());
         }},
    };
    for (const auto &c : cases) {
        TEditorFixture f;
        TfrmMain &frm = f.Frm();
        const QString folder = RecoveryFolder();
        frm.show();
        f.LoadSample();
        EditDescription(frm, u"Unsaved work"_s);
        frm.Recovery().WriteNow();
        // Without a copy at this point, the empty folder at the end would prove nothing.
        ASSERT_TRUE(QFileInfo::exists(frm.Recovery().CopyPath())) << c.What;
        c.Action(f);
        EXPECT_TRUE(FilesIn(folder).isEmpty()) << c.What << ": " << FilesIn(folder).join(u", "_s).toStdString();
    }
}

// Leaves the writing to the timer, with an interval short enough to wait for.
TEST(RecoveryCopy, IsWrittenEveryIntervalWhileChangesAreUnsaved)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    RecoveryFolder();
    f.LoadSample();
    TRecoveryCopy &recovery = frm.Recovery();
    recovery.SetInterval(20);
    // About five intervals with nothing unsaved, and still no copy may appear.
    QTest::qWait(100);
    EXPECT_FALSE(QFileInfo::exists(recovery.CopyPath()));
    EditDescription(frm, u"First"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileBytes(recovery.CopyPath()).contains("Description=First"); }, 5000));
    EditDescription(frm, u"Second"_s);
    // The path stays the same, so the test waits for the new text and not for the file: the second
    // write has to replace the first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileBytes(recovery.CopyPath()).contains("Description=Second"); }, 5000));
}

// The first fixture supplies the original file and the lost edit, the second is the editor that
// finds the copy. The recovered scenario must again belong to the first fixture's folder, with the
// edit still unsaved.
TEST(RecoveryCopy, RecoveringOpensTheCopyAsTheOriginalWithUnsavedChanges)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    const QString folder = RecoveryFolder();
    f.LoadSample();
    EditDescription(frm, u"Lost in a crash"_s);
    // Taken while the first fixture's folder is still the working folder, because that folder goes
    // into the note.
    std::optional<TRecoveryContent> content = RecoveryContentOf(frm.Document(), WorkingFolder());
    ASSERT_TRUE(content);
    // A fixed time, since the question quotes it to the minute.
    const QDateTime time(QDate(2026, 12, 14), QTime(16, 45));
    PlantOrphan(folder, u"editor-1-1"_s, *content, time);
    // Start afresh in another folder, as the next start of the editor would.
    TEditorFixture next;
    TfrmMain &again = next.Frm();
    next.Prompts().RecoverAnswers.push_back(TRecoverAnswer::Recover);
    // True means that a copy was opened. Putting off, discarding or failing to read the copies
    // gives false, as the tests below show.
    ASSERT_TRUE(again.OfferRecovery(folder));
    EXPECT_EQ(next.Prompts().RecoverQuestions,
              QStringList{u"Recover unsaved changes to Aurelia1940.brkscen from 2026-12-14 16:45?"_s});
    EXPECT_EQ(again.ScenarioFileName(), QString::fromLatin1(SampleScenario));
    EXPECT_EQ(WorkingFolder(), f.Folder() + u'/');
    EXPECT_EQ(again.Document().Engine().Description(), u"Lost in a crash"_s);
    // The original file still lacks the recovered edit, so the scenario must count as changed
    // although it was only just opened.
    EXPECT_TRUE(again.IsModified());
    EXPECT_TRUE(again.isWindowModified());
    // The copy left behind is gone; the recovered scenario has a copy of its own at once.
    EXPECT_EQ(FilesIn(folder).filter(u"editor-1-1"_s), QStringList());
    EXPECT_TRUE(QFileInfo::exists(again.Recovery().CopyPath()));
    // Save writes the original.
    Child<QAction>(again, u"mniSave"_s)->trigger();
    // Looks in the first fixture's folder: the save has to go to the original and not to the
    // folder the second editor started in.
    EXPECT_TRUE(FileBytes(f.Path(QString::fromLatin1(SampleScenario))).contains("Description=Lost in a crash"));
    EXPECT_FALSE(again.IsModified());
    EXPECT_TRUE(FilesIn(folder).isEmpty());
}

// Discard removes a copy; Not Now keeps it, offered again at the next start, until its
// scenario is saved.
TEST(RecoveryCopy, CopiesAreOfferedNewestFirstDiscardedOrKeptUntilTheirScenarioIsSaved)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    const QString folder = RecoveryFolder();
    f.LoadSample();
    EditDescription(frm, u"Older"_s);
    PlantOrphan(folder, u"editor-7-1"_s, *RecoveryContentOf(frm.Document(), WorkingFolder()),
                QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    // A scenario never saved has no name.
    frm.Document().SetScenarioFileName(QString());
    EditDescription(frm, u"Newer"_s);
    PlantOrphan(folder, u"editor-8-1"_s, *RecoveryContentOf(frm.Document(), WorkingFolder()),
                QDateTime(QDate(2026, 12, 2), QTime(9, 0)));
    // Leaves out the lock files, which an editor may hold while it keeps a copy for later.
    const auto copies = [&] {
        QStringList files = FilesIn(folder);
        files.removeIf([](const QString &file) { return file.endsWith(u".lock"_s); });
        return files;
    };
    // In sorted order, as FilesIn gives them. The first two belong to the older copy, and
    // all.mid(0, 2) below relies on that.
    const QStringList all{u"editor-7-1.brkscen"_s, u"editor-7-1.note"_s, u"editor-8-1.brkscen"_s, u"editor-8-1.note"_s};

    {
        // Lives only in this block. Its end lets go of the copies it put off, so that the next
        // editor can be offered them again.
        TEditorFixture next;
        next.Prompts().RecoverAnswers = {TRecoverAnswer::Keep, TRecoverAnswer::Keep};
        EXPECT_FALSE(next.Frm().OfferRecovery(folder));
        EXPECT_EQ(next.Prompts().RecoverQuestions,
                  QStringList({u"Recover unsaved changes to a new scenario from 2026-12-02 09:00?"_s,
                               u"Recover unsaved changes to Aurelia1940.brkscen from 2026-12-01 09:00?"_s}));
        EXPECT_EQ(copies(), all);
        EXPECT_TRUE(FindOrphanedCopies(folder).isEmpty()) << "the editor that put them off holds them";
        EXPECT_FALSE(next.Frm().IsModified());
    }

    TEditorFixture next;
    TfrmMain &again = next.Frm();
    // The answers are used in the order of the questions, newest copy first: Discard removes
    // editor-8-1 and Keep leaves editor-7-1.
    next.Prompts().RecoverAnswers = {TRecoverAnswer::Discard, TRecoverAnswer::Keep};
    EXPECT_FALSE(again.OfferRecovery(folder));
    EXPECT_EQ(next.Prompts().RecoverQuestions.size(), 2);
    EXPECT_EQ(copies(), all.mid(0, 2));
    EXPECT_TRUE(again.ScenarioFileName().isEmpty());

    // Saving another scenario leaves the copy; saving its own scenario removes it.
    again.Document().SetScenarioFileName(u"Other.brkscen"_s);
    Child<QAction>(again, u"mniSave"_s)->trigger();
    EXPECT_EQ(copies(), all.mid(0, 2));
    // Loads the original from the first fixture's folder, so that both name and folder agree with
    // the note of the kept copy.
    ASSERT_TRUE(again.LoadScenarioPath(f.Path(QString::fromLatin1(SampleScenario))));
    Child<QAction>(again, u"mniSave"_s)->trigger();
    // Message 0 came from saving the other scenario. value() gives an empty string when there is
    // no second message, so a missing one fails the check and doesn't end the program.
    EXPECT_EQ(next.Prompts().Messages.value(1), u"Scenario Aurelia1940.brkscen saved"_s)
        << next.Prompts().Messages.join(u" | "_s).toStdString();
    EXPECT_TRUE(copies().isEmpty()) << copies().join(u", "_s).toStdString();
}

// The real question: Enter recovers, Escape keeps the copy; neither deletes it.
TEST(RecoveryCopy, TheQuestionRecoversOnEnterAndKeepsTheCopyOnEscape)
{
    // No fixture is made here, and a message box needs the application object.
    EnsureApplication();
    const struct
    {
        Qt::Key Key;
        TRecoverAnswer Answer;
    } cases[] = {{Qt::Key_Return, TRecoverAnswer::Recover}, {Qt::Key_Escape, TRecoverAnswer::Keep}};
    for (const auto &c : cases) {
        QStringList buttons;
        // AskRecover doesn't return until the box is answered, so the key has to come from a timer
        // that fires in the box's own event loop.
        QTimer press;
        press.setInterval(10);
        QObject::connect(&press, &QTimer::timeout, [&] {
            QWidget *box = QApplication::activeModalWidget();
            // The box may not be up at the first timeout; the timer repeats every 10 ms until it
            // is.
            if (!box)
                return;
            press.stop();
            // Read before the key is pressed, as the key closes the box.
            for (const QPushButton *button : box->findChildren<QPushButton *>())
                buttons << button->text();
            QTest::keyClick(box, c.Key);
        });
        press.start();
        TEditorPrompts prompts;
        EXPECT_EQ(prompts.AskRecover(nullptr, u"Recover unsaved changes to a new scenario from 2026-12-02 09:00?"_s),
                  c.Answer)
            << int(c.Key);
        // findChildren doesn't follow the order on screen, so only the set of buttons is checked.
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({u"Discard"_s, u"Not Now"_s, u"Recover"_s}));
    }
}

TEST(RecoveryCopy, ACopyThatCannotBeReadIsKeptForAnotherTry)
{
    TEditorFixture f;
    const QString folder = RecoveryFolder();
    TRecoveryContent content;
    // Can't be loaded: the map set names a missing file and the count is not a number.
    content.Scenario = "MapSet=Missing.mapset\r\nNationCount=x\r\n";
    content.OriginalName = u"Broken.brkscen"_s;
    content.OriginalFolder = f.Folder() + u'/';
    PlantOrphan(folder, u"editor-9-1"_s, content, QDateTime::currentDateTime());
    f.Prompts().RecoverAnswers.push_back(TRecoverAnswer::Recover);
    // The answer was Recover, yet the result is false because no scenario was opened.
    EXPECT_FALSE(f.Frm().OfferRecovery(folder));
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages[0].contains(u"editor-9-1.brkscen"_s)) << f.Prompts().Messages[0].toStdString();
    EXPECT_EQ(FilesIn(folder), QStringList({u"editor-9-1.brkscen"_s, u"editor-9-1.note"_s}));
    // Unlike a copy put off with Not Now, which its editor holds, this one can be found again at
    // once.
    EXPECT_EQ(FindOrphanedCopies(folder).size(), 1);
}

// ---- an editor killed, and the next one started ----

constexpr const char *ChildScenario = "BRASK_RECOVERY_CHILD_SCENARIO";

// Run only as the child of the test below: an editor that loads the scenario named in the
// environment, makes an edit, says so on its output and runs until it is killed.
TEST(RecoveryChild, EditsAndRunsUntilKilled)
{
    // The variable is set only by the parent test. In an ordinary run this test is skipped, as it
    // would otherwise never end.
    if (!qEnvironmentVariableIsSet(ChildScenario))
        GTEST_SKIP() << "runs as the child of RecoveryCopy.SurvivesTheEditorBeingKilled";
    EnsureApplication();
    const QString scenario = qEnvironmentVariable(ChildScenario);
    SetWorkingFolder(QFileInfo(scenario).absolutePath());
    TfrmMain frm;
    auto prompts = std::make_unique<TScriptedPrompts>();
    // The window owns the prompts after the move, so this reference is the way to read their
    // messages and is good only while frm keeps them.
    TScriptedPrompts &answers = *prompts;
    frm.SetPrompts(std::move(prompts));
    frm.Recovery().SetInterval(DefaultRecoveryInterval());
    InstallCrashCopyHandlers();
    frm.show();
    ASSERT_TRUE(frm.LoadScenarioPath(scenario));
    EditDescription(frm, u"Edited before the end"_s);
    ASSERT_TRUE(answers.Messages.isEmpty()) << answers.Messages.join(u" | "_s).toStdString();
    // The signal may come as soon as the parent reads the line below, so it is not printed until
    // the crash copy is ready for the handler to write.
    ASSERT_TRUE(QTest::qWaitFor([&] { return HoldsCrashCopy(&frm.Recovery()); }, 10000));
    std::printf("edited\n");
    // Output to a pipe is buffered, and the event loop below doesn't return. Without the flush the
    // parent would wait in vain for the line.
    std::fflush(stdout);
    // Keeps the timer running, which the first case needs for its copy. The parent's signal ends
    // the process here.
    QCoreApplication::exec();
}

// Starts this test program again as a second editor, ends it by a signal once it has an unsaved
// edit, and lets the window of this process recover what it left. One case relies on the timer's
// copy, the other on the crash handler.
TEST(RecoveryCopy, SurvivesTheEditorBeingKilled)
{
    // 3600000 ms is one hour, far beyond the longest wait below, while 50 ms brings a copy almost
    // at once.
    const struct
    {
        const char *What;
        const char *Interval; // milliseconds
        bool Terminate;       // SIGTERM, or else SIGKILL once a copy was written
    } cases[] = {
        {"killed after a copy was written", "50", false},
        // Long before the first copy is due: only the crash handler can write it.
        {"terminated before any copy was due", "3600000", true},
    };
    for (const auto &c : cases) {
        TEditorFixture f;
        // The child's settings and data go below this folder, so its copies can be counted apart
        // from those of this process.
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"BRASK_TEST_OWN_FOLDERS"_s, u"1"_s);
        environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        // Lets the child show its window on a machine without a display.
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"BRASK_RECOVERY_INTERVAL_MS"_s, QString::fromLatin1(c.Interval));
        environment.insert(QString::fromLatin1(ChildScenario), f.Path(QString::fromLatin1(SampleScenario)));
        QProcess editor;
        editor.setProcessEnvironment(environment);
        // The child's errors appear among those of this test, while its output stays readable for
        // the marker line.
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(QCoreApplication::applicationFilePath(),
                     {u"--gtest_filter=RecoveryChild.EditsAndRunsUntilKilled"_s});
        ASSERT_TRUE(editor.waitForStarted()) << c.What;
        QByteArray output;
        // Also stops when the child has ended, so an early failure there is reported at once and
        // not after a minute.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            output += editor.readAllStandardOutput();
            return output.contains("edited\n") || editor.state() == QProcess::NotRunning;
        }, 60000)) << c.What;
        ASSERT_TRUE(output.contains("edited\n")) << c.What << ": " << output.toStdString();
        const auto copies = [&] { return FilesIn(home.filePath(u"data"_s)).filter(u".brkscen"_s); };
        if (c.Terminate) {
            // Shows that a copy found after the signal was written because of it and not by the
            // timer.
            EXPECT_TRUE(copies().isEmpty()) << c.What;
            editor.terminate();
        } else {
            // The marker can come before the first interval is over. SIGKILL can't be handled, so
            // the copy must be on disk before the kill.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !copies().isEmpty(); }, 10000)) << c.What;
            editor.kill();
        }
        ASSERT_TRUE(editor.waitForFinished(10000)) << c.What;
        // Holds for SIGTERM too: after writing its copy the handler must let the signal end the
        // process, and a normal exit would fail.
        EXPECT_EQ(editor.exitStatus(), QProcess::CrashExit) << c.What;
        ASSERT_EQ(copies().size(), 1) << c.What;
        // Derived from the copy's own path, so the test needn't know where below the data folder
        // the child keeps its copies.
        const QString folder = QFileInfo(home.filePath(u"data/"_s) + copies()[0]).absolutePath();
        EXPECT_FALSE(folder.startsWith(f.Folder())) << c.What;

        // The next start offers the copy and recovers the edit into the original.
        f.Prompts().RecoverAnswers.push_back(TRecoverAnswer::Recover);
        // This window never loaded the sample, so the name and description checked below can come
        // only from the copy and its note.
        ASSERT_TRUE(f.Frm().OfferRecovery(folder)) << c.What;
        ASSERT_EQ(f.Prompts().RecoverQuestions.size(), 1) << c.What;
        EXPECT_TRUE(f.Prompts().RecoverQuestions[0].startsWith(u"Recover unsaved changes to Aurelia1940.brkscen from "_s))
            << f.Prompts().RecoverQuestions[0].toStdString();
        EXPECT_EQ(f.Frm().Document().Engine().Description(), u"Edited before the end"_s) << c.What;
        EXPECT_EQ(f.Frm().ScenarioFileName(), QString::fromLatin1(SampleScenario)) << c.What;
        EXPECT_TRUE(f.Frm().IsModified()) << c.What;
        EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u" | "_s).toStdString();
        // The copy recovered is gone: the start after this one has nothing to offer.
        EXPECT_TRUE(FindOrphanedCopies(folder).isEmpty()) << c.What;
    }
}

} // namespace
