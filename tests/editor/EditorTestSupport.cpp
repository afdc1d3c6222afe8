/*
 * Lets the editor's tests run the real main form without a person at the screen. Scripted prompts
 * stand in for message boxes, questions and dialogs: a test queues answers in the order they will
 * be asked for, and a question with no answer left fails the test and gets a cancelling or neutral
 * reply, so the run goes on. The fixture gives each test its own copy of the samples and a fresh
 * form, while the one application object is shared by the whole process. The remaining helpers
 * read lists, set their current row and prepare a shown map page.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include "EditorTestSupport.h"

#include "editor/EditorFolder.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // The user's own settings (Recent Scenarios) and application data (recovery copies) are
    // never touched: the run gets folders of its own, unless the process that started this
    // one chose them (BRASK_TEST_OWN_FOLDERS).
    if (!qEnvironmentVariableIsSet("BRASK_TEST_OWN_FOLDERS")) {
        // Static, so the folder lasts until the process ends and is not removed when this function
        // returns.
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"config"_s)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(u"data"_s)));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.filePath(u"config"_s));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.filePath(u"config"_s));
    }
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "brask_editor_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: input devices the events create must outlive every static.
    static QApplication *app = new QApplication(argc, argv);
    Q_UNUSED(app);
    QApplication::setApplicationName(u"Brask 4 Scenario Editor"_s);
}

void TScriptedPrompts::ShowMessage(QWidget *, const QString &text)
{
    Messages << text;
}

TEditorPrompts::TSaveAnswer TScriptedPrompts::AskSaveChanges(QWidget *)
{
    // Counted before the queue is looked at, so an unexpected question is counted too.
    ++SaveQuestions;
    if (SaveAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: Save changes to the scenario?";
        return TSaveAnswer::Cancel;
    }
    const TSaveAnswer answer = SaveAnswers.front();
    SaveAnswers.pop_front();
    return answer;
}

TEditorPrompts::TApplyAnswer TScriptedPrompts::AskApplyChanges(QWidget *, const QString &record)
{
    ApplyQuestions << record;
    if (ApplyAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: Apply the changes to " << record.toStdString() << "?";
        return TApplyAnswer::Cancel;
    }
    const TApplyAnswer answer = ApplyAnswers.front();
    ApplyAnswers.pop_front();
    return answer;
}

TEditorPrompts::TRecoverAnswer TScriptedPrompts::AskRecover(QWidget *, const QString &question)
{
    RecoverQuestions << question;
    if (RecoverAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << question.toStdString();
        return TRecoverAnswer::Keep;
    }
    const TRecoverAnswer answer = RecoverAnswers.front();
    RecoverAnswers.pop_front();
    return answer;
}

bool TScriptedPrompts::Confirm(QWidget *, const QString &text)
{
    Confirmations << text;
    if (ConfirmAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool answer = ConfirmAnswers.front();
    ConfirmAnswers.pop_front();
    return answer;
}

bool TScriptedPrompts::ExecDialog(QDialog *dialog)
{
    if (DialogAnswers.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << dialog->windowTitle().toStdString();
        return false;
    }
    // The answer is copied and taken off the queue before it runs, so a dialog opened from inside
    // it finds its own answer at the front.
    const auto answer = DialogAnswers.front();
    DialogAnswers.pop_front();
    return answer(dialog);
}

QString TScriptedPrompts::OpenFileName(QWidget *, const TFileDialogSettings &settings)
{
    // The settings are recorded even when no answer is waiting, so a test can check what the
    // dialog was asked to show.
    OpenDialogs << settings;
    if (OpenAnswers.empty()) {
        ADD_FAILURE() << "unexpected open dialog: " << settings.Title.toStdString();
        return QString();
    }
    const QString answer = OpenAnswers.front();
    OpenAnswers.pop_front();
    return answer;
}

QString TScriptedPrompts::SaveFileName(QWidget *, const TFileDialogSettings &settings)
{
    if (SaveAsAnswers.empty()) {
        ADD_FAILURE() << "unexpected save dialog: " << settings.Title.toStdString();
        return QString();
    }
    const QString answer = SaveAsAnswers.front();
    SaveAsAnswers.pop_front();
    return answer;
}

bool TScriptedPrompts::InputQuery(QWidget *, const QString &title, const QString &, QString &text)
{
    if (InputAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << title.toStdString();
        return false;
    }
    const std::optional<QString> answer = InputAnswers.front();
    InputAnswers.pop_front();
    // An answer without a value plays the user cancelling: text stays as it was. An empty string
    // is a different case, as it is accepted and stored.
    if (!answer)
        return false;
    text = *answer;
    return true;
}

TEditorFixture::TEditorFixture()
{
    // Comes before the form, because Qt widgets cannot be created without an application object.
    EnsureApplication();
    const QString samples = QStringLiteral(BRASK_SOURCE_DIR) + u"/samples"_s;
    // Takes the files directly in the folder and does not go into subfolders. Tests work on these
    // copies, so saving leaves the samples unchanged.
    QDirIterator files(samples, QDir::Files);
    while (files.hasNext()) {
        files.next();
        QFile::copy(files.filePath(), m_dir.filePath(files.fileName()));
    }
    m_oldCurrent = QDir::currentPath();
    // Both folders are set before the form is built, so it starts out in the copied samples.
    QDir::setCurrent(m_dir.path());
    SetWorkingFolder(m_dir.path());
    m_frm = std::make_unique<TfrmMain>();
    auto prompts = std::make_unique<TScriptedPrompts>();
    // The form takes ownership of the prompts below; this plain pointer stays for queueing answers
    // and is valid as long as the form keeps them.
    m_prompts = prompts.get();
    m_frm->SetPrompts(std::move(prompts));
}

TEditorFixture::~TEditorFixture()
{
    // The form goes first, while its folder is still current, and before the stored layout is
    // removed, so a layout written as it closes is removed as well.
    m_frm.reset();
    QDir::setCurrent(m_oldCurrent);
    SetWorkingFolder(QString());
    // A window closed keeps its layout for the next one: the next test starts from the defaults.
    QSettings(u"Brask"_s, u"Brask 4 Scenario Editor"_s).remove(u"Window"_s);
}

void TEditorFixture::LoadSample()
{
    // Loads through the menu action as a user would, with the path queued for the open dialog. The
    // form must then report the bare file name, not the full path, and have shown no message.
    m_prompts->OpenAnswers.push_back(Path(QString::fromLatin1(SampleScenario)));
    Child<QAction>(*m_frm, u"mniLoad"_s)->trigger();
    ASSERT_EQ(m_frm->ScenarioFileName(), QString::fromLatin1(SampleScenario));
    ASSERT_TRUE(m_prompts->Messages.isEmpty()) << m_prompts->Messages.join(u" | "_s).toStdString();
}

QStringList Texts(const QAbstractItemView *list)
{
    // Reads the first column through the model, so it works for any item view and not just for
    // QListWidget.
    QStringList texts;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        texts << list->model()->index(i, 0).data().toString();
    return texts;
}

void SetCurrentRow(QAbstractItemView *list, int row)
{
    // ClearAndSelect makes the row the sole selection as well as the current one; an invalid row
    // gives an invalid index.
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

QStringList Texts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

void TShownMapPageTest::SetUp()
{
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    frm.resize(900, 700);
    frm.show();
    frm.ShowPage(frm.MapPage());
    // Handles the pending show and layout events, so the view has its real size before a test uses
    // its coordinates.
    QApplication::processEvents();
    page = &frm.MapPage();
    view = Child<TSpriteSurfaceView>(page, u"surfaceView"_s);
    document = &frm.Document();
    surface = document->Surface();
    stack = document->UndoStack();
}
