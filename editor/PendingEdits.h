#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class QWidget;
class TPromptService;

// A page whose fields show one record and reach it only through the page's Apply command.
// Fields typed and not applied are pending edits: leaving the record, and the window's file
// commands, ask what becomes of them instead of dropping them.
class TPendingEdits
{
public:
    virtual ~TPendingEdits() = default;
    // The name of the record whose fields hold edits not yet applied, or "" when none do.
    virtual QString PendingRecord() const = 0;
    // Applies the fields to that record; false when the page refused them (its message has
    // been shown) and the edits are still pending.
    virtual bool ApplyPending() = 0;
    // Shows the record's stored values again.
    virtual void DiscardPending() = 0;
};

// Asks "Apply the changes to <record>?" when the page has pending edits and carries out the
// answer. False when the designer cancelled, or when Apply was refused: the command that
// asked must stop and the fields keep what was typed.
bool ResolvePendingEdits(TPromptService &prompts, TPendingEdits &page);

// The state of a set of fields as texts, to tell whether the designer changed any of them
// since a record was shown: texts, spin values, check states and drop-down positions.
QStringList FieldState(std::initializer_list<const QWidget *> fields);

// Empties fields that show no record any more (the one shown was deleted, or undone away):
// texts empty, spin fields at their least, check boxes off, drop-down lists at their first
// entry. Radio buttons keep their choice, which one of them always shows.
void ClearFields(std::initializer_list<QWidget *> fields);
