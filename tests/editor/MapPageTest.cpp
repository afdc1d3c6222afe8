/*
 * Drives the editor's Map page the way a designer does: it clicks zones, edits their fields, saves
 * them and drags on the preview. Most tests call surfaceZoneClick to show a zone, change widgets
 * found by object name, press the Save Changes button and then read the zone back from the model.
 * Questions the editor would ask are answered from lists in f.Prompts(), which have to be filled
 * before the action that asks; its messages are collected there too. The fixture loads the sample
 * scenario anew for each test, so changes to zones do not carry over.
 */
#include "EditorTestSupport.h"

#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/SelectMapSetForm.h"
#include "map/view/BraskZoneSprite.h"
#include "map/view/ZoneSpriteSurface.h"
#include "map/widgets/SpriteSurfaceScroller.h"
#include "model/BraskEngine.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void SendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // Qt reports no single button for a move, just the set held down. That set describes the state
    // after the event, so callers pass NoButton with a release. Sending the event directly also
    // reaches widgets that are not on the screen.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class MapPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        f.LoadSample();
        page = &f.Frm().MapPage();
        raath = f.Frm().Document().Engine().ZoneByName(u"Raath"_s);
        sea = f.Frm().Document().Engine().ZoneByName(u"Sea of Koria"_s);
        // A failed assertion in SetUp keeps the test body from running, so the tests can use both
        // zones without checking them for null.
        ASSERT_NE(raath, nullptr);
        ASSERT_NE(sea, nullptr);
    }
    TNation *Nation(const QString &name) { return f.Frm().Document().Engine().NationByName(name); }

    TEditorFixture f;
    TMapPage *page = nullptr;
    // Both zones belong to the loaded scenario. A test that loads again has to look its zone up by
    // name once more, as the one about saving does.
    TBraskZone *raath = nullptr;
    TBraskZone *sea = nullptr;
};

TEST_F(MapPageTest, ClickingALandZoneShowsItsPropertiesAndSelectsItsSprite)
{
    TfrmMain &frm = f.Frm();
    // With that option on, showing a zone leaves the port box as it was, and the check of cbPort
    // below would say nothing about the zone's own port.
    frm.Document().Engine().SetOptions(0); // the sample has "Every Zone has a Port"
    raath->SetOwner(Nation(u"Valdoria"_s));
    raath->SetOriginalOwner(Nation(u"Ostmark"_s));
    // The numbers differ from one another and the two owners differ as well, so a value shown in
    // the wrong field is noticed.
    raath->SetValue(12);
    raath->SetFactories(3);
    raath->SetResourceMultiple(2);
    raath->SetCapital(true);
    raath->SetRockets(true);
    raath->SetPort(true);
    raath->SetAirfield(false);
    raath->SetTerrainDefense(40);
    page->surfaceZoneClick(raath);
    EXPECT_EQ(frm.SelectedZone(), raath);
    ASSERT_NE(frm.SelectedSprite(), nullptr);
    EXPECT_TRUE(frm.SelectedSprite()->Selected);
    // The total is worked out after the new owner and value are set, so it already counts this
    // zone.
    EXPECT_EQ(frm.StatusText(0), u"Valdoria (%1)"_s.arg(Nation(u"Valdoria"_s)->NationTotalZoneValue()));
    EXPECT_EQ(frm.StatusText(2), u"Center = %1, %2"_s.arg(raath->Center().x()).arg(raath->Center().y()));
    EXPECT_EQ(Child<QLineEdit>(page, u"edtZoneName"_s)->text(), u"Raath"_s);
    EXPECT_FALSE(Child<QFrame>(page, u"pnlLandOnly"_s)->isHidden());
    EXPECT_TRUE(Child<QCheckBox>(page, u"cbArctic"_s)->isHidden());
    EXPECT_EQ(Child<QComboBox>(page, u"cmbOwner"_s)->currentText(), u"Valdoria"_s);
    EXPECT_EQ(Child<QComboBox>(page, u"cmbOriginalOwner"_s)->currentText(), u"Ostmark"_s);
    EXPECT_EQ(Child<QSpinBox>(page, u"spinValue"_s)->value(), 12);
    EXPECT_EQ(Child<QSpinBox>(page, u"spinFactories"_s)->value(), 3);
    EXPECT_EQ(Child<QSpinBox>(page, u"spinResource"_s)->value(), 2);
    EXPECT_EQ(Child<QSpinBox>(page, u"spinTerrain"_s)->value(), 40);
    EXPECT_TRUE(Child<QCheckBox>(page, u"cbCapital"_s)->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(page, u"cbRockets"_s)->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(page, u"cbPort"_s)->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(page, u"cbAirfield"_s)->isChecked());

    // A sea zone hides the land fields and shows the arctic box; the previous sprite is
    // no longer highlighted.
    TZoneSprite *landSprite = raath->Sprite();
    // Without an owner there is no nation to total up, which is why the first status panel has a
    // word of its own for it.
    sea->SetOwner(nullptr);
    sea->SetArctic(true);
    page->surfaceZoneClick(sea);
    EXPECT_FALSE(landSprite->Selected);
    EXPECT_EQ(frm.StatusText(0), u"Unowned"_s);
    EXPECT_TRUE(Child<QFrame>(page, u"pnlLandOnly"_s)->isHidden());
    EXPECT_TRUE(Child<QSpinBox>(page, u"spinTerrain"_s)->isHidden());
    EXPECT_FALSE(Child<QCheckBox>(page, u"cbArctic"_s)->isHidden());
    EXPECT_TRUE(Child<QCheckBox>(page, u"cbArctic"_s)->isChecked());
    // Showing a sea zone does not refill the owner box: it still has raath's owner although the
    // sea zone has none.
    EXPECT_EQ(Child<QComboBox>(page, u"cmbOwner"_s)->currentText(), u"Valdoria"_s);
    // The arctic box writes to the zone at once, without Save Changes.
    Child<QCheckBox>(page, u"cbArctic"_s)->click();
    EXPECT_FALSE(sea->IsArctic());
}

TEST_F(MapPageTest, ResourcesRoundHalvesToEvenAndSaveChangesStoresWhatWasChanged)
{
    // Halves go to the even neighbour: 2.5 shows 2 and 3.5 shows 4, while 0.5 shows 0. Away from a
    // half the nearest number is taken, so 9.4 shows 9.
    for (const auto &[stored, shown] : {std::pair{2.5f, 2}, {3.5f, 4}, {9.4f, 9}, {0.5f, 0}}) {
        raath->SetResources(stored);
        page->surfaceZoneClick(raath);
        EXPECT_EQ(Child<QSpinBox>(page, u"spinZoneResources"_s)->value(), shown) << stored;
    }
    raath->SetResources(2.5f);
    page->surfaceZoneClick(raath);
    Child<QComboBox>(page, u"cmbOwner"_s)
        ->setCurrentIndex(NationLists::IndexOf(Child<QComboBox>(page, u"cmbOwner"_s), Nation(u"Pelagia"_s)));
    // Index -1 means nothing is chosen, and Save Changes stores that as no original owner.
    Child<QComboBox>(page, u"cmbOriginalOwner"_s)->setCurrentIndex(-1);
    Child<QSpinBox>(page, u"spinValue"_s)->setValue(77);
    Child<QCheckBox>(page, u"cbCapital"_s)->setChecked(false);
    Child<QPushButton>(page, u"btnApplyZoneChange"_s)->click();
    // Resources the designer did not touch keep their fraction.
    EXPECT_EQ(raath->Resources(), 2.5f);
    EXPECT_EQ(raath->Owner(), Nation(u"Pelagia"_s));
    EXPECT_EQ(raath->OriginalOwner(), nullptr);
    EXPECT_EQ(raath->Value(), 77);
    EXPECT_FALSE(raath->Capital());
    EXPECT_EQ(raath->Name(), u"Raath"_s);
    EXPECT_TRUE(f.Frm().IsModified());
    // The box showed 2 for the stored 2.5. Now that it is changed to 6, its whole number replaces
    // the fraction.
    Child<QSpinBox>(page, u"spinZoneResources"_s)->setValue(6);
    Child<QPushButton>(page, u"btnApplyZoneChange"_s)->click();
    EXPECT_EQ(raath->Resources(), 6.0f);
}

// Values beyond a field's range, and a fraction, stay as the file holds them through Save
// Changes and a save; a field the designer changes is written.
TEST_F(MapPageTest, SaveChangesKeepsUntouchedValuesThroughASave)
{
    TfrmMain &frm = f.Frm();
    raath->SetResources(9.5f);
    raath->SetValue(150);
    raath->SetFactories(33);
    page->surfaceZoneClick(raath);
    // The spin box stops at its maximum of 100 while the zone holds 150. Writing back what the box
    // shows would lose the 50, so Save Changes has to tell untouched fields from changed ones.
    EXPECT_EQ(Child<QSpinBox>(page, u"spinValue"_s)->value(), 100);
    Child<QSpinBox>(page, u"spinTerrain"_s)->setValue(7);
    Child<QPushButton>(page, u"btnApplyZoneChange"_s)->click();
    Child<QAction>(frm, u"mniSave"_s)->trigger();
    ASSERT_EQ(f.Prompts().Messages, QStringList({u"Scenario Aurelia1940.brkscen saved"_s}));
    f.Prompts().Messages.clear();
    f.LoadSample();
    // The second load reads the saved file, so the values have to be taken from the zone it brings
    // and not from the fixture's pointer.
    TBraskZone *loaded = frm.Document().Engine().ZoneByName(u"Raath"_s);
    EXPECT_EQ(loaded->Resources(), 9.5f);
    EXPECT_EQ(loaded->Value(), 150);
    EXPECT_EQ(loaded->Factories(), 33);
    EXPECT_EQ(loaded->TerrainDefense(), 7);
}

// Fields typed and not saved are asked about when another zone is clicked: Cancel stays on
// the zone, Apply stores them, Discard shows the zone's values again.
TEST_F(MapPageTest, ClickingAnotherZoneAsksAboutUnsavedFields)
{
    TfrmMain &frm = f.Frm();
    TBraskZone *bridor = frm.Document().Engine().ZoneByName(u"Bridor"_s);
    page->surfaceZoneClick(raath);
    page->surfaceZoneClick(bridor); // nothing typed: no question
    page->surfaceZoneClick(raath);
    Child<QSpinBox>(page, u"spinFactories"_s)->setValue(13);
    ASSERT_TRUE(frm.IsModified());
    // The answers are used in order: the first click on bridor meets Cancel and the second meets
    // Apply.
    f.Prompts().ApplyAnswers = {TEditorPrompts::TApplyAnswer::Cancel, TEditorPrompts::TApplyAnswer::Apply};
    page->surfaceZoneClick(bridor);
    EXPECT_EQ(frm.SelectedZone(), raath);
    EXPECT_EQ(Child<QSpinBox>(page, u"spinFactories"_s)->value(), 13);
    page->surfaceZoneClick(bridor);
    // Exactly two questions also proves that the earlier clicks, made with nothing typed, asked
    // none.
    EXPECT_EQ(f.Prompts().ApplyQuestions, QStringList(2, u"the zone \"Raath\""_s));
    EXPECT_EQ(raath->Factories(), 13);
    EXPECT_EQ(frm.SelectedZone(), bridor);
    const int factories = bridor->Factories();
    // One more than the stored number is a real change whatever the sample holds, so the question
    // about unsaved fields has to come.
    Child<QSpinBox>(page, u"spinFactories"_s)->setValue(factories + 1);
    f.Prompts().ApplyAnswers = {TEditorPrompts::TApplyAnswer::Discard};
    page->surfaceZoneClick(raath);
    EXPECT_EQ(bridor->Factories(), factories);
    // The 13 stored by Apply is shown again, which tells raath's own value from the one just
    // discarded for bridor.
    EXPECT_EQ(Child<QSpinBox>(page, u"spinFactories"_s)->value(), 13);
}

// A press on the joystick is the joystick's: the zone under it is not clicked.
TEST_F(MapPageTest, APressOnTheScrollerDoesNotClickTheZoneBeneath)
{
    TfrmMain &frm = f.Frm();
    frm.resize(900, 700);
    frm.show();
    Child<QTabWidget>(frm, u"PageControl1"_s)->setCurrentWidget(page);
    QApplication::processEvents();
    page->surfaceZoneClick(raath);
    // The unsaved 14 serves as a probe: a press that got through to another zone would raise the
    // question about unsaved fields, and the last check would find it.
    Child<QSpinBox>(page, u"spinFactories"_s)->setValue(14);
    QWidget *scroller = Child<TSpriteSurfaceScroller>(page, u"SpriteSurfaceScroller1"_s);
    const QPoint centre = scroller->rect().center();
    QTest::mousePress(scroller, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(scroller, Qt::LeftButton, {}, centre);
    EXPECT_EQ(frm.SelectedZone(), raath);
    EXPECT_EQ(Child<QSpinBox>(page, u"spinFactories"_s)->value(), 14);
    EXPECT_TRUE(f.Prompts().ApplyQuestions.isEmpty());
}

TEST_F(MapPageTest, ChoosingAnOwnerMovesTheOriginalOwnerAlong)
{
    page->surfaceZoneClick(raath);
    const int lunesse = NationLists::IndexOf(Child<QComboBox>(page, u"cmbOwner"_s), Nation(u"Lunesse"_s));
    Child<QComboBox>(page, u"cmbOwner"_s)->setCurrentIndex(lunesse);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user. The test emits it itself because that signal is what moves the original owner along.
    Q_EMIT Child<QComboBox>(page, u"cmbOwner"_s)->activated(lunesse);
    EXPECT_EQ(Child<QComboBox>(page, u"cmbOriginalOwner"_s)->currentText(), u"Lunesse"_s);
    // The index is looked up in the owner box and used in the original owner box, so both have to
    // list the nations in the same order.
    Child<QComboBox>(page, u"cmbOriginalOwner"_s)
        ->setCurrentIndex(NationLists::IndexOf(Child<QComboBox>(page, u"cmbOwner"_s), Nation(u"Kestria"_s)));
    Child<QPushButton>(page, u"btnApplyZoneChange"_s)->click();
    EXPECT_EQ(raath->Owner(), Nation(u"Lunesse"_s));
    EXPECT_EQ(raath->OriginalOwner(), Nation(u"Kestria"_s));
}

TEST_F(MapPageTest, EveryZoneHasAPortLeavesThePortBoxAndTheZonesOwnPortAsTheyWere)
{
    TfrmMain &frm = f.Frm();
    // The options are a set of bits numbered by the enumeration, so this turns on the one option
    // and switches the others off.
    frm.Document().Engine().SetOptions(TEngineOptions(1u << eoAllPorts));
    raath->SetPort(false);
    // The box is given the opposite of the zone's own port. If it is still checked after the
    // click, the page did not fill it in, and Save Changes must not take that tick for a change.
    Child<QCheckBox>(page, u"cbPort"_s)->setChecked(true);
    page->surfaceZoneClick(raath);
    EXPECT_TRUE(Child<QCheckBox>(page, u"cbPort"_s)->isChecked());
    Child<QPushButton>(page, u"btnApplyZoneChange"_s)->click();
    EXPECT_FALSE(raath->Port());
    // A box the designer does change is stored.
    raath->SetPort(true);
    page->surfaceZoneClick(raath);
    Child<QCheckBox>(page, u"cbPort"_s)->setChecked(false);
    Child<QPushButton>(page, u"btnApplyZoneChange"_s)->click();
    EXPECT_FALSE(raath->Port());
}

TEST_F(MapPageTest, ZoneCommandsWithoutASelectedZoneDoNothing)
{
    TfrmMain &frm = f.Frm();
    ASSERT_EQ(frm.SelectedZone(), nullptr);
    // The encoded text stands for the zone's state as a whole, so one comparison covers its fields
    // together.
    const QString before = raath->Encode();
    Child<QPushButton>(page, u"btnApplyZoneChange"_s)->click();
    Child<QPushButton>(page, u"btnForces"_s)->click();
    Child<QPushButton>(page, u"btnBorders"_s)->click();
    Child<QCheckBox>(page, u"cbArctic"_s)->click();
    EXPECT_EQ(raath->Encode(), before);
    // The four clicks bring a single message between them; the commands that have nothing to say
    // stay silent.
    EXPECT_EQ(f.Prompts().Messages, QStringList({u"No zone is selected."_s}));
}

TEST_F(MapPageTest, ANewMapSetMakesTheWindowForgetTheSelectedZone)
{
    TfrmMain &frm = f.Frm();
    page->surfaceZoneClick(raath);
    ASSERT_EQ(frm.SelectedZone(), raath);
    // A copy under another name lets the test tell by the file name that the new map set was
    // really taken.
    QFile::copy(f.Path(u"Aurelia.mapset"_s), f.Path(u"Copy.mapset"_s));
    f.Prompts().SaveAnswers.push_back(TEditorPrompts::TSaveAnswer::Discard);
    f.Prompts().DialogAnswers.push_back([](QDialog *dialog) {
        auto *select = static_cast<TfrmSelectMapSet *>(dialog);
        Child<QListWidget>(select, u"lbMapSets"_s)
            ->setCurrentItem(
                Child<QListWidget>(select, u"lbMapSets"_s)->findItems(u"Copy.mapset"_s, Qt::MatchExactly).value(0));
        return true;
    });
    f.Prompts().ConfirmAnswers.push_back(false); // the records are not kept
    Child<QAction>(frm, u"mniNew"_s)->trigger();
    EXPECT_EQ(frm.Document().Surface()->MapSetFile(), u"Copy.mapset"_s);
    EXPECT_EQ(frm.SelectedZone(), nullptr);
    EXPECT_EQ(frm.SelectedSprite(), nullptr);
    // Save Changes now has to answer as it does in a window where no zone was ever clicked.
    Child<QPushButton>(page, u"btnApplyZoneChange"_s)->click();
    EXPECT_EQ(f.Prompts().Messages, QStringList({u"No zone is selected."_s}));
}

TEST_F(MapPageTest, DraggingOnThePreviewCentresTheView)
{
    TZoneSpriteSurface &surface = *f.Frm().Document().Surface();
    // The surface is made smaller than the map so that there is something to scroll; the two
    // assertions secure this.
    surface.SetBounds(0, 0, 200, 160);
    const int vw = surface.VirtualWidth();
    const int vh = surface.VirtualHeight();
    ASSERT_GT(vw, 200);
    ASSERT_GT(vh, 160);

    // Moves without a pressed button do nothing; the press itself does not move the view.
    SendMouse(Child<QFrame>(page, u"pnlMove"_s), QEvent::MouseMove, QPoint(100, 60), Qt::NoButton);
    EXPECT_EQ(surface.OffsetX(), 0);
    SendMouse(Child<QLabel>(page, u"imPreview"_s), QEvent::MouseButtonPress, QPoint(171, 66), Qt::LeftButton);
    EXPECT_TRUE(page->Dragging());
    EXPECT_EQ(surface.OffsetX(), 0);

    // The right edge of the picture reaches the map's right end.
    SendMouse(Child<QLabel>(page, u"imPreview"_s), QEvent::MouseMove, QPoint(171, 66), Qt::LeftButton);
    // The largest offset is the map's width less the surface's 200, at which the map's right end
    // meets the surface's right edge.
    EXPECT_EQ(surface.OffsetX(), vw - 200);
    // The pointer's share of the preview's height gives a map row, and half the surface's height
    // is taken off to put that row in the middle. For a map 1000 high, 66 of 134 is row 492, so
    // the top is 412.
    int top = int(double(vh) * (66.0 / 134.0)) - 160 / 2;
    // Near the bottom the view would run past the map's end, so the top is held at the map's
    // height less 160.
    if (160 + top >= vh)
        top = vh - 160;
    EXPECT_EQ(surface.OffsetY(), std::max(0, top));

    // Near the top left corner the offsets are 0, 0.
    SendMouse(Child<QFrame>(page, u"pnlMove"_s), QEvent::MouseMove, QPoint(2, 2), Qt::LeftButton);
    // Centring on a point this near the corner would need a negative offset: on a map 1000 high,
    // row 14 less 80 is -66, which is held at 0.
    EXPECT_EQ(surface.OffsetX(), 0);
    EXPECT_EQ(surface.OffsetY(), 0);
    SendMouse(Child<QFrame>(page, u"pnlMove"_s), QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);
    EXPECT_FALSE(page->Dragging());
    // The second press of a double click starts a drag as well.
    SendMouse(Child<QLabel>(page, u"imPreview"_s), QEvent::MouseButtonDblClick, QPoint(2, 2), Qt::LeftButton);
    // Qt sends a double click event in place of the second press, so a page that listens for
    // presses alone would miss this drag.
    EXPECT_TRUE(page->Dragging());
    SendMouse(Child<QLabel>(page, u"imPreview"_s), QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);

    // A map smaller than the surface stays at 0, 0 wherever the drag goes.
    surface.SetBounds(0, 0, vw + 40, vh + 40);
    SendMouse(Child<QFrame>(page, u"pnlMove"_s), QEvent::MouseButtonPress, QPoint(170, 130), Qt::LeftButton);
    SendMouse(Child<QFrame>(page, u"pnlMove"_s), QEvent::MouseMove, QPoint(170, 130), Qt::LeftButton);
    // With the surface 40 pixels larger than the map, the largest offset works out as -40. The
    // lower limit of 0 therefore has to be applied after the upper one.
    EXPECT_EQ(surface.OffsetX(), 0);
    EXPECT_EQ(surface.OffsetY(), 0);
}

} // namespace
