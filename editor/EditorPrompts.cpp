/*
 * Builds the editor's modal boxes on the stack, runs each to its end and turns the button pressed
 * into an enum, a bool or a path. Nothing is kept between calls, so every question stands alone.
 * Leaving a box without a choice maps to the answer that changes nothing: Cancel, Keep, No or an
 * empty path. ConfirmDelete only words its question and goes through the virtual Confirm, so a
 * replaced service answers it too.
 */
#include "editor/EditorPrompts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

void TEditorPrompts::ShowMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(parent);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

TEditorPrompts::TSaveAnswer TEditorPrompts::AskSaveChanges(QWidget *parent)
{
    QMessageBox box(parent);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setIcon(QMessageBox::Question);
    box.setText(u"Save changes to the scenario?"_s);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return TSaveAnswer::Save;
    case QMessageBox::Discard:
        return TSaveAnswer::Discard;
    // Escape and the window's close button also land here, because QMessageBox takes its Cancel
    // button as the escape button.
    default:
        return TSaveAnswer::Cancel;
    }
}

TEditorPrompts::TApplyAnswer TEditorPrompts::AskApplyChanges(QWidget *parent, const QString &record)
{
    QMessageBox box(parent);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setIcon(QMessageBox::Question);
    box.setText(u"Apply the changes to "_s + record + u'?');
    box.setStandardButtons(QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Apply);
    switch (box.exec()) {
    case QMessageBox::Apply:
        return TApplyAnswer::Apply;
    case QMessageBox::Discard:
        return TApplyAnswer::Discard;
    // As in AskSaveChanges, closing the box counts as Cancel, so typed fields are neither applied
    // nor dropped by accident.
    default:
        return TApplyAnswer::Cancel;
    }
}

TEditorPrompts::TRecoverAnswer TEditorPrompts::AskRecover(QWidget *parent, const QString &question)
{
    QMessageBox box(parent);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setIcon(QMessageBox::Question);
    box.setText(question);
    box.setInformativeText(u"Not Now keeps the copy: it is offered again at the next start until the scenario is "
                           u"saved or the copy is discarded."_s);
    // These buttons carry their own captions and are no standard buttons, so exec() returns no
    // StandardButton to switch on; the pointers are kept to compare with clickedButton().
    QPushButton *recover = box.addButton(u"Recover"_s, QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(u"Discard"_s, QMessageBox::DestructiveRole);
    QPushButton *keep = box.addButton(u"Not Now"_s, QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    // Names the answer for Escape and for closing the box, so that neither can discard the
    // recovery copy.
    box.setEscapeButton(keep);
    box.exec();
    if (box.clickedButton() == recover)
        return TRecoverAnswer::Recover;
    if (box.clickedButton() == discard)
        return TRecoverAnswer::Discard;
    return TRecoverAnswer::Keep;
}

bool TEditorPrompts::Confirm(QWidget *parent, const QString &text)
{
    QMessageBox box(parent);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setIcon(QMessageBox::Question);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Return pressed without reading answers No; Escape does too, as No is the only button with a
    // rejecting role.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool ConfirmDelete(TEditorPrompts &prompts, QWidget *parent, const QString &what)
{
    return prompts.Confirm(parent, u"Delete "_s + what + u'?');
}

bool TEditorPrompts::ExecDialog(QDialog *dialog)
{
    return dialog->exec() == QDialog::Accepted;
}

QString TEditorPrompts::OpenFileName(QWidget *parent, const TFileDialogSettings &settings)
{
    // Starts in the process's current folder, not in WorkingFolder(); the two agree only while the
    // caller keeps them in step.
    QFileDialog dialog(parent, settings.Title, QDir::currentPath(), settings.Filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a name that does not exist yet, so a caller that leaves FileMustExist
    // false must be ready for a path without a file.
    dialog.setFileMode(settings.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(settings.DefaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString TEditorPrompts::SaveFileName(QWidget *parent, const TFileDialogSettings &settings)
{
    QFileDialog dialog(parent, settings.Title, QDir::currentPath(), settings.Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(settings.DefaultSuffix);
    // The Qt option is worded the other way round, hence the negation: OverwritePrompt false sets
    // DontConfirmOverwrite, and an existing file is then returned without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.OverwritePrompt);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool TEditorPrompts::InputQuery(QWidget *parent, const QString &title, const QString &prompt, QString &text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &ok);
    // On cancel getText returns a null string, so the caller's text is replaced only after OK; an
    // empty answer confirmed with OK does replace it.
    if (ok)
        text = answer;
    return ok;
}
