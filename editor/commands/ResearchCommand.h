#pragma once

#include <QUndoCommand>

class TScenarioDocument;

// A research threshold typed into its cell: the keystrokes into one cell in a row are one.
class TResearchThresholdCommand : public QUndoCommand
{
public:
    static constexpr int Id = 0x5245; // the merge id of research cells
    TResearchThresholdCommand(TScenarioDocument &document, int group, const QString &before, const QString &after);
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override;
    void undo() override;

private:
    TScenarioDocument &m_document;
    int m_group;
    QString m_before;
    QString m_after;
};
