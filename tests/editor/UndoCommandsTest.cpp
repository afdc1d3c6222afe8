// Undo and redo of one command of each kind, made with the real widgets: the scenario and what
// the pages show go back and forth with the history.

#include "EditorTestSupport.h"

#include "editor/BorderDefensesForm.h"
#include "editor/GeneralInfoPage.h"
#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/NationsPage.h"
#include "editor/RandomEventsPage.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ResearchPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/SpecifyForcesForm.h"
#include "editor/StringHolder.h"
#include "editor/VictoryConditionsGroup.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/Nation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>
#include <QUndoView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct CommandCase
{
    const char *Name;
    QString Text; // the command's name in the history
    // Selects what the edit works on (selecting is no edit).
    std::function<void(TfrmMain &)> Prepare;
    // Makes the edit through the widgets.
    std::function<void(TEditorFixture &)> Act;
    // What the pages show that the edit changes.
    std::function<QStringList(TfrmMain &)> Shown;
};

void PrintTo(const CommandCase &c, std::ostream *out)
{
    *out << c.Name;
}

TNation *Nation(TfrmMain &frm, const QString &name)
{
    return frm.brk->NationByName(name);
}

TBraskZone *Zone(TfrmMain &frm, const QString &name)
{
    return frm.brk->ZoneByName(name);
}

void SelectNation(TfrmMain &frm, const QString &name)
{
    frm.lbNations->setCurrentRow(NationLists::IndexOf(frm.lbNations, Nation(frm, name)));
}

QStringList NationListsShown(TfrmMain &frm)
{
    return Texts(frm.lbNations) + Texts(frm.cmbOwner()) + Texts(frm.lbForcesNations) + Texts(frm.lbRein());
}

QStringList ZoneForces(TfrmMain &frm)
{
    const TBraskZone *raath = Zone(frm, u"Raath"_s);
    const int unitType = frm.frmSpecifyForces->SpinEdit(1)->property("Tag").toInt();
    return {QString::number(raath->ForceCount(Nation(frm, u"Valdoria"_s)->ForceSlot(), unitType))};
}

void Nothing(TfrmMain &) {}

const CommandCase Cases[] = {
    {"ApplyNation", u"Apply changes to Valdoria"_s, [](TfrmMain &frm) { SelectNation(frm, u"Valdoria"_s); },
     [](TEditorFixture &f) {
         f.Frm().pageNations->edtNationName->setText(u"Valmark"_s);
         f.Frm().pageNations->spinStability->setValue(12);
         f.Frm().pageNations->btnApplyChanges->click();
     },
     [](TfrmMain &frm) {
         return NationListsShown(frm) << frm.pageNations->edtNationName->text()
                                      << frm.pageNations->spinStability->text()
                                      << QString::number(frm.lbNations->currentRow());
     }},
    {"CreateNation", u"Create nation Mirelia"_s, Nothing,
     [](TEditorFixture &f) {
         SelectNation(f.Frm(), u"Kestria"_s);
         f.Frm().pageNations->edtNationName->setText(u"Mirelia"_s);
         f.Frm().pageNations->cbMajorPower->setChecked(false);
         f.Frm().pageNations->btnSaveAsNew->click();
     },
     NationListsShown},
    {"DeleteNation", u"Delete nation Valdoria"_s, Nothing,
     [](TEditorFixture &f) {
         SelectNation(f.Frm(), u"Valdoria"_s);
         f.Prompts().ConfirmAnswers.push_back(true);
         f.Frm().pageNations->btnDeleteNation->click();
     },
     NationListsShown},
    {"CreateAlliance", u"Create alliance Entente"_s, Nothing,
     [](TEditorFixture &f) {
         f.Prompts().InputAnswers.push_back(u"Entente"_s);
         f.Frm().pageNations->btnNewAlliance->click();
     },
     [](TfrmMain &frm) { return Texts(frm.lbAlliances) + Texts(frm.cmbAlliance); }},
    {"DeleteAlliance", u"Delete alliance Northern Pact"_s, Nothing,
     [](TEditorFixture &f) {
         f.Frm().lbAlliances->setCurrentRow(f.Frm().Document().Alliances().indexOf(u"Northern Pact"_s));
         f.Prompts().ConfirmAnswers.push_back(true);
         f.Frm().pageNations->btnDeleteAlliance->click();
     },
     [](TfrmMain &frm) { return Texts(frm.lbAlliances) + Texts(frm.cmbAlliance); }},
    {"ZoneSaveChanges", u"Change owner of Raath"_s,
     [](TfrmMain &frm) { frm.pageMap->surfaceZoneClick(Zone(frm, u"Raath"_s)); },
     [](TEditorFixture &f) {
         TMapPage &map = *f.Frm().pageMap;
         map.cmbOwner->setCurrentIndex(NationLists::IndexOf(map.cmbOwner, Nation(f.Frm(), u"Ostmark"_s)));
         map.spinValue->setValue(21);
         map.btnApplyZoneChange->click();
     },
     [](TfrmMain &frm) {
         return QStringList{frm.pageMap->cmbOwner->currentText(), frm.pageMap->spinValue->text(),
                            Zone(frm, u"Raath"_s)->Owner()->Name()};
     }},
    {"SpecifyForces", u"Set forces of Raath"_s, Nothing,
     [](TEditorFixture &f) {
         f.Frm().SetSelectedZone(Zone(f.Frm(), u"Raath"_s), nullptr);
         f.Prompts().DialogAnswers.push_back([&f](QDialog *) {
             TfrmSpecifyForces &dialog = *f.Frm().frmSpecifyForces;
             dialog.lbNations->setCurrentRow(NationLists::IndexOf(dialog.lbNations, Nation(f.Frm(), u"Valdoria"_s)));
             dialog.SpinEdit(1)->setValue(37);
             return true;
         });
         f.Frm().OpenSpecifyForces();
     },
     ZoneForces},
    {"BorderDefenses", u"Set border defenses of Raath"_s, Nothing,
     [](TEditorFixture &f) {
         f.Frm().SetSelectedZone(Zone(f.Frm(), u"Raath"_s), nullptr);
         f.Prompts().DialogAnswers.push_back([&f](QDialog *) {
             TfrmBorderDefenses &dialog = *f.Frm().frmBorderDefenses;
             dialog.lbBorderDefense->setCurrentRow(0);
             dialog.spinValue->setValue(9);
             return true;
         });
         f.Frm().OpenBorderDefenses();
     },
     [](TfrmMain &frm) {
         const TBraskZone *raath = Zone(frm, u"Raath"_s);
         return QStringList{QString::number(raath->BorderDefense(raath->BraskNeighbors(0)))};
     }},
    {"AddRandomEvent", u"Add random event Coup"_s, Nothing,
     [](TEditorFixture &f) {
         f.Prompts().InputAnswers.push_back(u"Coup"_s);
         f.Frm().pageEvents->btnAddEvent->click();
     },
     [](TfrmMain &frm) { return Texts(frm.lbRandomEvent); }},
    {"ApplyRandomEvent", u"Apply changes to random event Event 1"_s,
     [](TfrmMain &frm) { frm.lbRandomEvent->setCurrentRow(0); },
     [](TEditorFixture &f) {
         f.Frm().pageEvents->memoEventDesc->setPlainText(u"Locusts"_s);
         f.Frm().pageEvents->Button2->click();
     },
     [](TfrmMain &frm) {
         return Texts(frm.lbRandomEvent) << frm.pageEvents->memoEventDesc->toPlainText()
                                         << QString::number(frm.lbRandomEvent->SelectedRow());
     }},
    {"RenameRandomEvent", u"Rename random event Event 1"_s,
     [](TfrmMain &frm) { frm.lbRandomEvent->setCurrentRow(0); },
     [](TEditorFixture &f) {
         f.Prompts().InputAnswers.push_back(u"Famine"_s);
         f.Frm().pageEvents->btnRenameEvent->click();
     },
     [](TfrmMain &frm) { return Texts(frm.lbRandomEvent) << QString::number(frm.lbRandomEvent->SelectedRow()); }},
    {"DeleteRandomEvent", u"Delete random event Event 1"_s, Nothing,
     [](TEditorFixture &f) {
         f.Frm().lbRandomEvent->setCurrentRow(0);
         f.Prompts().ConfirmAnswers.push_back(true);
         f.Frm().pageEvents->Button1->click();
     },
     [](TfrmMain &frm) { return Texts(frm.lbRandomEvent); }},
    {"AddVictoryCondition", QString(), Nothing,
     [](TEditorFixture &f) {
         TVictoryConditionsGroup &group = *f.Frm().pageGeneral->groupVC;
         group.rbVCNation->setChecked(true);
         group.edtVCAppliesTo->setText(u"Valdoria"_s);
         group.cmbVC->setCurrentIndex(0);
         group.edtVCTarget->setText(u"Kestria"_s);
         group.spinVCValue->setValue(3);
         group.btnSaveVC->click();
     },
     [](TfrmMain &frm) { return Texts(frm.lbVC()); }},
    {"ApplyVictoryCondition", QString(), [](TfrmMain &frm) { frm.lbVC()->setCurrentRow(0); },
     [](TEditorFixture &f) {
         f.Frm().pageGeneral->groupVC->spinVCValue->setValue(77);
         f.Frm().pageGeneral->groupVC->btnApplyVC->click();
     },
     [](TfrmMain &frm) {
         return Texts(frm.lbVC()) << frm.pageGeneral->groupVC->spinVCValue->text()
                                  << QString::number(frm.lbVC()->SelectedRow());
     }},
    {"DeleteVictoryCondition", QString(), Nothing,
     [](TEditorFixture &f) {
         f.Frm().lbVC()->setCurrentRow(0);
         f.Prompts().ConfirmAnswers.push_back(true);
         f.Frm().pageGeneral->groupVC->btnDeleteVC->click();
     },
     [](TfrmMain &frm) { return Texts(frm.lbVC()); }},
    {"AddReinforcement", u"Add reinforcement To Kestria at Raath on Impulse 9"_s, Nothing,
     [](TEditorFixture &f) {
         TReinforcementsPage &page = *f.Frm().pageRein;
         page.edtReinNation->setText(u"Kestria"_s);
         page.edtReinZone->setText(u"Raath"_s);
         page.spinReinImpulse->setValue(9);
         page.btnSaveRein->click();
     },
     [](TfrmMain &frm) { return Texts(frm.lbRein()); }},
    {"ApplyReinforcement", u"Apply changes to reinforcement To Valdoria at Raath on Impulse 4"_s,
     [](TfrmMain &frm) { frm.lbRein()->setCurrentRow(0); },
     [](TEditorFixture &f) {
         f.Frm().pageRein->spinReinImpulse->setValue(11);
         f.Frm().pageRein->btnApplyRein->click();
     },
     [](TfrmMain &frm) {
         return Texts(frm.lbRein()) << frm.pageRein->spinReinImpulse->text()
                                    << QString::number(frm.lbRein()->SelectedRow());
     }},
    {"DeleteReinforcement", u"Delete reinforcement To Valdoria at Raath on Impulse 4"_s, Nothing,
     [](TEditorFixture &f) {
         f.Frm().lbRein()->setCurrentRow(0);
         f.Prompts().ConfirmAnswers.push_back(true);
         f.Frm().pageRein->btnDeleteRein->click();
     },
     [](TfrmMain &frm) { return Texts(frm.lbRein()); }},
    {"ResearchThreshold", u"Set research threshold of "_s + ResearchGroupNames()[0], Nothing,
     [](TEditorFixture &f) { f.Frm().pageResearch->SetCell(1, 1, u"99"_s); },
     [](TfrmMain &frm) { return QStringList{frm.pageResearch->Cell(1, 1)}; }},
    {"GeneralInfo", u"Apply General Info"_s, Nothing,
     [](TEditorFixture &f) {
         f.Frm().pageGeneral->memoScenDesc->setPlainText(u"Winter war"_s);
         f.Frm().pageGeneral->btnApplyChangesDesc->click();
     },
     [](TfrmMain &frm) { return QStringList{frm.pageGeneral->memoScenDesc->toPlainText()}; }},
    // The boxes are applied with the scenario's save.
    {"Wrapping", u"Set wrapping"_s, Nothing,
     [](TEditorFixture &f) {
         f.Frm().pageGeneral->cbWrapHorz->click();
         f.Frm().pageGeneral->ApplyWrapping();
     },
     [](TfrmMain &frm) {
         return QStringList{QString::number(frm.pageGeneral->cbWrapHorz->isChecked()),
                            QString::number(frm.brk->WrapsHorizontally())};
     }},
};

class UndoCommand : public testing::TestWithParam<CommandCase>
{
};

TEST_P(UndoCommand, UndoAndRedoMoveTheScenarioAndThePagesBackAndForth)
{
    const CommandCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    c.Prepare(frm);
    QUndoStack &stack = *frm.Document().UndoStack();
    const TScenarioSnapshot before = frm.Document().Capture();
    const QStringList shownBefore = c.Shown(frm);
    EXPECT_FALSE(frm.mniUndo->isEnabled());
    EXPECT_EQ(stack.count(), 0) << "selecting is no edit";

    c.Act(f);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    ASSERT_EQ(stack.count(), 1);
    if (!c.Text.isEmpty()) {
        EXPECT_EQ(stack.undoText(), c.Text);
    }
    EXPECT_EQ(frm.mniUndo->text(), u"Undo "_s + stack.undoText());
    EXPECT_TRUE(frm.mniUndo->isEnabled());
    EXPECT_TRUE(frm.IsModified());
    EXPECT_TRUE(frm.isWindowModified());
    const TScenarioSnapshot after = frm.Document().Capture();
    const QStringList shownAfter = c.Shown(frm);
    ASSERT_FALSE(after == before);
    ASSERT_NE(shownAfter, shownBefore);

    frm.mniUndo->trigger();
    EXPECT_TRUE(frm.Document().Capture() == before);
    EXPECT_EQ(c.Shown(frm), shownBefore);
    EXPECT_EQ(frm.mniRedo->text(), u"Redo "_s + stack.redoText());
    EXPECT_FALSE(frm.mniUndo->isEnabled());
    EXPECT_FALSE(frm.IsModified()) << "back at the state loaded: nothing to save";

    frm.mniRedo->trigger();
    EXPECT_TRUE(frm.Document().Capture() == after);
    EXPECT_EQ(c.Shown(frm), shownAfter);
    EXPECT_TRUE(frm.IsModified());
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UndoCommand, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<CommandCase> &param) { return std::string(param.param.Name); });

TEST(UndoHistory, EditMenuShortcutsHistoryViewAndCleanState)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    EXPECT_EQ(frm.mniUndo->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(frm.mniRedo->shortcuts(), QList<QKeySequence>({QKeySequence(u"Ctrl+Shift+Z"_s), QKeySequence(u"Ctrl+Y"_s)}));
    EXPECT_EQ(frm.mniUndo->text(), u"Undo"_s);
    EXPECT_FALSE(frm.mniUndo->isEnabled());
    EXPECT_FALSE(frm.mniRedo->isEnabled());

    // The history view lists the commands and shows on demand.
    EXPECT_FALSE(frm.dockUndoHistory->isVisible());
    frm.show();
    frm.mniUndoHistory->trigger();
    EXPECT_TRUE(frm.dockUndoHistory->isVisible());
    f.Prompts().InputAnswers.push_back(u"Entente"_s);
    frm.pageNations->btnNewAlliance->click();
    SelectNation(frm, u"Valdoria"_s);
    f.Prompts().ConfirmAnswers.push_back(true);
    frm.pageNations->btnDeleteNation->click();
    EXPECT_EQ(frm.undoView->model()->rowCount(), 3); // the opened scenario and two commands
    EXPECT_EQ(frm.undoView->model()->index(2, 0).data().toString(), u"Delete nation Valdoria"_s);
    EXPECT_EQ(frm.mniUndo->text(), u"Undo Delete nation Valdoria"_s);

    // Undoing back to the saved state leaves nothing to save: closing asks nothing.
    frm.mniUndo->trigger();
    frm.mniUndo->trigger();
    EXPECT_FALSE(frm.IsModified());
    EXPECT_FALSE(frm.isWindowModified());
    frm.mniRedo->trigger();
    EXPECT_TRUE(frm.isWindowModified());

    // Save marks the history clean; undoing past it is a change again.
    frm.mniSave->trigger();
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"Scenario Aurelia1940.brkscen saved"_s});
    f.Prompts().Messages.clear();
    EXPECT_FALSE(frm.IsModified());
    EXPECT_TRUE(frm.mniUndo->isEnabled()) << "the history survives a save";
    frm.mniUndo->trigger();
    EXPECT_TRUE(frm.IsModified());

    // Load starts a fresh history.
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    f.LoadSample();
    EXPECT_EQ(frm.Document().UndoStack()->count(), 0);
    EXPECT_FALSE(frm.mniUndo->isEnabled());
    EXPECT_FALSE(frm.mniRedo->isEnabled());
    frm.close();
}

// A click in the history moves to the edit clicked; one that goes back more than one edit
// asks first, No keeping every edit. Keys move the same way, and typed fields are settled first.
TEST(UndoHistory, AClickThatGoesBackMoreThanOneEditAsksFirst)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    frm.show();
    frm.mniUndoHistory->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    for (const QString &name : {u"Entente"_s, u"Axis"_s, u"Comintern"_s, u"Pact"_s}) {
        f.Prompts().InputAnswers.push_back(name);
        frm.pageNations->btnNewAlliance->click();
    }
    QUndoStack *stack = frm.Document().UndoStack();
    ASSERT_EQ(stack->index(), 4);
    const auto *howTo = frm.dockUndoHistory->findChild<QLabel *>(u"lblHowTo"_s);
    ASSERT_NE(howTo, nullptr);
    EXPECT_TRUE(howTo->text().contains(u"asks first"_s)) << howTo->text().toStdString();

    QWidget *viewport = frm.undoView->viewport();
    auto click = [&](int row) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, frm.undoView->visualRect(frm.undoView->model()->index(row, 0)).center());
    };
    QStringList &asked = f.Prompts().Confirmations;
    f.Prompts().ConfirmAnswers = {false};
    click(0);
    EXPECT_EQ(asked, QStringList{u"Undo 4 edits back to the opened scenario?"_s});
    EXPECT_EQ(stack->index(), 4) << "No keeps every edit";

    // One edit back, and forward again, ask nothing.
    asked.clear();
    click(3);
    EXPECT_EQ(stack->index(), 3);
    click(4);
    EXPECT_EQ(stack->index(), 4);
    EXPECT_TRUE(asked.isEmpty());

    f.Prompts().ConfirmAnswers = {true};
    click(2);
    EXPECT_EQ(asked, QStringList{u"Undo 2 edits back to \"Create alliance Axis\""_s + u'?'});
    EXPECT_EQ(stack->index(), 2);
    click(4);
    EXPECT_EQ(stack->index(), 4);

    // The keys: Home asks as a click does; Up is one edit back.
    frm.undoView->setFocus();
    asked.clear();
    f.Prompts().ConfirmAnswers = {false};
    QTest::keyClick(frm.undoView, Qt::Key_Home);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(stack->index(), 4);
    QTest::keyClick(frm.undoView, Qt::Key_Up);
    EXPECT_EQ(stack->index(), 3);
    QTest::keyClick(frm.undoView, Qt::Key_C); // no jump to an entry by its letter
    EXPECT_EQ(stack->index(), 3);

    // Fields typed and not applied are settled before the history moves.
    SelectNation(frm, u"Kestria"_s);
    frm.pageNations->spinStability->setValue(3);
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Discard);
    click(2);
    EXPECT_EQ(f.Prompts().ApplyQuestions, QStringList{u"the nation \"Kestria\""_s});
    EXPECT_EQ(stack->index(), 2);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    frm.close();
}

TEST(UndoHistory, UndoAsksAboutFieldsTypedAndNotApplied)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    f.Prompts().InputAnswers.push_back(u"Entente"_s);
    frm.pageNations->btnNewAlliance->click();
    SelectNation(frm, u"Kestria"_s);
    frm.pageNations->spinStability->setValue(3);

    // Applying them is the edit: nothing is undone this time.
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Apply);
    frm.mniUndo->trigger();
    EXPECT_EQ(f.Prompts().ApplyQuestions, QStringList{u"the nation \"Kestria\""_s});
    EXPECT_EQ(frm.Document().UndoStack()->count(), 2);
    EXPECT_EQ(Nation(frm, u"Kestria"_s)->Stability(), 3);

    // Discarded, the fields show the nation again and the last command is undone.
    frm.pageNations->spinStability->setValue(4);
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Discard);
    frm.mniUndo->trigger();
    EXPECT_EQ(frm.Document().UndoStack()->index(), 1);
    EXPECT_NE(Nation(frm, u"Kestria"_s)->Stability(), 3);
    EXPECT_EQ(frm.pageNations->spinStability->value(), Nation(frm, u"Kestria"_s)->Stability());
}

TEST(UndoHistory, TextFieldsKeepTheirOwnUndoWhileTheyHaveTheFocus)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    f.Prompts().InputAnswers.push_back(u"Entente"_s);
    frm.pageNations->btnNewAlliance->click();
    frm.show();
    frm.PageControl1->setCurrentWidget(frm.pageNations);
    SelectNation(frm, u"Kestria"_s);
    QLineEdit *name = frm.pageNations->edtNationName;
    name->setFocus();
    QTest::keyClicks(name, u"ia"_s);
    ASSERT_TRUE(name->text().endsWith(u"ia"_s));
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name->text(), u"Kestria"_s) << "the typing was undone in the field";
    EXPECT_EQ(frm.Document().UndoStack()->index(), 1) << "the scenario's history is untouched";
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    frm.close();
}

TEST(UndoHistory, RepeatedTypingIntoOneResearchCellIsOneCommand)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    const QString before = frm.pageResearch->Cell(1, 2);
    for (const QString &text : {u"1"_s, u"12"_s, u"123"_s})
        frm.pageResearch->SetCell(1, 2, text);
    QUndoStack &stack = *frm.Document().UndoStack();
    EXPECT_EQ(stack.count(), 1);
    stack.undo();
    EXPECT_EQ(frm.pageResearch->Cell(1, 2), before);
    frm.pageResearch->SetCell(1, 3, u"5"_s);
    frm.pageResearch->SetCell(1, 2, u"6"_s);
    EXPECT_EQ(stack.count(), 2) << "another cell between is another command";
}

} // namespace
