// Fields of the record pages that name a nation, an alliance or a zone offer the scenario's
// names, follow the scenario as it changes, and refuse a name that names nothing.

#include "EditorTestSupport.h"

#include "editor/GeneralInfoPage.h"
#include "editor/NamePicker.h"
#include "editor/NationsPage.h"
#include "editor/RandomEventsPage.h"
#include "editor/RecordListBox.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/VictoryConditionsGroup.h"
#include "model/BraskEngine.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList SampleNations = {u"Kestria"_s, u"Lunesse"_s, u"Ostmark"_s, u"Pelagia"_s, u"Valdoria"_s};
const QStringList SampleAlliances = {u"Northern Pact"_s, u"Southern League"_s};

QStringList ZoneNames(const TfrmMain &frm)
{
    QStringList names;
    for (int i = 0; i < frm.brk->ZoneCount(); ++i)
        names << frm.brk->Zones(i)->Name();
    return names;
}

QStringList SortedIgnoringCase(QStringList names)
{
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

enum class Offered { Nothing, Nations, Alliances, Zones, Everything };

struct OfferCase
{
    const char *Name;
    // Sets the drop-down choices and returns the field's picker.
    std::function<TNamePicker *(TfrmMain &)> Choose;
    Offered Expected;
};

void PrintTo(const OfferCase &c, std::ostream *out)
{
    *out << c.Name;
}

TRandomEventsPage &Events(TfrmMain &frm)
{
    return *frm.pageEvents;
}

TVictoryConditionsGroup &Conditions(TfrmMain &frm)
{
    return *frm.pageGeneral->groupVC;
}

std::function<TNamePicker *(TfrmMain &)> EventChoice(QComboBox *TRandomEventsPage::*combo, int entry,
                                                     TNamePicker *TRandomEventsPage::*picker)
{
    return [=](TfrmMain &frm) {
        (Events(frm).*combo)->setCurrentIndex(entry);
        return Events(frm).*picker;
    };
}

std::function<TNamePicker *(TfrmMain &)> ConditionChoice(bool nation, int kind, TNamePicker *TVictoryConditionsGroup::*picker)
{
    return [=](TfrmMain &frm) {
        (nation ? Conditions(frm).rbVCNation : Conditions(frm).rbVCAlliance)->setChecked(true);
        Conditions(frm).cmbVC->setCurrentIndex(kind);
        return Conditions(frm).*picker;
    };
}

const OfferCase OfferCases[] = {
    {"AffectsAllUnits", EventChoice(&TRandomEventsPage::cmbEventAffects, 0, &TRandomEventsPage::pickTarget1), Offered::Nothing},
    {"AffectsNation", EventChoice(&TRandomEventsPage::cmbEventAffects, 1, &TRandomEventsPage::pickTarget1), Offered::Nations},
    {"AffectsAlliance", EventChoice(&TRandomEventsPage::cmbEventAffects, 2, &TRandomEventsPage::pickTarget1), Offered::Alliances},
    {"Everywhere", EventChoice(&TRandomEventsPage::cmbEventLocation, 0, &TRandomEventsPage::pickTarget2), Offered::Nothing},
    {"InZone", EventChoice(&TRandomEventsPage::cmbEventLocation, 1, &TRandomEventsPage::pickTarget2), Offered::Zones},
    {"InZonesOwned", EventChoice(&TRandomEventsPage::cmbEventLocation, 2, &TRandomEventsPage::pickTarget2), Offered::Nations},
    {"InZonesOriginallyOwned", EventChoice(&TRandomEventsPage::cmbEventLocation, 3, &TRandomEventsPage::pickTarget2),
     Offered::Nations},
    {"InZonesOfAlliance", EventChoice(&TRandomEventsPage::cmbEventLocation, 4, &TRandomEventsPage::pickTarget2),
     Offered::Alliances},
    {"InRegion", EventChoice(&TRandomEventsPage::cmbEventLocation, 5, &TRandomEventsPage::pickTarget2), Offered::Nothing},
    {"RandomTrigger", EventChoice(&TRandomEventsPage::cmbEventTrigger, 0, &TRandomEventsPage::pickTriggerName),
     Offered::Nothing},
    {"CoupTrigger", EventChoice(&TRandomEventsPage::cmbEventTrigger, 1, &TRandomEventsPage::pickTriggerName),
     Offered::Everything},
    {"ConquestTrigger", EventChoice(&TRandomEventsPage::cmbEventTrigger, 2, &TRandomEventsPage::pickTriggerName),
     Offered::Everything},
    {"AppliesToNation", ConditionChoice(true, 0, &TVictoryConditionsGroup::pickAppliesTo), Offered::Nations},
    {"AppliesToAlliance", ConditionChoice(false, 0, &TVictoryConditionsGroup::pickAppliesTo), Offered::Alliances},
    {"TargetNationAchieves", ConditionChoice(false, 0, &TVictoryConditionsGroup::pickTarget), Offered::Nations},
    {"TargetAllianceAchieves", ConditionChoice(true, 1, &TVictoryConditionsGroup::pickTarget), Offered::Alliances},
    {"TargetAllianceReduced", ConditionChoice(true, 3, &TVictoryConditionsGroup::pickTarget), Offered::Alliances},
    {"TargetNationSurvives", ConditionChoice(true, 4, &TVictoryConditionsGroup::pickTarget), Offered::Nations},
    {"NoKind", ConditionChoice(true, -1, &TVictoryConditionsGroup::pickTarget), Offered::Nothing},
    {"ReinforcementNation", [](TfrmMain &frm) { return frm.pageRein->pickNation; }, Offered::Nations},
    {"ReinforcementZone", [](TfrmMain &frm) { return frm.pageRein->pickZone; }, Offered::Zones},
};

class NameFieldOffers : public testing::TestWithParam<OfferCase>
{
};

TEST_P(NameFieldOffers, TheNamesItsChoicesCallFor)
{
    const OfferCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    // From a choice that names something else, so that the change of choice is what counts.
    Events(frm).cmbEventAffects->setCurrentIndex(2);
    Events(frm).cmbEventLocation->setCurrentIndex(1);
    Events(frm).cmbEventTrigger->setCurrentIndex(3);
    Conditions(frm).cmbVC->setCurrentIndex(2);
    const TNamePicker *picker = c.Choose(frm);
    QStringList expected;
    switch (c.Expected) {
    case Offered::Nothing:
        break;
    case Offered::Nations:
        expected = SampleNations;
        break;
    case Offered::Alliances:
        expected = SampleAlliances;
        break;
    case Offered::Zones:
        expected = SortedIgnoringCase(ZoneNames(frm));
        break;
    case Offered::Everything:
        expected = SortedIgnoringCase(SampleNations + SampleAlliances + ZoneNames(frm));
        break;
    }
    EXPECT_EQ(picker->Names(), expected);
    EXPECT_EQ(picker->ListAction()->isVisible(), !expected.isEmpty()) << "the arrow shows only where names are offered";
}

INSTANTIATE_TEST_SUITE_P(EveryField, NameFieldOffers, testing::ValuesIn(OfferCases),
                         [](const testing::TestParamInfo<OfferCase> &param) { return std::string(param.param.Name); });

// The completion list of a field: what it shows for what was typed.
QStringList Completions(QCompleter *completer)
{
    QStringList shown;
    QAbstractItemModel *model = completer->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 0).data().toString();
    return shown;
}

TEST(NameFields, CompleteTypedTextAnywhereInANameIgnoringCaseAndOpenTheWholeList)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TReinforcementsPage &page = *frm.pageRein;
    frm.show();
    frm.PageControl1->setCurrentWidget(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));

    const struct
    {
        QLineEdit *Field;
        const char16_t *Typed;
        QStringList Shown;
    } cases[] = {
        {page.edtReinNation, u"KES", {u"Kestria"_s}},
        {page.edtReinNation, u"ia", {u"Kestria"_s, u"Pelagia"_s, u"Valdoria"_s}},
        {page.edtReinZone, u"raat", {u"Raath"_s}},
        {page.edtReinZone, u"xyzzy", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Typed).toStdString());
        c.Field->clear();
        c.Field->setFocus();
        QTest::keyClicks(c.Field, QString::fromUtf16(c.Typed));
        QCompleter *completer = c.Field->completer();
        ASSERT_NE(completer, nullptr);
        EXPECT_EQ(Completions(completer), c.Shown);
        EXPECT_EQ(completer->popup()->isVisible(), !c.Shown.isEmpty());
        QTest::keyClick(completer->popup(), Qt::Key_Escape);
    }

    // Picking a name with the keyboard puts it into the field and applies nothing.
    const int commands = frm.Document().UndoStack()->count();
    page.edtReinNation->clear();
    page.edtReinNation->setFocus();
    QTest::keyClicks(page.edtReinNation, u"ostm"_s);
    QAbstractItemView *popup = page.edtReinNation->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);

    EXPECT_EQ(page.edtReinNation->text(), u"Ostmark"_s);
    EXPECT_EQ(frm.Document().UndoStack()->count(), commands);

    // The Down key, and the field's arrow, open every name when the field is empty; a text
    // that no name contains is replaced from the whole list.
    for (const QString &text : {QString(), u"zzz"_s}) {
        page.edtReinNation->setText(text);
        page.edtReinNation->setFocus();
        QTest::keyClick(page.edtReinNation, Qt::Key_Down);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(Completions(page.edtReinNation->completer()), SampleNations);
        QTest::keyClick(popup, Qt::Key_Escape);
    }
    page.pickZone->ListAction()->trigger();
    EXPECT_TRUE(page.edtReinZone->completer()->popup()->isVisible());
    EXPECT_EQ(Completions(page.edtReinZone->completer()).size(), frm.brk->ZoneCount());
    QTest::keyClick(page.edtReinZone->completer()->popup(), Qt::Key_Escape);
    EXPECT_EQ(frm.Document().UndoStack()->count(), commands);
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    frm.close();
}

TEST(NameFields, FollowTheScenarioThroughEditsUndoAndLoad)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TNamePicker &alliances = *Conditions(frm).pickAppliesTo;
    Conditions(frm).rbVCAlliance->setChecked(true);
    TNamePicker &nations = *frm.pageRein->pickNation;

    f.Prompts().InputAnswers.push_back(u"Entente"_s);
    frm.pageNations->btnNewAlliance->click();
    EXPECT_EQ(alliances.Names(), QStringList({u"Entente"_s, u"Northern Pact"_s, u"Southern League"_s}));
    frm.mniUndo->trigger();
    EXPECT_EQ(alliances.Names(), SampleAlliances);
    frm.mniRedo->trigger();
    EXPECT_TRUE(alliances.Names().contains(u"Entente"_s));

    frm.lbNations->setCurrentRow(0);
    const QString deleted = frm.lbNations->item(0)->text();
    f.Prompts().ConfirmAnswers.push_back(true);
    frm.pageNations->btnDeleteNation->click();
    EXPECT_FALSE(nations.Names().contains(deleted));
    EXPECT_EQ(nations.Names().size(), SampleNations.size() - 1);

    // A load brings the file's names back.
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    f.LoadSample();
    EXPECT_EQ(nations.Names(), SampleNations);
    EXPECT_EQ(alliances.Names(), SampleAlliances);
}

struct RefusalCase
{
    const char *Name;
    // Selects a record, fills the fields and presses the page's command.
    std::function<void(TfrmMain &)> Act;
    QString Message; // empty: accepted
    std::function<QWidget *(TfrmMain &)> Focus;
};

void PrintTo(const RefusalCase &c, std::ostream *out)
{
    *out << c.Name;
}

// Event 2 of the sample (affects a nation, in a zone, triggered by a coup) with one field changed.
std::function<void(TfrmMain &)> ApplyEvent(QComboBox *TRandomEventsPage::*combo, int entry,
                                           QLineEdit *TRandomEventsPage::*field, const QString &text)
{
    return [=](TfrmMain &frm) {
        frm.PageControl1->setCurrentWidget(frm.pageEvents);
        frm.lbRandomEvent->setCurrentRow(1);
        (Events(frm).*combo)->setCurrentIndex(entry);
        (Events(frm).*field)->setText(text);
        Events(frm).Button2->click();
    };
}

std::function<QWidget *(TfrmMain &)> EventField(QLineEdit *TRandomEventsPage::*field)
{
    return [=](TfrmMain &frm) { return Events(frm).*field; };
}

// Condition 1 of the sample (Valdoria achieves) with its names and kind changed.
std::function<void(TfrmMain &)> ApplyCondition(QPushButton *TVictoryConditionsGroup::*button, bool nation,
                                               const QString &appliesTo, int kind, const QString &target)
{
    return [=](TfrmMain &frm) {
        TVictoryConditionsGroup &group = Conditions(frm);
        frm.PageControl1->setCurrentWidget(frm.pageGeneral);
        frm.lbVC()->setCurrentRow(0);
        (nation ? group.rbVCNation : group.rbVCAlliance)->setChecked(true);
        group.edtVCAppliesTo->setText(appliesTo);
        group.cmbVC->setCurrentIndex(kind);
        group.edtVCTarget->setText(target);
        (group.*button)->click();
    };
}

std::function<QWidget *(TfrmMain &)> ConditionField(QLineEdit *TVictoryConditionsGroup::*field)
{
    return [=](TfrmMain &frm) { return Conditions(frm).*field; };
}

using E = TRandomEventsPage;
using V = TVictoryConditionsGroup;

const RefusalCase RefusalCases[] = {
    {"EventNationTarget", ApplyEvent(&E::cmbEventAffects, 1, &E::edtTarget1, u"Atlantis"_s),
     u"Target \"Atlantis\" names no nation"_s, EventField(&E::edtTarget1)},
    {"EventAllianceTarget", ApplyEvent(&E::cmbEventAffects, 2, &E::edtTarget1, u"Kestria"_s),
     u"Target \"Kestria\" names no alliance"_s, EventField(&E::edtTarget1)},
    {"EventEmptyTarget", ApplyEvent(&E::cmbEventAffects, 1, &E::edtTarget1, QString()),
     u"Target \"\" names no nation"_s, EventField(&E::edtTarget1)},
    {"EventZone", ApplyEvent(&E::cmbEventLocation, 1, &E::edtTarget2, u"Kestria"_s),
     u"Location target \"Kestria\" names no zone"_s, EventField(&E::edtTarget2)},
    {"EventZonesOfAlliance", ApplyEvent(&E::cmbEventLocation, 4, &E::edtTarget2, u"Raath"_s),
     u"Location target \"Raath\" names no alliance"_s, EventField(&E::edtTarget2)},
    {"EventTrigger", ApplyEvent(&E::cmbEventTrigger, 2, &E::edtTriggerZone, u"Nowhere"_s),
     u"Trigger Name \"Nowhere\" names no nation, alliance or zone"_s, EventField(&E::edtTriggerZone)},
    {"EventRegionIsFreeText", ApplyEvent(&E::cmbEventLocation, 5, &E::edtTarget2, u"10 10 200 120"_s), QString(), nullptr},
    {"EventRandomTriggerTakesAnyName", ApplyEvent(&E::cmbEventTrigger, 0, &E::edtTriggerZone, u"Nowhere"_s), QString(),
     nullptr},
    {"EventAllUnitsTakesAnyTarget", ApplyEvent(&E::cmbEventAffects, 0, &E::edtTarget1, u"Atlantis"_s), QString(),
     nullptr},
    {"EventTriggerZone", ApplyEvent(&E::cmbEventTrigger, 3, &E::edtTriggerZone, u"Raath"_s), QString(), nullptr},
    {"ApplyConditionNation", ApplyCondition(&V::btnApplyVC, true, u"Atlantis"_s, 0, u"Kestria"_s),
     u"Nation not found: \"Atlantis\""_s, ConditionField(&V::edtVCAppliesTo)},
    {"ApplyConditionAlliance", ApplyCondition(&V::btnApplyVC, false, u"Kestria"_s, 1, u"Northern Pact"_s),
     u"Alliance not found: \"Kestria\""_s, ConditionField(&V::edtVCAppliesTo)},
    {"ApplyConditionTargetAlliance", ApplyCondition(&V::btnApplyVC, true, u"Valdoria"_s, 3, u"Kestria"_s),
     u"Target Alliance not found: \"Kestria\""_s, ConditionField(&V::edtVCTarget)},
    {"ApplyConditionSurvivor", ApplyCondition(&V::btnApplyVC, true, u"Valdoria"_s, 4, u"Nobody"_s),
     u"Target Nation not found: \"Nobody\""_s, ConditionField(&V::edtVCTarget)},
    {"SaveConditionSurvivor", ApplyCondition(&V::btnSaveVC, true, u"Valdoria"_s, 4, u"Nobody"_s),
     u"Target Nation not found: \"Nobody\""_s, ConditionField(&V::edtVCTarget)},
    {"ApplyConditionWithoutKind", ApplyCondition(&V::btnApplyVC, true, u"Valdoria"_s, -1, u"Nobody"_s), QString(), nullptr},
};

class NameFieldRefuses : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(NameFieldRefuses, ANameThatNamesNothingAndSaysWhichField)
{
    const RefusalCase &c = GetParam();
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    const TScenarioSnapshot before = frm.Document().Capture();
    c.Act(frm);
    if (c.Message.isEmpty()) {
        EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
        EXPECT_EQ(frm.Document().UndoStack()->count(), 1);
    } else {
        EXPECT_EQ(f.Prompts().Messages, QStringList{c.Message});
        EXPECT_TRUE(frm.Document().Capture() == before) << "nothing is written";
        EXPECT_EQ(frm.Document().UndoStack()->count(), 0);
        EXPECT_EQ(QApplication::focusWidget(), c.Focus(frm)) << "the field to correct has the focus";
    }
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    f.Prompts().ApplyAnswers.push_back(TEditorPrompts::TApplyAnswer::Discard);
    frm.close();
}

INSTANTIATE_TEST_SUITE_P(EveryField, NameFieldRefuses, testing::ValuesIn(RefusalCases),
                         [](const testing::TestParamInfo<RefusalCase> &param) { return std::string(param.param.Name); });

TEST(NameFields, ANameTypedInAnotherLetterCaseIsStoredAsTheScenarioSpellsIt)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();

    // Event 3: affects an alliance, in zones owned by a nation, triggered by a conquest.
    frm.lbRandomEvent->setCurrentRow(2);
    Events(frm).edtTarget1->setText(u"southern league"_s);
    Events(frm).edtTarget2->setText(u"KESTRIA"_s);
    Events(frm).edtTriggerZone->setText(u"raath"_s);
    Events(frm).Button2->click();
    const TRandomEvent *event = frm.lbRandomEvent->Record(2);
    EXPECT_EQ(event->AffectsTarget, u"Southern League"_s);
    EXPECT_EQ(event->LocationTarget, u"Kestria"_s);
    EXPECT_EQ(event->TriggerName, u"Raath"_s);
    EXPECT_EQ(Events(frm).edtTarget2->text(), u"Kestria"_s) << "the field shows what was stored";

    TVictoryConditionsGroup &group = Conditions(frm);
    group.rbVCNation->setChecked(true);
    group.edtVCAppliesTo->setText(u"valdoria"_s);
    group.cmbVC->setCurrentIndex(1);
    group.edtVCTarget->setText(u"NORTHERN PACT"_s);
    group.btnSaveVC->click();
    const TVictoryCondition *added = frm.lbVC()->Record(frm.lbVC()->Count() - 1);
    EXPECT_EQ(added->AppliesTo, u"Valdoria"_s);
    EXPECT_EQ(added->Target, u"Northern Pact"_s);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    EXPECT_TRUE(group.PendingRecord().isEmpty()) << "the fields are what the condition holds";
}

} // namespace
