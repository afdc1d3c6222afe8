#pragma once

#include "model/UnitTables.h"

#include <QWidget>
#include <array>

class QTableWidget;
class TPromptService;
class TScenarioDocument;

// "Research Levels": the grid of research group thresholds. Row 0 and column 0 are fixed
// (headings and group names); column 1, rows 1 to 8, holds the editable thresholds.
class TResearchPage : public QWidget
{
    Q_OBJECT
public:
    TResearchPage(TScenarioDocument &document, TPromptService &prompts, QWidget *parent = nullptr);

    // Writes the headings, the group names and the document's threshold cells.
    void FillGrid();
    // The text of grid cell (column, row).
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString &text);
    // The threshold texts of rows 1 to 8.
    std::array<QString, ResearchGroupCount> ThresholdCells() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QTableWidget *gridResearch = nullptr;

    void FitFirstColumn();
    TScenarioDocument &m_document;
    bool m_filling = false;
};
