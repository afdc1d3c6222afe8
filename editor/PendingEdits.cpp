/*
 * Settles the edits a page still holds before a command goes on, and reads or empties mixed sets
 * of input widgets for such pages. ResolvePendingEdits reaches the page only through
 * TPendingEdits, while the two field helpers pick the action by each widget's runtime type.
 */
#include "editor/PendingEdits.h"

#include "editor/PromptService.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

bool ResolvePendingEdits(TPromptService &prompts, TPendingEdits &page)
{
    const QString record = page.PendingRecord();
    if (record.isEmpty())
        return true;
    switch (prompts.Prompts().AskApplyChanges(prompts.Window(), record)) {
    case TEditorPrompts::TApplyAnswer::Apply: {
        bool applied = false;
        // The answer comes back through the captured reference. It starts as false, so a run that
        // ends without setting it counts as a refusal.
        prompts.Run([&page, &applied] { applied = page.ApplyPending(); });
        return applied;
    }
    case TEditorPrompts::TApplyAnswer::Discard:
        prompts.Run([&page] { page.DiscardPending(); });
        return true;
    case TEditorPrompts::TApplyAnswer::Cancel:
        break;
    }
    return false;
}

// Gives one text per field, in the order passed, so two states compare only when taken from the
// same list. A line edit "Rome", a spin box at 5 and a ticked box give "Rome", "5", "1".
QStringList FieldState(std::initializer_list<const QWidget *> fields)
{
    QStringList state;
    for (const QWidget *field : fields) {
        if (const auto *edit = qobject_cast<const QLineEdit *>(field))
            state << edit->text();
        else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(field))
            state << memo->toPlainText();
        else if (const auto *spin = qobject_cast<const QSpinBox *>(field))
            state << QString::number(spin->value());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(field))
            state << QString::number(int(button->isChecked()));
        else if (const auto *combo = qobject_cast<const QComboBox *>(field))
            state << QString::number(combo->currentIndex());
        else
            state << QString();
    }
    return state;
}

void ClearFields(std::initializer_list<QWidget *> fields)
{
    // QRadioButton derives from QAbstractButton, so its test must come before the general button
    // one. A combo box without entries gets index -1, no selection.
    for (QWidget *field : fields) {
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->clear();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
            memo->clear();
        else if (auto *spin = qobject_cast<QSpinBox *>(field))
            spin->setValue(spin->minimum());
        else if (qobject_cast<QRadioButton *>(field))
            continue;
        else if (auto *button = qobject_cast<QAbstractButton *>(field))
            button->setChecked(false);
        else if (auto *combo = qobject_cast<QComboBox *>(field))
            combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
}
