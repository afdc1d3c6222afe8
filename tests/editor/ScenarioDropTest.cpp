/*
 * Checks what happens when files are dragged onto the editor. The choice of a scenario among the
 * dragged addresses is tested by itself; the other tests send drag events to widgets of a shown
 * window and look at the working folder, the document and the questions asked. A drop that carries
 * a scenario is taken at once, but the scenario opens later from the event loop, which the drag
 * helper runs before it returns. Drags without a scenario file are left to the controls.
 */
#include "EditorTestSupport.h"

#include "editor/EditorFolder.h"
#include "editor/GeneralInfoPage.h"
#include "editor/ScenarioDrop.h"
#include "model/BraskEngine.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TSaveAnswer = TEditorPrompts::TSaveAnswer;

namespace {

// The caller owns the result and must keep it alive during the drop, as the drag events hold a
// bare pointer to it.
std::unique_ptr<QMimeData> FilesData(const QList<QUrl> &urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

// Drags the data over `target` and drops it there, as the platform delivers a drag; answers
// whether the drop was taken.
bool DragAndDrop(QWidget *target, const QMimeData *data)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // A drag begins with an enter event, by which the target says whether it wants the data; the
    // drop follows at the same point, the middle of the widget.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // The scenario opens once the drag is over.
    QCoreApplication::processEvents();
    // The drop is sent even after a refused enter, so its result alone would not show that the
    // drag was welcome.
    return enter.isAccepted() && drop.isAccepted();
}

QString CopySampleTo(TEditorFixture &f, const QString &folder)
{
    QDir(f.Folder()).mkpath(folder);
    // Listing files alone leaves out the new folder. The map set goes along because a scenario
    // reads it from its own folder.
    for (const QString &name : QDir(f.Folder()).entryList(QDir::Files))
        QFile::copy(f.Path(name), f.Path(folder + u'/' + name));
    return f.Path(folder + u'/' + QString::fromLatin1(SampleScenario));
}

TEST(ScenarioDrop, TakesTheFirstLocalScenarioFileADragCarries)
{
    // This test makes no fixture, so it sets up the application itself.
    EnsureApplication();
    const struct
    {
        const char *What;
        QList<QUrl> Urls;
        QString Expected;
    } cases[] = {
        {"a scenario", {QUrl::fromLocalFile(u"/maps/Europe.brkscen"_s)}, u"/maps/Europe.brkscen"_s},
        {"letter case of the suffix ignored", {QUrl::fromLocalFile(u"/maps/EUROPE.BRKSCEN"_s)}, u"/maps/EUROPE.BRKSCEN"_s},
        {"other files before it skipped",
         {QUrl::fromLocalFile(u"/maps/Europe.mapset"_s), QUrl::fromLocalFile(u"/maps/b.brkscen"_s),
          QUrl::fromLocalFile(u"/maps/c.brkscen"_s)},
         u"/maps/b.brkscen"_s},
        {"a map set only", {QUrl::fromLocalFile(u"/maps/Europe.mapset"_s)}, QString()},
        {"a scenario on the web", {QUrl(u"https://example.org/Europe.brkscen"_s)}, QString()},
        {"a name merely containing the suffix", {QUrl::fromLocalFile(u"/maps/Europe.brkscen.bak"_s)}, QString()},
    };
    // The temporary data lives until the end of the statement, long enough for the call. Where b
    // and c are both scenarios, the first in drag order wins.
    for (const auto &c : cases)
        EXPECT_EQ(DroppedScenarioFile(FilesData(c.Urls).get()), c.Expected) << c.What;
    // A path sent as plain text is no file drag, even with the right suffix, and null data gives
    // an empty name as well.
    QMimeData text;
    text.setText(u"/maps/Europe.brkscen"_s);
    EXPECT_EQ(DroppedScenarioFile(&text), QString()) << "plain text";
    EXPECT_EQ(DroppedScenarioFile(nullptr), QString());
}

TEST(ScenarioDrop, AScenarioDroppedOnTheWindowOrATextFieldOpensAfterTheUnsavedChangesQuestion)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    frm.show();
    f.LoadSample();
    const QString other = CopySampleTo(f, u"other"_s);
    QPlainTextEdit *memo = Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s);
    memo->setPlainText(u"Changed here"_s);
    // Applying the text leaves unsaved changes, which bring up the question on both drops below.
    Child<QPushButton>(frm.GeneralPage(), u"btnApplyChangesDesc"_s)->click();
    const auto data = FilesData({QUrl::fromLocalFile(other)});

    // Cancel: the drop is taken, nothing opens, and the text field did not take the address.
    f.Prompts().SaveAnswers.push_back(TSaveAnswer::Cancel);
    // The viewport is the child widget that receives a text edit's drags.
    EXPECT_TRUE(DragAndDrop(memo->viewport(), data.get()));
    EXPECT_EQ(f.Prompts().SaveQuestions, 1);
    EXPECT_EQ(memo->toPlainText(), u"Changed here"_s);
    EXPECT_EQ(WorkingFolder(), f.Folder() + u'/');

    // Discard: the dropped scenario opens in its own folder.
    f.Prompts().SaveAnswers.push_back(TSaveAnswer::Discard);
    EXPECT_TRUE(DragAndDrop(Child<QTabWidget>(frm, u"PageControl1"_s), data.get()));
    EXPECT_EQ(f.Prompts().SaveQuestions, 2);
    // The copy has the sample's file name, so the folder and the freshly read description, not the
    // name, show that the other file was opened.
    EXPECT_EQ(WorkingFolder(), f.Path(u"other/"_s));
    EXPECT_EQ(frm.ScenarioFileName(), QString::fromLatin1(SampleScenario));
    EXPECT_EQ(frm.Document().Engine().Description(), u"The continent of Aurelia on the eve of war, generated."_s);
    EXPECT_FALSE(frm.IsModified());
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u" | "_s).toStdString();
}

TEST(ScenarioDrop, OtherDragsAreLeftToTheControls)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    frm.show();
    f.LoadSample();
    const auto mapSet = FilesData({QUrl::fromLocalFile(f.Path(u"Aurelia.mapset"_s))});
    EXPECT_FALSE(DragAndDrop(Child<QTabWidget>(frm, u"PageControl1"_s), mapSet.get()));
    // Text dropped on a text field still lands there.
    QMimeData text;
    text.setText(u" and more"_s);
    QPlainTextEdit *memo = Child<QPlainTextEdit>(frm.GeneralPage(), u"memoScenDesc"_s);
    memo->setPlainText(u"Plain"_s);
    memo->moveCursor(QTextCursor::End);
    // The text may land at the drop point instead of the cursor, so the test asks merely that it
    // is contained.
    DragAndDrop(memo->viewport(), &text);
    EXPECT_TRUE(memo->toPlainText().contains(u"and more"_s)) << memo->toPlainText().toStdString();
    EXPECT_EQ(frm.ScenarioFileName(), QString::fromLatin1(SampleScenario));
    EXPECT_EQ(f.Prompts().SaveQuestions, 0);
}

} // namespace
