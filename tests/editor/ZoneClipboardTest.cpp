/*
 * Checks copying zones to the clipboard and pasting them onto other zones, mostly through the main
 * window's own menu actions on a loaded sample. SetUp gives one land zone known values and picks
 * targets by how they border each other; a test copies, selects targets, pastes, then compares
 * snapshots of each zone with an expected one. Dialogs, questions and messages go through the
 * fixture's scripted prompts, so an answer must be queued before the action that asks for it. The
 * undo stack tells whether a paste made a command, and under what text. One test without the
 * fixture feeds altered bytes straight to the reader and checks the error text.
 */
#include "EditorTestSupport.h"

#include "editor/PasteSpecialForm.h"
#include "editor/ZoneClipboard.h"
#include "editor/commands/ZoneState.h"
#include "model/BraskZone.h"
#include "model/Nation.h"
#include "model/text/Errors.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A zone as a paste may change it: its state and its border defences.
struct TZoneLook
{
    TZoneState State;
    // Compared in order and by the zone each entry points at, so a defence of the same value
    // toward another zone counts as a difference.
    std::vector<TBorderDefense> Borders;
    bool operator==(const TZoneLook &) const = default;
};

// A snapshot by value: later edits of the zone do not reach it, which is what lets a test compare
// before, after, undo and redo.
TZoneLook LookOf(const TBraskZone *zone)
{
    return {TZoneState::Of(*zone), zone->Borders()};
}

QList<TZoneLook> LooksOf(const QList<TBraskZone *> &zones)
{
    QList<TZoneLook> looks;
    for (const TBraskZone *zone : zones)
        looks << LookOf(zone);
    return looks;
}

// The sample loaded, on the Map page: Raath, a land zone with properties, forces of a major
// power and of the shared slot and a border defence toward a land neighbour, and targets.
class ZoneClipboardTest : public testing::Test
{
protected:
    // Runs before each test. The order matters: neighbor is found first, since near and far are
    // defined by whether they border it, and the values are set last, on the zones found. The
    // setters change the model directly, so none of this goes through a menu action.
    void SetUp() override
    {
        f.LoadSample();
        frm().ShowPage(frm().MapPage());
        // The clipboard belongs to the application, not to the fixture, so what an earlier test
        // copied would otherwise still be there.
        QGuiApplication::clipboard()->clear();
        TBraskEngine &engine = frm().Document().Engine();
        source = engine.ZoneByName(u"Raath"_s);
        sea = engine.ZoneByName(u"Sea of Koria"_s);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(sea, nullptr);
        // Takes the first land neighbour in the list; once neighbor is set, the last condition
        // stops later ones from replacing it.
        for (TZone *each : source->NeighborList())
            if (TBraskZone *zone = each->AsBraskZone(); zone->IsSea() != 1 && !neighbor)
                neighbor = zone;
        ASSERT_NE(neighbor, nullptr);
        // A land zone that borders the same neighbour takes the defence toward it.
        for (TZone *each : neighbor->NeighborList())
            if (TBraskZone *zone = each->AsBraskZone(); zone != source && zone->IsSea() != 1 && !near)
                near = zone;
        ASSERT_NE(near, nullptr);
        // Because far does not border neighbor, the source's one defence has no place there, and a
        // paste with forces must leave far with no border entries.
        for (int i = 0; i < engine.ZoneCount() && !far; ++i)
            if (TBraskZone *zone = engine.Zones(i); zone->IsSea() != 1 && zone != source && zone != near
                                                    && zone != neighbor && !zone->IsNeighbor(neighbor))
                far = zone;
        ASSERT_NE(far, nullptr);

        // Owner and original owner differ, and so do the numbers below, so a paste that mixed up
        // two fields would show in the comparison.
        source->SetOwner(Nation(u"Kestria"_s));
        source->SetOriginalOwner(Nation(u"Ostmark"_s));
        source->SetValue(12);
        source->SetFactories(3);
        source->SetResourceMultiple(2);
        source->SetResources(7.5f);
        source->SetCapital(true);
        source->SetPort(true);
        source->SetAirfield(false);
        source->SetRockets(true);
        source->SetTerrainDefense(40);
        source->ClearForces();
        source->SetForceCount(Nation(u"Kestria"_s)->ForceSlot(), utInfantry, 5);
        source->SetForceCount(Nation(u"Lunesse"_s)->ForceSlot(), utDestroyer, 2);
        // Drops the sample's own entries first, leaving exactly one defence: value 3 toward
        // neighbor.
        source->SetBorders({});
        source->SetBorderDefense(neighbor, 3);
        // What the targets hold before: forces and a defence the paste replaces.
        for (TBraskZone *zone : {near, far}) {
            // The source has no armour, so a paste with forces must bring this 9 to 0, while a
            // paste of properties only must leave it. That tells replacing forces apart from
            // adding to them.
            zone->SetForceCount(0, utArmor, 9);
            zone->SetBorders({});
            zone->SetBorderDefense(zone->BraskNeighbors(0), 4);
        }
    }

    TfrmMain &frm() { return f.Frm(); }
    TMapPage &page() { return frm().MapPage(); }
    TNation *Nation(const QString &name) { return frm().Document().Engine().NationByName(name); }
    QUndoStack &stack() { return *frm().Document().UndoStack(); }
    void Trigger(const char *action) { Child<QAction>(frm(), QString::fromLatin1(action))->trigger(); }
    void Copy(const QList<TBraskZone *> &zones)
    {
        // The order of this list is the order the zones are copied in, which matters when several
        // are pasted at once. It also replaces the selection, so tests select their targets after
        // copying.
        page().SelectZones(zones);
        Trigger("mniCopy");
    }
    void PasteSpecial(TPasteMode mode)
    {
        // Queued before the trigger because the dialog is answered while the action runs.
        // Returning true accepts it; the check at the end fails if no dialog took the answer from
        // the queue.
        f.Prompts().DialogAnswers.push_back([mode](QDialog *dialog) {
            const char *choice = mode == TPasteMode::Properties ? "rbProperties" : "rbPropertiesAndForces";
            Child<QRadioButton>(dialog, QString::fromLatin1(choice))->setChecked(true);
            return true;
        });
        Trigger("mniPasteSpecial");
        EXPECT_TRUE(f.Prompts().DialogAnswers.empty()) << "the dialog was shown";
    }
    // The source's look as a target takes it: its forces, and its defence toward `neighbor`.
    TZoneLook Pasted(const TBraskZone *target, const TZoneLook &before, TPasteMode mode) const
    {
        // Reads the source as it is now, so the result holds only while the source is unchanged
        // since the copy. It describes land targets; the sea zone test builds its own expectation.
        TZoneLook look{TZoneState::Of(*source), before.Borders};
        if (mode == TPasteMode::Properties) {
            // A paste of properties leaves the target's forces and its border defences alone, so
            // both come from the earlier snapshot.
            look.State.Forces = before.State.Forces;
            return look;
        }
        look.Borders.clear();
        // A defence is carried over only where the target also borders the same zone: near gets
        // one entry of 3, far gets none. Entries the target had before are gone either way.
        if (target->IsNeighbor(neighbor))
            look.Borders.push_back({u"3"_s, neighbor});
        return look;
    }

    TEditorFixture f;
    TBraskZone *source = nullptr;
    TBraskZone *sea = nullptr;
    TBraskZone *neighbor = nullptr; // a land neighbour of the source
    TBraskZone *near = nullptr;     // a land zone that borders it too
    TBraskZone *far = nullptr;      // a land zone that does not
};

// Pastes one zone onto near and far together and expects a single command, so one undo has to
// restore both zones and one redo has to give both results again.
TEST_F(ZoneClipboardTest, OneZonePastesOntoTwoAsOneCommandThatUndoesAndRedoesExactly)
{
    Copy({source});
    ASSERT_TRUE(HasZones(QGuiApplication::clipboard()->mimeData()));
    const QList<TBraskZone *> targets = {near, far};
    const QList<TZoneLook> before = LooksOf(targets);
    page().SelectZones(targets);
    const int commands = stack().count();
    Trigger("mniPaste");
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    ASSERT_EQ(stack().count(), commands + 1);
    EXPECT_EQ(stack().undoText(), u"Paste onto 2 zones"_s);
    const QList<TZoneLook> after = LooksOf(targets);
    for (qsizetype i = 0; i < targets.size(); ++i)
        EXPECT_EQ(after[i], Pasted(targets[i], before[i], TPasteMode::PropertiesAndForces)) << targets[i]->Name().toStdString();
    EXPECT_EQ(near->BorderDefense(neighbor), 3);
    EXPECT_EQ(far->BorderCount(), 0) << "a border the copied zone did not defend is cleared";
    // The panel shows the values the two zones now share.
    EXPECT_EQ(Child<QSpinBox>(page(), u"spinValue"_s)->value(), 12);
    EXPECT_EQ(Child<QSpinBox>(page(), u"spinFactories"_s)->value(), 3);

    Trigger("mniUndo");
    EXPECT_EQ(LooksOf(targets), before);
    // A single space is the field's text for a selection whose values are not the same; after the
    // paste it read 12 for both.
    EXPECT_EQ(Child<QSpinBox>(page(), u"spinValue"_s)->text(), u" "_s) << "the zones differ again";
    Trigger("mniRedo");
    EXPECT_EQ(LooksOf(targets), after);
}

TEST_F(ZoneClipboardTest, PasteSpecialTakesThePropertiesOnlyOrWithForcesAndRemembersItsChoice)
{
    // The third round goes back to the first choice, so the remembered mode is seen to change in
    // both directions.
    for (const TPasteMode mode : {TPasteMode::Properties, TPasteMode::PropertiesAndForces, TPasteMode::Properties}) {
        SCOPED_TRACE(mode == TPasteMode::Properties ? "properties only" : "properties and forces");
        Copy({source});
        const TZoneLook before = LookOf(near);
        page().SelectZones({near});
        PasteSpecial(mode);
        EXPECT_EQ(LookOf(near), Pasted(near, before, mode));
        EXPECT_EQ(stack().undoText(), u"Paste onto "_s + near->Name());
        EXPECT_EQ(frm().PasteSpecialForm().Mode(), mode) << "the next opening shows this choice";
        // Puts near back as it was, so each round pastes onto the same starting state instead of
        // onto the last result.
        Trigger("mniUndo");
        EXPECT_EQ(LookOf(near), before);
    }
    // Plain Paste stays a whole paste, whatever Paste Special chose last.
    Copy({source});
    // The last round above chose properties only, so a plain Paste that followed the remembered
    // choice would keep far's forces and fail here.
    const TZoneLook before = LookOf(far);
    page().SelectZones({far});
    Trigger("mniPaste");
    EXPECT_EQ(LookOf(far), Pasted(far, before, TPasteMode::PropertiesAndForces));
}

TEST_F(ZoneClipboardTest, ASeaZoneTakesForcesAndTheArcticFlagButNoLandProperties)
{
    // Starts the sea zone without the Arctic flag and without units, so that both can only come
    // from a paste.
    sea->SetArctic(false);
    sea->ClearForces();
    Copy({source});
    page().SelectZones({sea});
    const TZoneLook before = LookOf(sea);
    const int commands = stack().count();
    // The copied zone is land and the only target is sea, so without forces there is nothing to
    // take: a message, no new command and no change.
    PasteSpecial(TPasteMode::Properties);
    EXPECT_EQ(f.Prompts().Messages,
              QStringList{u"A sea zone cannot take the properties of a land zone. Nothing was pasted."_s});
    EXPECT_EQ(stack().count(), commands);
    EXPECT_EQ(LookOf(sea), before);

    // With forces: the units go, the owner, value and the terrain byte (its Arctic flag) stay.
    Trigger("mniPaste");
    // Only the forces differ from the snapshot. The sea zone's own border entries stay as well,
    // unlike those of a land target.
    TZoneLook expected = before;
    expected.State.Forces = TZoneState::Of(*source).Forces;
    EXPECT_EQ(LookOf(sea), expected);

    // A land and a sea zone together: each takes what it can hold.
    const TZoneLook farBefore = LookOf(far);
    // Takes the units off the sea zone again, so it can be compared with the first snapshot after
    // the mixed paste below.
    Trigger("mniUndo");
    page().SelectZones({sea, far});
    PasteSpecial(TPasteMode::Properties);
    EXPECT_EQ(LookOf(sea), before);
    EXPECT_EQ(LookOf(far), Pasted(far, farBefore, TPasteMode::Properties));
    EXPECT_EQ(stack().undoText(), u"Paste onto "_s + far->Name()) << "named for the zone it changed";

    // A sea zone's Arctic flag goes onto sea zones.
    TBraskZone *arctic = frm().Document().Engine().ZoneByName(u"Sea of Valdor"_s);
    // The check further down proves something only if this zone of the sample really has the flag.
    ASSERT_TRUE(arctic && arctic->IsArctic());
    Copy({arctic});
    page().SelectZones({sea});
    PasteSpecial(TPasteMode::Properties);
    EXPECT_TRUE(sea->IsArctic());
}

TEST_F(ZoneClipboardTest, SeveralZonesPasteInOrderOntoAsManyAndOtherCountsAreRefused)
{
    // Both looks are taken before the paste because far is copied and is also a target. Near must
    // get what far held when it was copied, not what the same paste has just put there.
    const TZoneLook first = LookOf(source);
    const TZoneLook second = LookOf(far);
    Copy({source, far});
    // Pairs go by position: the source's copy lands on far and far's copy on near. Only the states
    // are compared afterwards, since which defences carry over depends on each target's
    // neighbours.
    page().SelectZones({far, near});
    Trigger("mniPaste");
    EXPECT_EQ(LookOf(far).State, first.State);
    EXPECT_EQ(LookOf(near).State, second.State);

    const QList<TZoneLook> before = LooksOf({far, near, neighbor});
    const int commands = stack().count();
    page().SelectZones({far, near, neighbor});
    Trigger("mniPaste");
    EXPECT_EQ(f.Prompts().Messages,
              QStringList{u"2 zones were copied and 3 are selected: select one zone for each copied zone, in the order "
                          "they were copied."_s});
    EXPECT_EQ(stack().count(), commands);
    EXPECT_EQ(LooksOf({far, near, neighbor}), before);
}

TEST_F(ZoneClipboardTest, NationsAreFoundByNameAndOneThisScenarioLacksRefusesThePaste)
{
    // Copied in another scenario: the owner in another letter case, the forces of a nation
    // that there held slot 5.
    TCopiedZone copied = CopyZones(frm().Document(), {source}).first();
    // Lower case on purpose: the paste must still find the nation Valdoria.
    copied.Owner = u"valdoria"_s;
    TCopiedZone::TSlot slot;
    // The slot number is only where the units stood when copied. The paste must put the 4 armour
    // in the slot Kestria has here, and clear the others, the 9 from SetUp in slot 0 included.
    slot.Slot = 5;
    slot.Nation = u"Kestria"_s;
    slot.Counts[utArmor] = 4;
    copied.Forces = {slot};
    // The clipboard takes ownership of the object in setMimeData, so it is not deleted here.
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(ZonesMimeType), ZonesData({copied}));
    QGuiApplication::clipboard()->setMimeData(data);
    page().SelectZones({near});
    Trigger("mniPaste");
    EXPECT_EQ(near->Owner(), Nation(u"Valdoria"_s));
    for (int s = 0; s < TBraskZone::ForceSlotCount; ++s)
        EXPECT_EQ(near->ForceCount(s, utArmor), s == Nation(u"Kestria"_s)->ForceSlot() ? 4 : 0) << "slot " << s;

    for (const bool inForces : {false, true}) {
        // A fresh copy each round, so just one name is unknown at a time: first the original
        // owner, then the nation of the forces. Either must refuse the whole paste, though the
        // rest of the zone could be applied.
        TCopiedZone unknown = copied;
        (inForces ? unknown.Forces.first().Nation : unknown.OriginalOwner) = u"Atlantis"_s;
        auto *other = new QMimeData;
        other->setData(QString::fromLatin1(ZonesMimeType), ZonesData({unknown}));
        QGuiApplication::clipboard()->setMimeData(other);
        f.Prompts().Messages.clear();
        const TZoneLook before = LookOf(far);
        page().SelectZones({far});
        Trigger("mniPaste");
        EXPECT_EQ(f.Prompts().Messages,
                  QStringList{u"The zone \"Raath\" was copied with %1 \"Atlantis\", a nation this scenario does not "
                              "have. Nothing was pasted."_s.arg(inForces ? u"forces of"_s : u"the original owner"_s)});
        EXPECT_EQ(LookOf(far), before);
    }
}

// Fields typed on the map and not saved are asked about before the paste, as before an undo.
TEST_F(ZoneClipboardTest, FieldsTypedAndNotSavedAreAskedAboutFirst)
{
    using TAnswer = TEditorPrompts::TApplyAnswer;
    const struct
    {
        TAnswer answer;
        bool pasted;
        // What the field on the page shows in the end. After Cancel that is the typed 7, while the
        // zone itself keeps its old number; after Apply the 7 is saved first and then overwritten
        // by the pasted 3.
        int factories; // of the target afterwards
    } cases[] = {{TAnswer::Cancel, false, 7}, {TAnswer::Discard, true, 3}, {TAnswer::Apply, true, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.answer));
        Copy({source});
        page().SelectZones({far});
        const TZoneLook before = LookOf(far);
        Child<QSpinBox>(page(), u"spinFactories"_s)->setValue(7);
        f.Prompts().ApplyQuestions.clear();
        f.Prompts().ApplyAnswers = {c.answer};
        // The index, not the count: commands undone at the end of a round stay on the stack until
        // a new one is pushed. Cancel adds 0 to it, Discard 1 and Apply 2.
        const int index = stack().index();
        Trigger("mniPaste");
        EXPECT_EQ(f.Prompts().ApplyQuestions, QStringList{u"the zone \"%1\""_s.arg(far->Name())});
        // Apply makes the typed value an edit of its own before the paste.
        EXPECT_EQ(stack().index(), index + (c.pasted ? 1 : 0) + (c.answer == TAnswer::Apply ? 1 : 0));
        EXPECT_EQ(far->Value(), c.pasted ? 12 : before.State.Value);
        EXPECT_EQ(far->Factories(), c.pasted ? c.factories : before.State.Factories);
        EXPECT_EQ(Child<QSpinBox>(page(), u"spinFactories"_s)->value(), c.factories);
        // After Cancel the 7 is still waiting in the field; dropping it lets the next round begin
        // with nothing pending.
        page().DiscardPending();
        // Undoes none, one or two commands, depending on the answer. It calls the stack itself,
        // since the menu action may ask about typed fields.
        while (stack().index() > index)
            stack().undo();
        EXPECT_EQ(LookOf(far), before);
    }
}

TEST_F(ZoneClipboardTest, TheClipboardCarriesTheZonesAndATextFormForOtherPrograms)
{
    const QList<TCopiedZone> copied = CopyZones(frm().Document(), {source, sea});
    QGuiApplication::clipboard()->setMimeData(ZonesMimeData(frm().Document(), {source, sea}));
    const QMimeData *back = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(HasZones(back));
    EXPECT_EQ(ReadZones(back), copied);
    // One heading line and one line for each of the two zones; skipping empty parts ignores a line
    // break at the end.
    const QStringList lines = back->text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(u"Name\tLand or Sea\tOwner\tOriginal Owner\tValue\t"_s));
    // After the value come resources 7.5, factories 3, resource multiple 2 and terrain defence 40,
    // then 1, 1, 0, 1 for capital, port, airfield and rockets as SetUp set them.
    EXPECT_TRUE(lines[1].startsWith(u"Raath\tLand\tKestria\tOstmark\t12\t7.5\t3\t2\t40\t1\t1\t0\t1\t0\t5\t0\t2\t"_s))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u'\t' + neighbor->Name() + u"=3"_s));
    EXPECT_TRUE(lines[2].startsWith(u"Sea of Koria\tSea\t"_s));

    // Text from another program is no zones: Paste says so and changes nothing.
    QGuiApplication::clipboard()->setText(u"Raath\t12"_s);
    EXPECT_FALSE(HasZones(QGuiApplication::clipboard()->mimeData()));
    const TZoneLook before = LookOf(far);
    page().SelectZones({far});
    Trigger("mniPaste");
    EXPECT_EQ(f.Prompts().Messages, QStringList{u"The clipboard holds no copied zones."_s});
    EXPECT_EQ(LookOf(far), before);
}

TEST(ZoneClipboard, DataThatDoesNotReadAsZonesIsRefusedNamingTheZoneAndField)
{
    // One zone that reads without error. Each text replaced below occurs in it once, so every case
    // breaks a single thing.
    const QByteArray good = R"({"version":1,"zones":[{"name":"Raath","sea":false,"owner":"","originalOwner":"",)"
                            R"("value":1,"factories":0,"resourceMultiple":0,"resources":0,"capital":false,"port":false,)"
                            R"("airfield":false,"rockets":false,"terrainOrArctic":0,"forces":[],"borders":[]}]})";
    // Shows that the unaltered data is accepted, so a refusal below comes from the replacement
    // alone.
    ASSERT_EQ(ReadZonesData(good).size(), 1);
    // The range cases sit one above the limit: 256 for a byte, slot 8 of 0 to 7, a count of 65536.
    // In the first case the extra comma after the value is the 91st character, the position the
    // message names.
    const struct
    {
        const char *from;
        const char *to;
        QString message;
    } cases[] = {
        {"\"value\":1", "\"value\":1,", u"The copied zones cannot be read: unterminated object at character 91."_s},
        {"\"version\":1", "\"version\":2", u"The copied zones cannot be read: they are not zones of this editor's version."_s},
        {"\"value\":1", "\"value\":\"1\"",
         u"The copied zones cannot be read: zone 1 (\"Raath\"), field \"value\" is not a whole number."_s},
        {"\"value\":1", "\"value\":1.5",
         u"The copied zones cannot be read: zone 1 (\"Raath\"), field \"value\" is not a whole number."_s},
        {"\"terrainOrArctic\":0", "\"terrainOrArctic\":256",
         u"The copied zones cannot be read: zone 1 (\"Raath\"), field \"terrainOrArctic\" is outside 0 to 255."_s},
        {"\"sea\":false", "\"sea\":0",
         u"The copied zones cannot be read: zone 1 (\"Raath\"), field \"sea\" is not true or false."_s},
        {"\"forces\":[]", "\"forces\":[{\"slot\":8,\"nation\":\"\",\"counts\":[]}]",
         u"The copied zones cannot be read: zone 1 (\"Raath\"), field \"slot\" is outside 0 to 7."_s},
        {"\"forces\":[]", "\"forces\":[{\"slot\":7,\"nation\":\"\",\"counts\":[1,2]}]",
         u"The copied zones cannot be read: zone 1 (\"Raath\"), field \"counts\" is not a list of 16 counts."_s},
        {"\"forces\":[]", "\"forces\":[{\"slot\":7,\"nation\":\"\",\"counts\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,65536]}]",
         u"The copied zones cannot be read: zone 1 (\"Raath\"), field \"counts\" is outside 0 to 65535."_s},
        {"\"borders\":[]", "\"borders\":[{\"zone\":3,\"value\":1}]",
         u"The copied zones cannot be read: zone 1 (\"Raath\"), field \"zone\" is not a text."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        QByteArray bad = good;
        bad.replace(c.from, c.to);
        try {
            ReadZonesData(bad);
            // Reached only when the altered data was read without an exception; without this line
            // such a case would pass unnoticed.
            ADD_FAILURE() << "read";
        } catch (const EBraskError &error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

// The keys go to a text field that has the focus, as text; on the map they copy zones.
TEST_F(ZoneClipboardTest, TextFieldsCopyAndPasteTextWhileTheMapCopiesZones)
{
    // Key events and shortcuts depend on focus, which needs a shown and active window; the test
    // stops here if the window does not become active.
    frm().show();
    QApplication::setActiveWindow(&frm());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm()));
    page().SelectZones({source});
    QSpinBox *value = Child<QSpinBox>(page(), u"spinValue"_s);
    value->setFocus();
    value->selectAll();
    // Sent to whichever widget really has the focus, so the test also covers where the field puts
    // it.
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"12"_s);
    // The zone is still selected on the map, so this shows that the key did not copy it as well.
    EXPECT_FALSE(HasZones(QGuiApplication::clipboard()->mimeData()));

    QGuiApplication::clipboard()->setText(u"34"_s);
    value->selectAll();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    EXPECT_EQ(value->text(), u"34"_s);
    EXPECT_EQ(source->Value(), 12) << "a typed value waits for Save Changes";
    // The menu entry, with the focus in a field, acts on its text too.
    value->selectAll();
    Trigger("mniCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"34"_s);
    value->setValue(12); // nothing pending when the focus leaves

    TSpriteSurfaceView *view = &page().SurfaceView();
    // From here the same two keys must act on zones: only the focus has moved, from the field to
    // the map.
    view->setFocus();
    QTest::keySequence(view, QKeySequence::Copy);
    ASSERT_TRUE(HasZones(QGuiApplication::clipboard()->mimeData()));
    EXPECT_EQ(ReadZones(QGuiApplication::clipboard()->mimeData()).first().Name, u"Raath"_s);
    page().SelectZones({far});
    QTest::keySequence(view, QKeySequence::Paste);
    // The 12 can only have come from the copied source, as the typed 34 was never saved.
    EXPECT_EQ(far->Value(), 12);
    EXPECT_EQ(stack().undoText(), u"Paste onto "_s + far->Name());

    // Off the map, a list with the focus keeps its own Copy: its current entry as text.
    frm().ShowPage(frm().NationsPage());
    QListWidget *nations = Child<QListWidget>(frm().NationsPage(), u"lbNations"_s);
    nations->setFocus();
    nations->setCurrentRow(1);
    const QString name = nations->item(1)->text();
    QTest::keySequence(nations, QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), name);
    // The copied text has replaced the zones put there from the map, and the page's own copy of
    // zones did not run.
    EXPECT_FALSE(HasZones(QGuiApplication::clipboard()->mimeData()));
}

} // namespace
