#pragma once

#include "model/UnitTables.h"

#include <QStringList>
#include <QWidget>
#include <array>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TPromptService;
class TScenarioDocument;
class TVictoryConditionsGroup;

// "General Info": description, starting date, impulse rate, wrapping flags and the eight
// game options, and below them the victory conditions.
class TGeneralInfoPage : public QWidget
{
    Q_OBJECT
public:
    TGeneralInfoPage(TScenarioDocument &document, TPromptService &prompts, QWidget *parent = nullptr);

    // The option boxes in the order they stand and are applied; each one's "Tag" is its bit.
    std::array<QCheckBox *, EngineOptionCount> OptionBoxes() const;
    // The "Victory Conditions" group below the general values.
    TVictoryConditionsGroup &VictoryConditions() const { return *groupVC; }

    // Writes description, date, rate and options into the engine, as one edit. Raises
    // EConvertError for a rate that is not a number (description and date are written by then).
    void btnApplyChangesDescClick();
    // Writes the wrap boxes into the engine (the save routine does, before it saves).
    void ApplyWrapping();
    // Whether the fields differ from what was last shown or applied.
    bool HasUnappliedChanges() const;
    // Sets the option and wrap boxes from the engine.
    void ShowOptions();
    // Shows dates in the program's short date format.
    void ApplyDateFormat();
    // Shows the engine's description, start date and impulse rate.
    void ShowGeneralValues();

private:
    QPlainTextEdit *memoScenDesc = nullptr;
    QDateEdit *dtStart = nullptr;
    QLineEdit *edtRate = nullptr;
    QCheckBox *cbWrapHorz = nullptr;
    QCheckBox *cbWrapVert = nullptr;
    QPushButton *btnApplyChangesDesc = nullptr;
    QCheckBox *cbOptDiplomacy = nullptr;
    QCheckBox *cbOptResearch = nullptr;
    QCheckBox *cbOptNewscasts = nullptr;
    QCheckBox *cbOptSnowstorms = nullptr;
    QCheckBox *cbOptRainstorms = nullptr;
    QCheckBox *cbOptAirfield = nullptr;
    QCheckBox *cbOptPort = nullptr;
    QCheckBox *cbOptBuild = nullptr;
    TVictoryConditionsGroup *groupVC = nullptr;

    QStringList CurrentFields() const;
    TScenarioDocument &m_document;
    TPromptService &m_prompts;
    QStringList m_shownFields;
    bool m_applying = false; // the page's own edit is under way
};
