#pragma once

#include "editor/PendingEdits.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TBraskEngine;
class TButtonEdit;
class TElasticPanel;
class TGraphicPanel;
class TNation;
class TPromptService;
class TScenarioDocument;
class TStanceGrid;
struct TStanceChange;

// "Nations/Alliances": lists the nations and alliances, shows the chosen nation's
// properties and stances, and creates, changes and deletes nations and alliances. Field
// values reach a nation only through Apply Changes or Save as New; fields typed and not applied
// are pending edits of the nation shown.
class TNationsPage : public QWidget, public TPendingEdits
{
    Q_OBJECT
public:
    // A nation's totals over the engine's zones.
    struct TTotals
    {
        qint64 ZoneValue = 0;
        qint64 Land = 0;
        qint64 Air = 0;
        qint64 Sea = 0;
    };
    static TTotals NationTotals(const TBraskEngine &engine, const TNation &nation);

    TNationsPage(TScenarioDocument &document, TPromptService &prompts, QWidget *parent = nullptr);
    ~TNationsPage() override;

    TNation *SelectedNation() const;
    // Selects the nation, or the entry at `row` of the nation or alliance list; nothing
    // happens for a row the list lacks.
    void SelectNation(TNation *nation);
    void SelectNationRow(int row);
    void SelectAllianceRow(int row);

    // Handlers.
    void lbNationsClick();
    void cmbUnitTypesClick();
    void btnApplyChangesClick();
    void btnSaveAsNewClick();
    void btnDeleteNationClick();
    void btnNewAllianceClick();
    void btnDeleteAllianceClick();
    void edtFlagFileButtonClick();
    void edtAIButtonClick();
    // When the window is first shown: fills cmbUnitTypes and selects its first entry.
    void FormShow();

    QString PendingRecord() const override;
    bool ApplyPending() override;
    void DiscardPending() override;
    // The nations were released (New, Load): none is shown any more.
    void ForgetShown();
    // Forgets a record shown that is gone and empties its fields.
    void ForgetRemoved();

private:
    TElasticPanel *ElasticPanel1 = nullptr;
    QListWidget *lbNations = nullptr;
    QListWidget *lbAlliances = nullptr;
    QComboBox *cmbAlliance = nullptr;
    QPlainTextEdit *memoNationStance = nullptr;
    QPushButton *btnDeleteNation = nullptr;
    QPushButton *btnDeleteAlliance = nullptr;
    QPushButton *btnNewAlliance = nullptr;
    QPushButton *btnApplyChanges = nullptr;
    QPushButton *btnSaveAsNew = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QLabel *Label32 = nullptr;
    QLineEdit *edtNationName = nullptr;
    QLineEdit *edtPossessiveName = nullptr;
    QCheckBox *cbMajorPower = nullptr;
    QCheckBox *cbImperial = nullptr;
    QCheckBox *cbFanatical = nullptr;
    QSpinBox *spinStability = nullptr;
    QComboBox *cmbUnitTypes = nullptr;
    QLineEdit *edtTechLevel = nullptr;
    QSpinBox *spinDiplomatic = nullptr;
    QSpinBox *spinNeutrality = nullptr;
    TGraphicPanel *gpnlTotalZones = nullptr;
    TGraphicPanel *gpnlTotalForces = nullptr;
    TButtonEdit *edtAI = nullptr;
    TButtonEdit *edtFlagFile = nullptr;
    QLabel *imFlag = nullptr;
    QComboBox *cmbColorIndex = nullptr;
    TStanceGrid *m_stanceGrid = nullptr;

    QWidget *BuildPropertiesPage();
    QWidget *BuildStancesPage();
    QWidget *BuildStanceGridPage();
    // The memo's lines for the nation's stances: one per nation with a stance other than 0.
    QString StancesText(const TNation &nation) const;
    // The memo and totals of the nation shown, after an edit of its stances from elsewhere.
    void ShowStancesOf(TNation *nation);
    void ShowTotals(const TNation &nation);
    void ShowNation(TNation *nation);
    // False, with a message naming the field and quoting the value, when a typed text or
    // one of the stance lines cannot be stored; nothing is written then.
    bool TestFields(const QStringList &stanceLines);
    // Writes the fields but the stances into the nation.
    void WriteFields(TNation *nation);
    // The stances the lines of the memo give the nation, where they differ from those it holds.
    QList<TStanceChange> StanceChanges(TNation *nation, const QStringList &lines) const;
    QStringList StanceLines() const;
    // The stance lines a new nation starts with: those the designer typed since a nation was
    // shown, none when the memo still lists that nation's own.
    QStringList NewNationStanceLines() const;
    bool ApplyTo(TNation *nation);
    void ShowFlag(const QString &fileName);
    QStringList CurrentFields() const;

    // The lists follow the document; after an undo or redo the nation at the row that was
    // selected is shown again.
    void DocumentClosing();
    // The nation and alliance lists as the document holds them, the selections kept.
    void ShowLists();
    void ShowNationList();
    void ShowAllianceLists();

    TScenarioDocument &m_document;
    TPromptService &m_prompts;
    int m_rowToShow = -1;
    bool m_applying = false;     // the page's own Apply is under way
    bool m_shownChanged = false; // the nation shown changed in the edit under way
    // The nation the fields were last filled from, and the fields as they were then.
    TNation *m_shown = nullptr;
    QStringList m_shownFields;
};
