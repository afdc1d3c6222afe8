/*
 * Checks how scenario records turn into fields and back: unit classes, random events, victory
 * conditions and reinforcements are decoded from literal text, compared and encoded again. Events
 * and conditions need no engine for that, so they get a null one. Describing a survival condition
 * takes the engine's start date and impulse rate, and a reinforcement takes its nation list,
 * because the record stores the nation as an index. Short records, numbers too large for their
 * field and bad indices are tested beside the good ones.
 */
#include "ScenarioWorld.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(UnitClassesTest, EncodeAndDecodeThreeCharacters)
{
    // A character sets a bit by its position: the first is 1, the second 2, the third 4, so 101
    // gives 1 + 4 = 5. Only the character 1 counts, so x1 gives 2, and a fourth character is
    // ignored, so 0011 gives 4.
    const struct { QString text; TUnitClasses classes; } decoded[] = {
        {u"1"_s, 1}, {u""_s, 0}, {u"101"_s, 5}, {u"111"_s, 7}, {u"010"_s, 2}, {u"0011"_s, 4},
        {u"x1"_s, 2}, {u"2"_s, 0},
    };
    for (const auto &c : decoded) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(DecodeClasses(c.text), c.classes);
    }
    EXPECT_EQ(EncodeClasses(0), u"000"_s);
    EXPECT_EQ(EncodeClasses(1), u"100"_s);
    EXPECT_EQ(EncodeClasses(6), u"011"_s);
    EXPECT_EQ(EncodeClasses(7), u"111"_s);
}

TEST(RandomEventTest, AnUneditedEventWritesEmptyFieldsAndItsTitle)
{
    TRandomEvent event(nullptr);
    event.Title = u"Raid"_s;
    // A tilde closes each of the 14 fields, the last one included. Title is the 13th, and unset
    // numbers are written as 0 rather than left empty.
    EXPECT_EQ(event.Encode(), u"0~000~~0~0~0~0~~~~~~Raid~0~"_s);
}

TEST(RandomEventTest, DecodeReadsLocationBeforeEventType)
{
    const QString record = u"1~100~Partisans strike~2~0~0~20~~Italy~partisans.jpg~Italy~Italy~Partisans~2~"_s;
    TRandomEvent event(nullptr);
    event.Decode(record);
    EXPECT_EQ(event.Affects, 1);
    EXPECT_EQ(event.Classes, 1);
    EXPECT_EQ(event.Description, u"Partisans strike"_s);
    EXPECT_EQ(event.Location, 2);
    EXPECT_EQ(event.EventType, 0);
    EXPECT_EQ(event.Duration, 0);
    EXPECT_EQ(event.Value, 20);
    EXPECT_EQ(event.TriggerName, u"Italy"_s);
    EXPECT_EQ(event.PictureFile, u"partisans.jpg"_s);
    EXPECT_EQ(event.AffectsTarget, u"Italy"_s);
    EXPECT_EQ(event.LocationTarget, u"Italy"_s);
    EXPECT_EQ(event.Title, u"Partisans"_s);
    EXPECT_EQ(event.Trigger, 2);
    EXPECT_EQ(event.Encode(), record);

    TRandomEvent other(nullptr);
    // This record stops at its eighth field. The text there is not kept, so Encode writes that
    // field empty; the later texts come out empty and Trigger as 0.
    other.Decode(u"257~111~d~x~6~-3~abc~reserved"_s);
    EXPECT_EQ(other.Affects, 1);   // low 8 bits
    EXPECT_EQ(other.Location, 0);  // not a number
    EXPECT_EQ(other.EventType, 6);
    EXPECT_EQ(other.Duration, -3);
    EXPECT_EQ(other.Value, 0);
    EXPECT_EQ(other.Title, QString());
    EXPECT_EQ(other.Encode(), u"1~111~d~0~6~-3~0~~~~~~~0~"_s);
}

// A record read again into an event that held texts: the fields the shorter record lacks
// become empty (the sanitizer build also checks that no text is copied from nowhere).
TEST(RandomEventTest, AReusedEventLosesTheTextsAShortRecordLacks)
{
    TRandomEvent event(nullptr);
    event.Decode(u"1~100~Partisans strike~2~0~0~20~~Italy~partisans.jpg~Italy~Italy~Partisans~2~"_s);
    // The first record ends after Location, the second has the texts but empty, and the third is a
    // null string.
    for (const QString &record : {u"1~100~Riots~2"_s, u"1~100~~2~0~0~20~~~~~~~"_s, QString()}) {
        SCOPED_TRACE(record.toStdString());
        event.Decode(record);
        EXPECT_EQ(event.TriggerName, QString());
        EXPECT_EQ(event.PictureFile, QString());
        EXPECT_EQ(event.AffectsTarget, QString());
        EXPECT_EQ(event.LocationTarget, QString());
        EXPECT_EQ(event.Title, QString());
        // Fills the texts again, so that the next short record also has something to clear.
        event.Decode(u"1~100~Partisans strike~2~0~0~20~~Italy~partisans.jpg~Italy~Italy~Partisans~2~"_s);
    }
    TVictoryCondition condition(nullptr);
    condition.Decode(u"Axis~0~1~Allies~60~"_s);
    condition.Decode(u"Axis"_s);
    EXPECT_EQ(condition.Target, QString());
}

TEST(VictoryConditionTest, DecodeAndEncode)
{
    TVictoryCondition condition(nullptr);
    condition.Decode(u"Axis~0~1~Axis~60~"_s);
    EXPECT_EQ(condition.AppliesTo, u"Axis"_s);
    EXPECT_FALSE(condition.AppliesToNation);
    EXPECT_EQ(condition.Kind, 1);
    EXPECT_EQ(condition.Target, u"Axis"_s);
    EXPECT_EQ(condition.Value, 60);
    EXPECT_EQ(condition.Encode(), u"Axis~0~1~Axis~60~"_s);

    // 260 is 256 + 4 and Kind keeps the low 8 bits, hence 4. The missing value is read as 0 and
    // then written out.
    condition.Decode(u"Germany~1~260~France"_s);
    EXPECT_TRUE(condition.AppliesToNation);
    EXPECT_EQ(condition.Kind, 4);
    EXPECT_EQ(condition.Value, 0);
    EXPECT_EQ(condition.Encode(), u"Germany~1~4~France~0~"_s);
}

TEST(VictoryConditionTest, DescribeEveryKind)
{
    TBraskEngine engine;
    ProgramFormats().ShortDateFormat = u"mm/dd/yyyy"_s;
    engine.SetStartDate(ParseDate(u"11/01/1940"_s));
    // An impulse lasts 7 days here, and a survival date is the start date plus Value impulses: 52
    // x 7 = 364 days after 11/01/1940 is 10/31/1941.
    engine.SetImpulseRate(7);
    // A survival target equal to the subject is left out of the text, while another one is named
    // with "must". Kind 9 has no wording of its own and leaves just the percentage.
    const struct { QString appliesTo; int kind; QString target; int value; QString text; } cases[] = {
        {u"Axis"_s, 0, u"Axis"_s, 60, u"Axis:Achieve 60% World Domination"_s},
        {u"Allies"_s, 1, u"Germany"_s, 50, u"Allies:Germany must Achieve 50% World Domination"_s},
        {u"Axis"_s, 1, u"axis"_s, 50, u"Axis:axis must Achieve 50% World Domination"_s},
        {u"Allies"_s, 3, u"Axis"_s, 10, u"Allies:Reduce Axis to  10% World Domination"_s},
        {u"Allies"_s, 2, u"Allies"_s, 5, u"Allies:Reduce Allies to  5% World Domination"_s},
        {u"Germany"_s, 4, u"Germany"_s, 52, u"Germany:Survive until 10/31/1941"_s},
        {u"Allies"_s, 4, u"France"_s, 1, u"Allies:France must Survive until 11/08/1940"_s},
        {u"Axis"_s, 9, u"Axis"_s, 30, u"Axis: 30% World Domination"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TVictoryCondition condition(&engine);
        condition.AppliesTo = c.appliesTo;
        condition.Kind = quint8(c.kind);
        condition.Target = c.target;
        condition.Value = c.value;
        EXPECT_EQ(condition.Describe(), c.text);
    }
    // The date follows the short date format in force.
    ProgramFormats().ShortDateFormat = u"m/d/yyyy"_s;
    TVictoryCondition condition(&engine);
    condition.AppliesTo = condition.Target = u"Italy"_s;
    condition.Kind = 4;
    condition.Value = 1;
    EXPECT_EQ(condition.Describe(), u"Italy:Survive until 11/8/1940"_s);
}

class ReinforcementTest : public ::testing::Test
{
protected:
    // The order of these names fixes the indices used in the records below: Germany 0, France 1,
    // Italy 2, Spain 3.
    void SetUp() override
    {
        for (const QString &name : {u"Germany"_s, u"France"_s, u"Italy"_s, u"Spain"_s})
            world.AddNation(name);
    }
    ScenarioWorld world;
};

TEST_F(ReinforcementTest, DecodeDescribeAndEncodeTheExample)
{
    const QString record = u"0#0#0#10#5#0#0#0#0#0#0#0#0#0#0#0#,12,0,Berlin,"_s;
    TReinforcement reinforcement(world.engine.get());
    reinforcement.Decode(record);
    EXPECT_EQ(reinforcement.Forces(3), 10);
    EXPECT_EQ(reinforcement.Forces(4), 5);
    EXPECT_EQ(reinforcement.Impulse, 12);
    EXPECT_EQ(reinforcement.Nation(), world.engine->Nations(0));
    EXPECT_EQ(reinforcement.ZoneName, u"Berlin"_s);
    EXPECT_EQ(reinforcement.Describe(), u"To Germany at Berlin on Impulse 12"_s);
    EXPECT_EQ(reinforcement.Encode(), record);
}

TEST_F(ReinforcementTest, ShortForceListsAndBigCounts)
{
    TReinforcement reinforcement(world.engine.get());
    reinforcement.Decode(u"1#2#70000,3,2,Rome"_s);
    EXPECT_EQ(reinforcement.Forces(0), 1);
    EXPECT_EQ(reinforcement.Forces(1), 2);
    // A count holds 16 bits, so 70000 wraps to 4464.
    EXPECT_EQ(reinforcement.Forces(2), 70000 - 65536);
    for (int t = 3; t < UnitTypeCount; ++t)
        EXPECT_EQ(reinforcement.Forces(t), 0);
    EXPECT_EQ(reinforcement.Nation(), world.engine->Nations(2));
    // Encode fills the list up to UnitTypeCount and adds the closing # and comma that the input
    // lacked.
    EXPECT_EQ(reinforcement.Encode(), u"1#2#4464#0#0#0#0#0#0#0#0#0#0#0#0#0#,3,2,Rome,"_s);
}

TEST_F(ReinforcementTest, ANationIndexThatNamesNoNationRaises)
{
    // With four nations the valid indices are 0 to 3, so 4 is the first one past the end.
    for (const QString &record : {u"0#,1,9,Berlin,"_s, u"0#,1,-1,Berlin,"_s, u"0#,1,4,Berlin,"_s}) {
        SCOPED_TRACE(record.toStdString());
        TReinforcement reinforcement(world.engine.get());
        try {
            reinforcement.Decode(record);
            ADD_FAILURE() << "no error raised";
        } catch (const EFieldError &e) {
            EXPECT_EQ(e.Field(), u"nation"_s);
        }
    }
}

TEST_F(ReinforcementTest, TheNationIsHeldWeakly)
{
    TReinforcement reinforcement(world.engine.get());
    reinforcement.Decode(u"0#,5,1,Paris,"_s);
    // Once the engine drops France, the reinforcement's pointer turns null instead of keeping the
    // nation alive. Describe then leaves the name blank, hence the two spaces, and Encode throws,
    // having no index to write.
    world.engine->RemoveNation(world.engine->Nations(1));
    EXPECT_EQ(reinforcement.Nation(), nullptr);
    EXPECT_EQ(reinforcement.Describe(), u"To  at Paris on Impulse 5"_s);
    EXPECT_THROW(reinforcement.Encode(), EBraskError);

    // Reset must let go of nations too, and the shared pointer passed here adds no lasting owner.
    reinforcement.SetNation(world.engine->NationShared(2));
    world.engine->Reset();
    EXPECT_EQ(reinforcement.Nation(), nullptr);
}

} // namespace
