#pragma once

#include <QDialog>

class QListWidget;
class QSpinBox;
class TBraskZone;
class TStringHolder;
class TPromptService;
class TScenarioDocument;

// "Border Defenses": the selected zone's border defence value toward each neighbouring
// zone. Changes are collected in strValues and written to the zone on OK.
class TfrmBorderDefenses : public QDialog
{
    Q_OBJECT
public:
    TfrmBorderDefenses(TScenarioDocument &document, TPromptService &prompts, QWidget *parent);
    ~TfrmBorderDefenses() override;

    // Opens the dialog on the main window's selected zone (nothing without one).
    void btnBordersClick();
    void lbBorderDefenseClick();
    void spinValueChange();

    TBraskZone *NeighborAt(int row) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // One entry per neighbour (item data: the TBraskZone).
    QListWidget *lbBorderDefense = nullptr;
    QSpinBox *spinValue = nullptr;
    // Line i is the value of entry i as a decimal integer.
    TStringHolder *strValues = nullptr;

    int SelectedRow() const;

    TScenarioDocument &m_document;
    TPromptService &m_prompts;
    bool m_loading = false;
};
