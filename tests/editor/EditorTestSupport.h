#pragma once

#include "editor/BorderDefensesForm.h"
#include "editor/ChildNamed.h"
#include "editor/EditorPrompts.h"
#include "editor/FindBox.h"
#include "editor/GeneralInfoPage.h"
#include "editor/MapPage.h"
#include "editor/NationsPage.h"
#include "editor/ProblemsChecker.h"
#include "editor/ProblemsDock.h"
#include "editor/RandomEventsPage.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ResearchPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/ScenarioEditorMainForm.h"
#include "editor/SelectMapSetForm.h"
#include "editor/SpecifyForcesForm.h"
#include "editor/VictoryConditionsGroup.h"
#include "model/BraskEngine.h"

#include <QByteArray>
#include <QUndoStack>
#include <QObject>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <ostream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

// Failed expectations show texts as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A file's whole content, or nothing when it cannot be read.
inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The child of `parent` (at any depth) with the object name `name` and the type W. A child that
// is missing fails the test with its name and ends the test.
template <class W>
W *Child(const QObject &parent, const QString &name)
{
    if (W *child = ChildNamed<W>(parent, name))
        return child;
    const std::string text = "no child \"" + name.toStdString() + "\" in \"" + parent.objectName().toStdString() + '"';
    ADD_FAILURE() << text;
    throw std::runtime_error(text);
}
template <class W>
W *Child(const QObject *parent, const QString &name)
{
    return Child<W>(*parent, name);
}

// The application object of the whole test run (offscreen platform from ctest).
void EnsureApplication();

// Answers the window's questions from scripted queues and records every message shown.
// A question with no scripted answer is a test failure, answered with Cancel.
class QAbstractItemView;
class QComboBox;

// The texts of a list or a drop-down list, in order.
QStringList Texts(const QAbstractItemView *list);
QStringList Texts(const QComboBox *combo);
// Makes the entry at `row` a single-selection list's current and selected one, as a click on
// it does; none for a row outside the list.
void SetCurrentRow(QAbstractItemView *list, int row);

class TScriptedPrompts : public TEditorPrompts
{
public:
    QStringList Messages;
    int SaveQuestions = 0;
    std::deque<TSaveAnswer> SaveAnswers;
    // The records "Apply the changes to <record>?" was asked about, and the answers to give.
    QStringList ApplyQuestions;
    std::deque<TApplyAnswer> ApplyAnswers;
    // Texts of the recovery questions and their answers.
    QStringList RecoverQuestions;
    std::deque<TRecoverAnswer> RecoverAnswers;
    // Texts of Yes/No questions and their answers.
    QStringList Confirmations;
    std::deque<bool> ConfirmAnswers;
    std::deque<QString> OpenAnswers;
    // The settings of every open dialog asked for.
    QList<TFileDialogSettings> OpenDialogs;
    std::deque<QString> SaveAsAnswers;
    std::deque<std::optional<QString>> InputAnswers; // none: cancelled
    // Runs instead of the modal dialog; answers OK or Cancel.
    std::deque<std::function<bool(QDialog *)>> DialogAnswers;

    void ShowMessage(QWidget *parent, const QString &text) override;
    TSaveAnswer AskSaveChanges(QWidget *parent) override;
    TApplyAnswer AskApplyChanges(QWidget *parent, const QString &record) override;
    TRecoverAnswer AskRecover(QWidget *parent, const QString &question) override;
    bool Confirm(QWidget *parent, const QString &text) override;
    bool ExecDialog(QDialog *dialog) override;
    QString OpenFileName(QWidget *parent, const TFileDialogSettings &settings) override;
    QString SaveFileName(QWidget *parent, const TFileDialogSettings &settings) override;
    bool InputQuery(QWidget *parent, const QString &title, const QString &prompt, QString &text) override;
};

// A working folder with the sample scenario and its map set, made the editor's folder and
// the current folder while it lives, and a main window answering through scripted prompts.
class TEditorFixture
{
public:
    TEditorFixture();
    ~TEditorFixture();

    QString Path(const QString &name) const { return m_dir.filePath(name); }
    QString Folder() const { return m_dir.path(); }
    // Loads the sample scenario as File > Load does with that file chosen.
    void LoadSample();

    TfrmMain &Frm() { return *m_frm; }
    TScriptedPrompts &Prompts() { return *m_prompts; }

private:
    QTemporaryDir m_dir;
    QString m_oldCurrent;
    std::unique_ptr<TfrmMain> m_frm;
    TScriptedPrompts *m_prompts = nullptr;
};

// The sample loaded in a shown window of 900 x 700 with the Map page in front: what the tests
// of the map tools work on.
class TShownMapPageTest : public testing::Test
{
protected:
    void SetUp() override;

    TEditorFixture f;
    TMapPage *page = nullptr;
    TSpriteSurfaceView *view = nullptr;
    TScenarioDocument *document = nullptr;
    TZoneSpriteSurface *surface = nullptr;
    QUndoStack *stack = nullptr;
};

inline constexpr const char *SampleScenario = "Aurelia1940.brkscen";
