#pragma once

#include <QDialog>
#include <array>

class QListWidget;
class QSpinBox;
class TBraskZone;
class TNation;
class TPromptService;
class TScenarioDocument;

// "Specify Forces": how many units of each type every nation has in the selected zone.
// Every change of a field is written into the zone at once.
class TfrmSpecifyForces : public QDialog
{
    Q_OBJECT
public:
    TfrmSpecifyForces(TScenarioDocument &document, TPromptService &prompts, QWidget *parent);
    ~TfrmSpecifyForces() override;

    // SpinEdit1 .. SpinEdit13; each field's integer property "Tag" is its unit type.
    QSpinBox *SpinEdit(int number) const { return SpinEdits.at(size_t(number - 1)); }

    // Opens the dialog on the main window's selected zone (nothing without one).
    void btnForcesClick();
    // Shows the selected nation's units in the zone.
    void lbNationsClick();
    // Writes a field into the zone.
    void SpinEdit1Change(QSpinBox *field);
    // Selects the first nation when none is selected; the fields are not refilled.
    void FormShow();

    TNation *SelectedNation() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The nations sorted by name, in the "Nations" group (lbForcesNations).
    QListWidget *lbNations = nullptr;
    QListWidget *lbForcesNations = nullptr;

    TScenarioDocument &m_document;
    TPromptService &m_prompts;
    std::array<QSpinBox *, 13> SpinEdits{};
    bool m_loading = false;
};
