#pragma once

#include <QString>

class QDialog;
class QWidget;

// What a file dialog is asked for. Filters are written as "Text (*.ext)" entries joined by
// ";;", the way the platform dialog takes them.
struct TFileDialogSettings
{
    QString Title;
    QString DefaultSuffix;
    QString Filter;
    bool OverwritePrompt = false; // save dialogs: ask before replacing a file
    bool FileMustExist = false;   // open dialogs
};

// Every modal question the editor asks goes through this service, so that tests can answer
// them. The window owns one; tests replace it with their own.
class TEditorPrompts
{
public:
    enum class TSaveAnswer { Save, Discard, Cancel };
    enum class TApplyAnswer { Apply, Discard, Cancel };
    enum class TRecoverAnswer { Recover, Discard, Keep };

    virtual ~TEditorPrompts() = default;

    // A plain message box with an OK button.
    virtual void ShowMessage(QWidget *parent, const QString &text);
    // "Save changes to the scenario?" with Save, Discard and Cancel.
    virtual TSaveAnswer AskSaveChanges(QWidget *parent);
    // "Apply the changes to <record>?" with Apply, Discard and Cancel: fields typed on a page
    // and not applied to the record they show.
    virtual TApplyAnswer AskApplyChanges(QWidget *parent, const QString &record);
    // "Recover unsaved changes to <name> from <time>?" with Recover (the default), Discard and
    // Not Now; Escape and closing the box answer Not Now, which keeps the copy.
    virtual TRecoverAnswer AskRecover(QWidget *parent, const QString &question);
    // A question with Yes and No; true for Yes.
    virtual bool Confirm(QWidget *parent, const QString &text);
    // Runs a modal dialog; true when it closed with the OK result.
    virtual bool ExecDialog(QDialog *dialog);
    // The chosen path, or an empty text when the dialog was cancelled.
    virtual QString OpenFileName(QWidget *parent, const TFileDialogSettings &settings);
    virtual QString SaveFileName(QWidget *parent, const TFileDialogSettings &settings);
    // A text input question; false when it was cancelled (the text is then unchanged).
    virtual bool InputQuery(QWidget *parent, const QString &title, const QString &prompt, QString &text);
};

// The question every delete asks, naming what goes ("Delete the nation \"Valdoria\"?"), with
// Yes and No and No the default; true for Yes.
bool ConfirmDelete(TEditorPrompts &prompts, QWidget *parent, const QString &what);
