#pragma once

#include <QUndoCommand>
#include <memory>

class TScenarioDocument;

// A record (random event, victory condition, reinforcement) added at a position: a new one or
// a duplicate. While undone, the command holds the record, which comes back as the same object.
template <class T>
class TAddRecordCommand : public QUndoCommand
{
public:
    TAddRecordCommand(TScenarioDocument &document, const QString &text, std::unique_ptr<T> record,
                      qsizetype position);
    void redo() override;
    void undo() override;

private:
    TScenarioDocument &m_document;
    std::unique_ptr<T> m_record;
    qsizetype m_position;
};

// A record deleted; held by the command until undone.
template <class T>
class TDeleteRecordCommand : public QUndoCommand
{
public:
    TDeleteRecordCommand(TScenarioDocument &document, const QString &text, qsizetype position);
    void redo() override;
    void undo() override;

private:
    TScenarioDocument &m_document;
    std::unique_ptr<T> m_record;
    qsizetype m_position;
};

// Changes applied to a record, as its values before and after.
template <class T>
class TApplyRecordCommand : public QUndoCommand
{
public:
    TApplyRecordCommand(TScenarioDocument &document, const QString &text, qsizetype position, const T &before,
                        const T &after);
    void redo() override;
    void undo() override;

private:
    TScenarioDocument &m_document;
    qsizetype m_position;
    T m_before;
    T m_after;
};

// Whether two records hold the same values.
template <class T>
bool SameRecord(const T &a, const T &b);
