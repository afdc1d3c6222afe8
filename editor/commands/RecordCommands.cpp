/*
 * Adds, deletes and changes records in the document's lists, finding each by its position. An
 * added or deleted record moves between the document and the command, so that one of them owns it
 * at a time, while an applied change keeps two copies of the values. The template bodies are here
 * and not in the header, so other sources depend on the instantiations at the end.
 */
#include "editor/commands/RecordCommands.h"

#include "editor/ScenarioDocument.h"
#include "model/ScenarioRecords.h"

template <class T>
TAddRecordCommand<T>::TAddRecordCommand(TScenarioDocument &document, const QString &text, std::unique_ptr<T> record,
                                        qsizetype position)
    : QUndoCommand(text), m_document(document), m_record(std::move(record)), m_position(position)
{
}

template <class T>
void TAddRecordCommand<T>::redo()
{
    // The move leaves m_record empty until undo() takes the record back, so redo and undo must
    // alternate, as they do on a QUndoStack.
    m_document.InsertRecord(m_position, std::move(m_record));
}

template <class T>
void TAddRecordCommand<T>::undo()
{
    m_record = m_document.TakeRecord<T>(m_position);
}

template <class T>
TDeleteRecordCommand<T>::TDeleteRecordCommand(TScenarioDocument &document, const QString &text, qsizetype position)
    : QUndoCommand(text), m_document(document), m_position(position)
{
}

template <class T>
void TDeleteRecordCommand<T>::redo()
{
    // The position fits only the list as it was when the command was made. The history's order
    // ensures that, because later commands are undone before this one runs again.
    m_record = m_document.TakeRecord<T>(m_position);
}

template <class T>
void TDeleteRecordCommand<T>::undo()
{
    m_document.InsertRecord(m_position, std::move(m_record));
}

template <class T>
TApplyRecordCommand<T>::TApplyRecordCommand(TScenarioDocument &document, const QString &text, qsizetype position,
                                            const T &before, const T &after)
    : QUndoCommand(text), m_document(document), m_position(position), m_before(before), m_after(after)
{
}

template <class T>
void TApplyRecordCommand<T>::redo()
{
    m_document.SetRecordValues(m_position, m_after);
}

template <class T>
void TApplyRecordCommand<T>::undo()
{
    m_document.SetRecordValues(m_position, m_before);
}

// Compares the encoded forms, so a difference that Encode() leaves out does not count.
template <>
bool SameRecord(const TRandomEvent &a, const TRandomEvent &b)
{
    return a.Encode() == b.Encode();
}

template <>
bool SameRecord(const TVictoryCondition &a, const TVictoryCondition &b)
{
    return a.Encode() == b.Encode();
}

// Nations are compared by pointer, so two different nation objects differ even if their names are
// equal. The forces must match for every unit type.
template <>
bool SameRecord(const TReinforcement &a, const TReinforcement &b)
{
    if (a.Nation() != b.Nation() || a.Impulse != b.Impulse || a.ZoneName != b.ZoneName)
        return false;
    for (int type = 0; type < UnitTypeCount; ++type)
        if (a.Forces(type) != b.Forces(type))
            return false;
    return true;
}

// Each command needs a line here for each record type it is used with; without it the use compiles
// elsewhere but fails to link.
template class TAddRecordCommand<TRandomEvent>;
template class TAddRecordCommand<TVictoryCondition>;
template class TAddRecordCommand<TReinforcement>;
template class TDeleteRecordCommand<TRandomEvent>;
template class TDeleteRecordCommand<TVictoryCondition>;
template class TDeleteRecordCommand<TReinforcement>;
template class TApplyRecordCommand<TRandomEvent>;
template class TApplyRecordCommand<TVictoryCondition>;
template class TApplyRecordCommand<TReinforcement>;
