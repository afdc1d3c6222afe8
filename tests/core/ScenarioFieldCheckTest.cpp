// The check names every value that the reader takes other than as written.
#include "CurrentFolder.h"
#include "model/text/AnsiText.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/ScenarioRecords.h"
#include "model/ScenarioCheck.h"
#include "tools/generator/Generator.h"
#include "tools/generator/ScenarioLoader.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One damaged value and the warning expected for it. The replacement stays within its line, so
// `line` counts from 1 in the damaged file just as in the sample.
struct PlantedFault
{
    const char *name;
    QString from;  // a text of the sample scenario
    QString to;    // what it becomes
    int line;
    QString field;
    QString message; // within the problem's message
};

class ScenarioFieldCheck : public ::testing::Test
{
protected:
    // Keeps the sample as lines rather than as a model, since each check writes and loads a
    // variant of its own.
    void SetUp() override { sample = ReadTextLines(WriteSample(dir.path())); }

    // The problems of the sample with one text replaced, as the check finds them.
    QList<TScenarioProblem> CheckVariant(const QString &from, const QString &to)
    {
        return CheckVariant(from, to, TCheckedLines::Keep, [](TBraskEngine &) {});
    }
    // The same after `edit` has changed the loaded model, checked with `lines`.
    QList<TScenarioProblem> CheckVariant(const QString &from, const QString &to, TCheckedLines checked,
                                         const std::function<void(TBraskEngine &)> &edit)
    {
        // Works on a copy, so faults do not pile up from one call to the next.
        QStringList lines = sample;
        bool planted = false;
        for (QString &line : lines)
            if (!planted && line.contains(from)) {
                // Only the first line that contains the text is changed, but every occurrence
                // within that line is, so `from` must be long enough to be unique there.
                line.replace(from, to);
                planted = true;
            }
        // Without this, a change in the generated sample could leave the file undamaged and a test
        // checking nothing.
        EXPECT_TRUE(planted) << from.toStdString();
        WriteTextLines(dir.filePath(u"Variant.brkscen"_s), lines);
        InFolder folder(dir.path());
        TLoadedScenario scenario;
        scenario.Load(u"Variant.brkscen"_s);
        // Runs after the load, so the model can hold values that the lines read from the file do
        // not.
        edit(scenario.Engine);
        const QList<TScenarioProblem> problems =
            CheckScenario(scenario.Engine, scenario.SaveSet(u"Variant.brkscen"_s, false), checked);
        // Confirms that the mode took effect: if zone records were still held, comparing the two
        // modes would prove nothing.
        if (checked == TCheckedLines::LetGo) {
            for (const QString &line : scenario.Engine.ScenarioLines())
                EXPECT_FALSE(line.startsWith(u"Zone="_s)) << "the record lines were let go";
        }
        return problems;
    }

    QTemporaryDir dir;
    QStringList sample;
};

} // namespace

TEST_F(ScenarioFieldCheck, EveryValueTheReaderChangesIsAWarningAtItsLineAndField)
{
    // The values said to be kept are what remains in the field's width. In 16 bits 70000 - 65536
    // leaves 4464 and -30 becomes 65506; in 8 bits 300 - 256 leaves 44, and a stance of -200
    // becomes 56. Text that is no number reads as 0, as does \"40 \" with its trailing blank. The
    // rate is different: a value that is not finite gives 1.
    const PlantedFault faults[] = {
        {"force count", u"0#0#2#0#10#1#"_s, u"0#0#70000#0#10#1#"_s, 14, u"Zone forces"_s,
         u"70000 (unit type 0 in slot 0) is outside 0..65535; the reader keeps 4464"_s},
        {"negative force count", u"0#0#2#0#10#1#"_s, u"0#0#2#0#10#-1#"_s, 14, u"Zone forces"_s,
         u"-1 (unit type 10 in slot 0) is outside 0..65535; the reader keeps 65535"_s},
        {"stance", u"Valdorian,0,0=100;1=-100;"_s, u"Valdorian,0,0=100;1=-200;"_s, 8, u"Nation stances"_s,
         u"-200 (the stance toward nation 1) is outside -128..127; the reader keeps 56"_s},
        {"stance position", u"Valdorian,0,0=100;1=-100;"_s, u"Valdorian,0,0=100;one=-100;"_s, 8, u"Nation stances"_s,
         u"\"one\" is no number; the reader takes it as 0"_s},
        {"colour", u",0,0,nation1.brkai,"_s, u",300,0,nation1.brkai,"_s, 8, u"Nation colour"_s,
         u"300 is outside 0..255; the reader keeps 44"_s},
        {"terrain", u"Zone=Sea of Valdor;0;0;0;0;0;-1;;-1;0;0;0;;0;0;1;0;"_s,
         u"Zone=Sea of Valdor;0;0;0;0;0;-1;;-1;0;0;0;;0;0;257;0;"_s, 13, u"Zone terrain"_s,
         u"257 is outside 0..255; the reader keeps 1"_s},
        {"event code", u"RandomEvent=0~100~"_s, u"RandomEvent=300~100~"_s, 61, u"RandomEvent affects"_s,
         u"300 is outside 0..255"_s},
        {"event type", u"Kestria.~1~1~1~6~"_s, u"Kestria.~1~-1~1~6~"_s, 62, u"RandomEvent type"_s,
         u"-1 is outside 0..255; the reader keeps 255"_s},
        {"trigger", u"~Event 4~3~"_s, u"~Event 4~259~"_s, 64, u"RandomEvent trigger"_s, u"259 is outside 0..255"_s},
        {"condition code", u"Valdoria~1~0~Valdoria~10~"_s, u"Valdoria~1~256~Valdoria~10~"_s, 65,
         u"VictoryCondition kind"_s, u"256 is outside 0..255; the reader keeps 0"_s},
        {"research threshold", u"ResearchGroups=25#25#30#"_s, u"ResearchGroups=25#25#-30#"_s, 74, u"ResearchGroups"_s,
         u"-30 (group 3) is outside 0..65535; the reader keeps 65506"_s},
        {"zone value beyond 32 bits", u"Zone=Sea of Valdor;0;"_s, u"Zone=Sea of Valdor;4294967296;"_s, 13,
         u"Zone value"_s, u"4294967296 is beyond 32 bits; the reader takes it as 0"_s},
        {"trailing blank", u"Zone=Sea of Valdor;0;"_s, u"Zone=Sea of Valdor;40 ;"_s, 13, u"Zone value"_s,
         u"\"40 \" is no number; the reader takes it as 0"_s},
        {"owner", u"Zone=Sea of Valdor;0;0;0;0;0;-1;"_s, u"Zone=Sea of Valdor;0;0;0;0;0;none;"_s, 13, u"Zone owner"_s,
         u"\"none\" is no number; the reader takes it as 0"_s},
        {"reinforcement nation", u",4,0,Raath,"_s, u",4,first,Raath,"_s, 70, u"Reinforcement nation"_s,
         u"\"first\" is no number"_s},
        {"reinforcement count", u"Reinforcement=0#0#0#2#"_s, u"Reinforcement=0#0#0#65536#"_s, 70,
         u"Reinforcement forces"_s, u"65536 (unit type 3) is outside 0..65535; the reader keeps 0"_s},
        {"victory value", u"Valdoria~1~0~Valdoria~10~"_s, u"Valdoria~1~0~Valdoria~1O~"_s, 65, u"VictoryCondition value"_s,
         u"\"1O\" is no number"_s},
        {"nation count", u"NationCount=5"_s, u"NationCount=3"_s, 7, u"NationCount"_s,
         u"3 is smaller than the 5 nations"_s},
        {"border entries", u"Zone=Sea of Valdor;0;0;0;0;0;-1;;-1;0;0;0;;"_s,
         u"Zone=Sea of Valdor;0;0;0;0;0;-1;;-1;0;0;1;2#1#3#2#;"_s, 13, u"Zone border entries"_s,
         u"2 entries stand after a count of 1; the reader drops the rest"_s},
        {"second record", u"Zone=Gulf of Maria;"_s, u"Zone=Sea of Valdor;"_s, 14, u"Zone"_s,
         u"zone Sea of Valdor has a record on line 13 already; this one replaces it"_s},
        {"infinite rate", u"ImpulseRate=7"_s, u"ImpulseRate=1e999"_s, 3, u"ImpulseRate"_s,
         u"\"1e999\" is not a finite number of days; the reader takes 1"_s},
        {"rate not a number", u"ImpulseRate=7"_s, u"impulserate=NaN"_s, 3, u"ImpulseRate"_s,
         u"\"NaN\" is not a finite number of days"_s},
    };
    for (const PlantedFault &f : faults) {
        SCOPED_TRACE(f.name);
        // Other problems may be reported beside the planted one, so the search below looks for a
        // match in line, field and message instead of comparing the whole list.
        const QList<TScenarioProblem> problems = CheckVariant(f.from, f.to);
        // Points into `problems`, which lives to the end of this pass, so the checks below can
        // still use it.
        const TScenarioProblem *found = nullptr;
        for (const TScenarioProblem &p : problems)
            if (p.Line == f.line && p.Field == f.field && p.Message.contains(f.message))
                found = &p;
        // Lists everything the check did report, which shows whether the problem is missing or
        // merely has another line, field or wording.
        if (!found) {
            QStringList texts;
            for (const TScenarioProblem &p : problems)
                texts << p.Text();
            ADD_FAILURE() << "not reported; the check found:\n" << texts.join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(found->File, u"Variant.brkscen"_s);
        EXPECT_EQ(found->Severity, u"warning"_s);
        // Marks a value that would not survive reading as it was written, which holds for each
        // fault in the table.
        EXPECT_TRUE(found->ChangesData);
    }
}

TEST_F(ScenarioFieldCheck, TheSampleAsWrittenHasNoneOfThem)
{
    // Blanks before a number, missing trailing fields and empty fields read as written.
    const QList<TScenarioProblem> problems = CheckVariant(u"Zone=Sea of Valdor;0;0;0;0;0;-1;;-1;0;0;0;;0;0;1;0;"_s,
                                                          u"Zone=Sea of Valdor; 5;0"_s);
    for (const TScenarioProblem &p : problems)
        ADD_FAILURE() << p.Text().toStdString();
}

// A check that lets the engine's record lines go before it makes the save's text finds the
// same problems, at the same lines, as one that keeps them: the lines of save problems are
// found by zone name and by a key in another letter case after the lines have gone.
TEST_F(ScenarioFieldCheck, LettingTheLinesGoFindsTheSameProblemsAtTheSameLines)
{
    // Each case joins a change to the file with a change to the model. Where `from` and `to` are
    // equal the file stays as it is, while the search for the text still succeeds.
    const struct
    {
        const char *name;
        QString from;
        QString to;
        std::function<void(TBraskEngine &)> edit;
    } cases[] = {
        {"a zone the save refuses, after a second record of another", u"Zone=Gulf of Maria;"_s, u"Zone=Sea of Valdor;"_s,
         [](TBraskEngine &engine) { engine.ZoneByName(u"Raath"_s)->SetOwner(nullptr); }},
        {"a general text the save refuses, under a key in small letters", u"Description="_s, u"description="_s,
         [](TBraskEngine &engine) { engine.SetDescription(u"\u4e2d"_s); }},
        {"a random event the save refuses, which the file does not have", u"RandomEvent="_s, u"RandomEvent="_s,
         [](TBraskEngine &engine) {
             // The list takes over the event, leaving this pointer empty, so the title has to be
             // set before it is added.
             auto event = std::make_unique<TRandomEvent>(&engine);
             event->Title = u"\u4e2d"_s;
             engine.RandomEvents.Add(std::move(event));
         }},
        {"a value the reader changes", u"0#0#2#0#10#1#"_s, u"0#0#70000#0#10#1#"_s, [](TBraskEngine &) {}},
    };
    // Turns problems into strings that take in severity, record kind, index, name and the
    // data-change mark, so a difference in any of these fails the comparison and prints readably.
    const auto texts = [](const QList<TScenarioProblem> &problems) {
        QStringList found;
        for (const TScenarioProblem &p : problems)
            found << p.Text() + u" | "_s + p.Severity + u" | "_s + p.RecordKind + u" "_s + QString::number(p.RecordIndex)
                         + u" "_s + p.RecordName + (p.ChangesData ? u" | changes data"_s : QString());
        return found;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each call loads its own scenario and applies the edit again, so lines dropped by the
        // second check cannot affect the first.
        const QList<TScenarioProblem> kept = CheckVariant(c.from, c.to, TCheckedLines::Keep, c.edit);
        const QList<TScenarioProblem> letGo = CheckVariant(c.from, c.to, TCheckedLines::LetGo, c.edit);
        // Two empty lists would be equal, so the comparison means something only if problems were
        // found.
        ASSERT_FALSE(kept.isEmpty());
        // A problem without a place has no positive line. Checking this on the kept side is
        // enough, because the texts of both sides must agree.
        for (const TScenarioProblem &p : kept)
            EXPECT_GT(p.Line, 0) << p.Text().toStdString();
        EXPECT_EQ(texts(letGo), texts(kept));
    }
}
