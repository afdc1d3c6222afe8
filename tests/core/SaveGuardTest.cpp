// The save guard: every save either refuses with a message naming the record and the field,
// leaving the old file, or writes a file that reads back as the model it was made from.
#include "CurrentFolder.h"
#include "QtPrinters.h"
#include "model/text/AnsiText.h"
#include "model/text/FieldText.h"
#include "model/text/TextLines.h"
#include "model/ScenarioSave.h"
#include "model/ScenarioSaveGuard.h"
#include "tools/generator/Generator.h"
#include "tools/generator/ScenarioJson.h"
#include "tools/generator/ScenarioLoader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString kEurope = QStringLiteral(BRASK_TEST_DATA "/europe");

class SaveGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const QString &name : QDir(kEurope).entryList(QDir::Files))
            QFile::copy(QDir(kEurope).filePath(name), dir.filePath(name));
        ResearchThresholds() = DefaultResearchThresholds;
    }

    // Loads the Europe scenario, edits it, saves it over a file that holds "old", and either
    // expects the refusal to mention `refusal` with the old file untouched, or reloads the
    // save and compares it with the edited model.
    void Check(const std::function<void(TBraskEngine &)> &edit, const QString &refusal)
    {
        InFolder folder(dir.path());
        WriteTextLines(u"Out.brkscen"_s, {u"old"_s});
        TLoadedScenario scenario;
        scenario.Load(u"Europe.brkscen"_s);
        edit(scenario.Engine);
        TScenarioSaveSet set = scenario.SaveSet(u"Out.brkscen"_s);
        set.LoadFlag = [](const QString &) { return QImage(32, 19, QImage::Format_RGB32); };
        const QJsonObject before = ComparableScenarioJson(scenario.Engine);
        if (!refusal.isEmpty()) {
            try {
                SaveScenario(scenario.Engine, set);
                ADD_FAILURE() << "saved; expected a refusal naming " << refusal.toStdString();
            } catch (const EBraskError &e) {
                EXPECT_TRUE(e.Message().contains(refusal)) << e.Message().toStdString();
            }
            EXPECT_EQ(ReadTextLines(u"Out.brkscen"_s), QStringList({u"old"_s}));
            return;
        }
        SaveScenario(scenario.Engine, set);
        TLoadedScenario reread;
        reread.Load(u"Out.brkscen"_s);
        EXPECT_EQ(QJsonDocument(ComparableScenarioJson(reread.Engine)).toJson().toStdString(),
                  QJsonDocument(before).toJson().toStdString());
    }

    static TNation *Germany(TBraskEngine &e) { return e.NationByName(u"Germany"_s); }
    static TBraskZone *Zone(TBraskEngine &e, const QString &name) { return e.ZoneByName(name); }

    QTemporaryDir dir;
};

TEST_F(SaveGuardTest, TextsThatCannotStandInTheirRecordAreRefusedWithRecordAndField)
{
    const struct { const char *name; std::function<void(TBraskEngine &)> edit; QString refusal; } cases[] = {
        {"comma in a nation name", [](TBraskEngine &e) { Germany(e)->SetName(u"Germany, Reich"_s); },
         u"Nation Germany, Reich, Name: \"Germany, Reich\" cannot hold the character \",\""_s},
        {"comma in an AI file", [](TBraskEngine &e) { Germany(e)->SetAIScript(u"fr,ance.brkai"_s); }, u"Default AI"_s},
        {"line break in the description", [](TBraskEngine &e) { e.SetDescription(u"one\nNationCount=7"_s); },
         u"General, Description"_s},
        {"character outside the code page", [](TBraskEngine &e) { Germany(e)->SetPossessive(u"Deutsch\u03A9"_s); },
         u"U+03A9"_s},
        {"tilde in a victory condition", [](TBraskEngine &e) { e.VictoryConditions[0]->Target = u"Ax~is"_s; }, u"Target"_s},
        {"comma in a reinforcement zone", [](TBraskEngine &e) { e.Reinforcements[0]->ZoneName = u"Ber,lin"_s; }, u"Zone"_s},
        {"comma in an alliance", [](TBraskEngine &e) { e.AddAlliance(u"Axis, Inc"_s); }, u"Alliance Axis, Inc"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Check(c.edit, c.refusal);
    }
}

// The guard reads the lines about to be written the same way whether they stand as UTF-16
// text or as their code-page bytes: the same problems, at the same lines, for texts, numbers
// and records that would not read back.
TEST_F(SaveGuardTest, FindsTheSameProblemsInTheCodePageBytesAsInTheText)
{
    InFolder folder(dir.path());
    const struct
    {
        const char *name;
        std::function<void(TBraskEngine &)> edit;
        // Changes the written lines after the model was encoded, so that a record would not
        // read back the same.
        std::function<void(QStringList &)> change;
    } cases[] = {
        {"nothing", [](TBraskEngine &) {}, [](QStringList &) {}},
        {"comma in a nation name", [](TBraskEngine &e) { Germany(e)->SetName(u"Germany, Reich"_s); }, [](QStringList &) {}},
        {"tilde in a victory condition and comma in a reinforcement zone",
         [](TBraskEngine &e) {
             e.VictoryConditions[0]->Target = u"Ax~is"_s;
             e.Reinforcements[0]->ZoneName = u"Ber,lin"_s;
         },
         [](QStringList &) {}},
        {"a capital without an owner", [](TBraskEngine &e) { Zone(e, u"Berlin"_s)->SetOwner(nullptr); }, [](QStringList &) {}},
        {"zone and record lines that read back otherwise", [](TBraskEngine &) {},
         [](QStringList &lines) {
             int zones = 0;
             for (QString &line : lines) {
                 if (line.startsWith(u"Zone="_s) && ++zones == 3)
                     line.replace(line.indexOf(u';') + 1, 1, u"7"_s);
                 if (line.startsWith(u"VictoryCondition="_s))
                     line += u"9"_s;
             }
         }},
    };
    const auto texts = [](const QList<TSaveProblem> &problems) {
        QStringList found;
        for (const TSaveProblem &p : problems)
            found << p.Text() + u" @"_s + QString::number(p.Line);
        return found;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TLoadedScenario scenario;
        scenario.Load(u"Europe.brkscen"_s);
        c.edit(scenario.Engine);
        const TScenarioSaveSet set = scenario.SaveSet(u"Out.brkscen"_s, false);
        QStringList lines = EncodeScenarioLines(scenario.Engine, set);
        c.change(lines);
        TAnsiLines bytes;
        for (const QString &line : lines) {
            bytes.Text() = line;
            bytes.EndLine();
        }
        ASSERT_TRUE(bytes.IsCompact());
        ASSERT_EQ(bytes.Count(), lines.size());
        const QList<TSaveProblem> fromText = FindSaveProblems(scenario.Engine, set, TTextLines(lines));
        EXPECT_EQ(texts(FindSaveProblems(scenario.Engine, set, bytes)), texts(fromText));
        if (std::string(c.name) != "nothing") {
            EXPECT_FALSE(fromText.isEmpty());
        }
    }
}

// The guard looks at every text quickly and asks the full check only about suspect ones:
// around each edge of that quick look, a save is refused exactly when the full check finds
// a character the field cannot hold.
TEST_F(SaveGuardTest, EveryCharacterIsJudgedAsTheFieldCheckJudgesIt)
{
    InFolder folder(dir.path());
    TLoadedScenario scenario;
    scenario.Load(u"Europe.brkscen"_s);
    const TScenarioSaveSet set = scenario.SaveSet(u"Out.brkscen"_s);
    const char16_t characters[] = {0x00, 0x09, 0x0A, 0x1F, 0x20, u',', u';', u'~', u'#', u'=', 0x7E, 0x7F,
                                   0x80, 0x81, 0x9F, 0xA0, 0xFF, 0x100, 0x152, 0x3A9, 0x20AC, 0xFFFF};
    TNation *germany = Germany(scenario.Engine);
    for (const char16_t c : characters) {
        SCOPED_TRACE(int(c));
        // In the middle of a long text, so that the quick look runs on many characters at once.
        const QString text = QString(40, u'a') + QChar(c) + QString(40, u'b');
        germany->SetPossessive(text);
        const bool refused = !FieldTextProblem(u"Possessive"_s, text, RecordSeparators::Nation).isEmpty();
        const QList<TSaveProblem> problems = FindSaveProblems(scenario.Engine, set, EncodeScenarioLines(scenario.Engine, set));
        const bool found = std::any_of(problems.cbegin(), problems.cend(),
                                       [](const TSaveProblem &p) { return p.Field == u"Possessive"_s; });
        EXPECT_EQ(found, refused);
    }
}

TEST_F(SaveGuardTest, EventTextsWithTheirSeparatorOrALineBreakAreRefused)
{
    const struct { const char *name; std::function<void(TRandomEvent &)> edit; QString refusal; } cases[] = {
        {"title", [](TRandomEvent &r) { r.Title = u"Coup~Italy"_s; }, u"Random event Coup~Italy, Title"_s},
        {"description", [](TRandomEvent &r) { r.Description = u"two\r\nlines"_s; }, u"Description"_s},
        {"picture", [](TRandomEvent &r) { r.PictureFile = u"a~b.jpg"_s; }, u"Picture"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Check([&c](TBraskEngine &e) {
            auto event = std::make_unique<TRandomEvent>(&e);
            event->Title = u"Coup"_s;
            c.edit(*event);
            e.RandomEvents.Add(std::move(event));
        }, c.refusal);
    }
}

TEST_F(SaveGuardTest, NumbersAndDatesThatWouldNotReadBackAreRefused)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct { const char *name; std::function<void(TBraskEngine &)> edit; QString refusal; } cases[] = {
        {"infinite tech level", [inf](TBraskEngine &e) { Germany(e)->SetTechLevel(3, inf); }, u"Tech level of"_s},
        {"not-a-number resources", [](TBraskEngine &e) { Zone(e, u"Paris"_s)->SetResources(std::nanf("")); }, u"Zone Paris, Resources"_s},
        {"infinite impulse rate", [inf](TBraskEngine &e) { e.SetImpulseRate(inf); }, u"Impulse Rate"_s},
        {"time of day", [](TBraskEngine &e) { e.SetStartDate(15000.5); }, u"General, Date"_s},
        {"year 10000", [](TBraskEngine &e) { e.SetStartDate(2958466); }, u"General, Date"_s},
        {"negative border", [](TBraskEngine &e) {
             TBraskZone *paris = Zone(e, u"Paris"_s);
             paris->SetBorderDefense(Zone(e, u"Belgium"_s), 4);
             paris->SetBorderDefense(Zone(e, u"Belgium"_s), -4);
         }, u"Zone Paris, Border Defenses"_s},
        {"capital without owner", [](TBraskEngine &e) { Zone(e, u"Bavaria"_s)->SetCapital(true); }, u"Zone Bavaria, Capital"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Check(c.edit, c.refusal);
    }
}

TEST_F(SaveGuardTest, EditsThatTheFormatHoldsReadBackExactly)
{
    const struct { const char *name; std::function<void(TBraskEngine &)> edit; } cases[] = {
        {"unchanged", [](TBraskEngine &) {}},
        {"start date 0", [](TBraskEngine &e) { e.SetStartDate(0); }},
        {"year 1900", [](TBraskEngine &e) { e.SetStartDate(EncodeDate(1900, 2, 28)); }},
        {"year 5", [](TBraskEngine &e) { e.SetStartDate(EncodeDate(5, 7, 1)); }},
        {"stance 0 between members of one alliance", [](TBraskEngine &e) {
             e.NationByName(u"France"_s)->SetAlliance(u"Axis"_s);
             Germany(e)->SetStanceEntry(1, 0);
         }},
        {"semicolon in an AI file", [](TBraskEngine &e) { Germany(e)->SetAIScript(u"fr;ance.brkai"_s); }},
        {"largest single values", [](TBraskEngine &e) {
             Germany(e)->SetTechLevel(0, std::numeric_limits<float>::max());
             Zone(e, u"Paris"_s)->SetResources(-std::numeric_limits<float>::max());
             Zone(e, u"Ruhr"_s)->SetResources(std::numeric_limits<float>::denorm_min());
         }},
        {"borders", [](TBraskEngine &e) {
             Zone(e, u"Paris"_s)->SetBorderDefense(Zone(e, u"Belgium"_s), 4);
             Zone(e, u"Paris"_s)->SetBorderDefense(Zone(e, u"North Sea"_s), 9);
         }},
        {"an owned zone without an original owner", [](TBraskEngine &e) {
             Zone(e, u"Paris"_s)->SetOwner(Germany(e));
             Zone(e, u"Paris"_s)->SetOriginalOwner(nullptr);
         }},
        // The stances the alliances gave when reading stay as they were read.
        {"alliances changed after reading", [](TBraskEngine &e) {
             e.NationByName(u"France"_s)->SetAlliance(QString());
             TNation *italy = e.CreateNation();
             italy->SetName(u"Italy"_s);
             italy->SetAlliance(u"Axis"_s);
         }},
        {"nations moved and removed", [](TBraskEngine &e) {
             TNation *spain = e.CreateNation();
             spain->SetName(u"Spain"_s);
             spain->SetAlliance(u"Allies"_s);
             TNation *portugal = e.CreateNation();
             portugal->SetName(u"Portugal"_s);
             portugal->SetAlliance(u"Axis"_s);
             e.NationByName(u"France"_s)->SetAlliance(u"Axis"_s);
             e.MoveNation(3, 2);
             e.RemoveNation(spain);
         }},
        {"a new major power after a minor", [](TBraskEngine &e) {
             TNation *minor = e.CreateNation();
             minor->SetName(u"Minor"_s);
             TNation *major = e.CreateNation();
             major->SetName(u"Italy"_s);
             major->SetMajorPower(true);
             Zone(e, u"Provence"_s)->SetOwner(major);
             Zone(e, u"Provence"_s)->SetOriginalOwner(major);
             Zone(e, u"Provence"_s)->SetForceCount(major->ForceSlot(), 3, 7);
             Zone(e, u"Alsace"_s)->SetOwner(minor);
             Zone(e, u"Alsace"_s)->SetOriginalOwner(minor);
             Zone(e, u"Alsace"_s)->SetForceCount(minor->ForceSlot(), 3, 5);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Check(c.edit, QString());
    }
}

TEST_F(SaveGuardTest, MajorPowersStandFirstAndAtMostSeven)
{
    Check([](TBraskEngine &e) {
        for (int i = 0; i < 6; ++i)
            e.CreateNation()->SetMajorPower(true);
    }, u"the force table holds 7 major powers"_s);
    // Flags and order that disagree (as a hand-edited file has them) are refused too.
    Check([](TBraskEngine &e) {
        e.CreateNation()->SetName(u"Minor"_s);
        e.MoveNation(2, 0);
    }, u"Major Power"_s);
}

TEST_F(SaveGuardTest, AScenarioWhoseMapSetIsMissingIsNotSaved)
{
    InFolder folder(dir.path());
    QFile::remove(u"Europe.mapset"_s);
    TBraskEngine engine;
    QStringList messages;
    engine.OnMessage = [&messages](const QString &m) { messages << m; };
    engine.SetScenarioFile(u"Europe.brkscen"_s);
    engine.ApplyZoneRecords();
    EXPECT_EQ(messages, QStringList({u"MapSet Europe.mapset is not loaded: the zone records were not applied"_s}));
    EXPECT_EQ(engine.MessageLine(), 4);

    TScenarioSaveSet set;
    set.ScenarioFile = u"Europe.brkscen"_s;
    set.MapSetFile = u"Europe.mapset"_s;
    for (int i = 0; i < engine.NationCount(); ++i)
        set.Nations << engine.Nations(i);
    try {
        SaveScenario(engine, set);
        FAIL() << "saved";
    } catch (const EBraskError &e) {
        EXPECT_TRUE(e.Message().contains(u"the map set is not loaded"_s)) << e.Message().toStdString();
    }
    EXPECT_TRUE(ReadTextLines(u"Europe.brkscen"_s).contains(u"Zone=Paris;40;5;0;3;0;1;1#3#10#;1;1;40;0;;1;1;50;0;"_s));
}

// What a file holds that the model cannot take is reported with file, line and field.
TEST_F(SaveGuardTest, ReadingReportsNumbersAndDatesThatDoNotFit)
{
    InFolder folder(dir.path());
    const QString tiny = u"1."_s + QString(200, u'0');
    const struct { QString from; QString to; QString error; } cases[] = {
        {u"1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;,0,0,germany"_s, u"1e400;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;,0,0,germany"_s,
         u"Out.brkscen:8: field Nation tech levels"_s},
        {u"1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;,0,0,germany"_s, u"1e39;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;,0,0,germany"_s,
         u"beyond the range of a single-precision value"_s},
        {u"Zone=Berlin;50;8;0;4;0;0;0#3#12#0#4#6#0#15#2#;0;1;62.5;"_s, u"Zone=Berlin;50;8;0;4;0;0;0#3#12#0#4#6#0#15#2#;0;1;-1e400;"_s,
         u"Out.brkscen:12: field Zone resources"_s},
        {u"1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;,0,0,germany"_s, tiny + u";1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;,0,0,germany"_s, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        QStringList lines = ReadTextLines(u"Europe.brkscen"_s);
        for (QString &line : lines)
            line.replace(c.from, c.to);
        WriteTextLines(u"Out.brkscen"_s, lines);
        TLoadedScenario scenario;
        try {
            scenario.Load(u"Out.brkscen"_s);
            EXPECT_TRUE(c.error.isEmpty()) << "loaded";
            EXPECT_GT(scenario.Engine.Nations(0)->TechLevel(0), 0.0f);
        } catch (const ELoadError &e) {
            EXPECT_TRUE(!c.error.isEmpty() && e.Message().contains(c.error)) << e.Message().toStdString();
        }
    }

    QStringList lines = ReadTextLines(u"Europe.brkscen"_s);
    lines[1] = u"Date=2/30/1941"_s;
    WriteTextLines(u"Out.brkscen"_s, lines);
    TLoadedScenario scenario;
    scenario.Load(u"Out.brkscen"_s);
    EXPECT_EQ(scenario.Problems, QStringList({u"Out.brkscen:2: Date \"2/30/1941\" is not a valid date"_s}));
}

TEST_F(SaveGuardTest, ALoadLeavesNothingOfTheScenarioBefore)
{
    InFolder folder(dir.path());
    QStringList lines = ReadTextLines(u"Europe.brkscen"_s);
    lines.removeIf([](const QString &line) { return line.startsWith(u"Zone=Ruhr;"_s) || line.startsWith(u"Zone=Berlin;"_s); });
    WriteTextLines(u"Bare.brkscen"_s, lines);

    TLoadedScenario fresh;
    fresh.Load(u"Bare.brkscen"_s);
    TLoadedScenario reused;
    reused.Load(u"Europe.brkscen"_s);
    EXPECT_TRUE(reused.Engine.ZoneByName(u"Ruhr"_s)->Airfield());
    reused.Load(u"Bare.brkscen"_s);
    EXPECT_EQ(QJsonDocument(ScenarioToJson(reused.Engine)).toJson().toStdString(),
              QJsonDocument(ScenarioToJson(fresh.Engine)).toJson().toStdString());
}

TEST_F(SaveGuardTest, RemovingNationsKeepsTheSharedRowAndLeavesNoOwnerlessCapital)
{
    InFolder folder(dir.path());
    TLoadedScenario scenario;
    scenario.Load(u"Europe.brkscen"_s);
    TBraskEngine &e = scenario.Engine;
    for (int i = 0; i < 6; ++i)
        e.CreateNation()->SetMajorPower(true); // eight major powers: the eighth shares row 7
    TNation *minor = e.CreateNation();
    TBraskZone *bavaria = Zone(e, u"Bavaria"_s);
    bavaria->SetOwner(minor);
    bavaria->SetForceCount(7, 3, 9);
    e.RemoveNation(e.Nations(2));
    EXPECT_EQ(bavaria->ForceCount(7, 3), 9);
    EXPECT_EQ(e.MajorPowerCount(), 7);

    // The editor takes the zones from a nation before it deletes it.
    TNation *germany = Germany(e);
    TBraskZone *berlin = Zone(e, u"Berlin"_s);
    ASSERT_TRUE(berlin->Capital());
    berlin->SetOwner(nullptr);
    e.RemoveNation(germany);
    EXPECT_FALSE(berlin->Capital());
}

TEST_F(SaveGuardTest, AMajorPowerKeepsItsOwnForceRowWhenItsFlagChanges)
{
    InFolder folder(dir.path());
    TLoadedScenario scenario;
    scenario.Load(u"Europe.brkscen"_s);
    TBraskEngine &e = scenario.Engine;
    TNation *minor = e.CreateNation();
    TNation *italy = e.CreateNation();
    italy->SetMajorPower(true);
    EXPECT_EQ(e.MajorPowerCount(), 3);
    EXPECT_EQ(italy->Index(), 2);
    EXPECT_EQ(minor->Index(), 3);
    EXPECT_EQ(italy->ForceSlot(), 2);
    TBraskZone *paris = Zone(e, u"Paris"_s);
    EXPECT_EQ(paris->ForceCount(1, 3), 10); // France's units
    // France stops being a major power: its units join the shared row, Italy's row moves up.
    paris->SetForceCount(2, 5, 4);
    TNation *france = e.NationByName(u"France"_s);
    france->SetMajorPower(false);
    EXPECT_EQ(e.MajorPowerCount(), 2);
    EXPECT_EQ(france->Index(), 2);
    EXPECT_EQ(italy->Index(), 1);
    EXPECT_EQ(paris->ForceCount(7, 3), 10);
    EXPECT_EQ(paris->ForceCount(1, 5), 4);
    EXPECT_EQ(paris->ForceCount(2, 5), 0);
    EXPECT_EQ(Germany(e)->Stance(france), -100); // stances follow the nations
}

} // namespace

// Lines that differ from the model in one record are reported at that record's line; a
// record line the reader refuses is the one problem reported, whatever else differs.
TEST_F(SaveGuardTest, RecordLinesAreReadBackOneByOneAtTheirLines)
{
    InFolder folder(dir.path());
    TLoadedScenario scenario;
    scenario.Load(u"Europe.brkscen"_s);
    TScenarioSaveSet set = scenario.SaveSet(u"Out.brkscen"_s);
    // Paris is owned and has no original owner.
    scenario.Engine.ZoneByName(u"Paris"_s)->SetOwner(scenario.Engine.Nations(0));
    scenario.Engine.ZoneByName(u"Paris"_s)->SetOriginalOwner(nullptr);
    const QStringList lines = EncodeScenarioLines(scenario.Engine, set);
    ASSERT_TRUE(FindSaveProblems(scenario.Engine, set, lines).isEmpty());
    auto lineOf = [&lines](const QString &key) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(key + u"="_s))
                return int(i + 1);
        return 0;
    };
    const int condition = lineOf(u"VictoryCondition"_s);
    const int reinforcement = lineOf(u"Reinforcement"_s);
    ASSERT_GT(condition, 0);
    ASSERT_GT(reinforcement, 0);

    const struct
    {
        const char *what;
        int line;
        QString from, to;
        QString record, field;
    } cases[] = {
        {"victory value", condition, u"~60~"_s, u"~61~"_s, u"Victory condition "_s, QString()},
        {"reinforcement impulse", reinforcement, u",12,"_s, u",13,"_s, u"Reinforcement "_s, QString()},
        {"reinforcement zone", reinforcement, u",Berlin,"_s, u",Bremen,"_s, u"Reinforcement "_s, QString()},
        {"reinforcement of no nation", reinforcement, u",12,0,"_s, u",12,99,"_s, u"Line "_s,
         u"Reinforcement nation"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList changed = lines;
        ASSERT_TRUE(changed[c.line - 1].contains(c.from));
        changed[c.line - 1].replace(c.from, c.to);
        // Another record that differs too: a refused line leaves only its own problem.
        changed[condition - 1].replace(u"Axis~0~1~"_s, u"Axis~1~1~"_s);
        const QList<TSaveProblem> problems = FindSaveProblems(scenario.Engine, set, changed);
        ASSERT_FALSE(problems.isEmpty());
        const TSaveProblem &found = problems.last();
        EXPECT_TRUE(found.Record.startsWith(c.record)) << found.Text().toStdString();
        EXPECT_EQ(found.Line, c.line);
        if (!c.field.isEmpty()) {
            EXPECT_EQ(found.Field, c.field);
            EXPECT_EQ(problems.size(), 1) << "a refused line is the only problem";
        }
    }
    // An empty original owner reads as the owner, which the -1 of Paris is not.
    const int paris = lineOf(u"Zone"_s);
    ASSERT_TRUE(lines[paris - 1].startsWith(u"Zone=Paris;"_s));
    QStringList changed = lines;
    ASSERT_TRUE(changed[paris - 1].contains(u"#;-1;"_s));
    changed[paris - 1].replace(u"#;-1;"_s, u"#;;"_s);
    const QList<TSaveProblem> problems = FindSaveProblems(scenario.Engine, set, changed);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].Record, u"Zone Paris"_s);
    EXPECT_EQ(problems[0].Field, u"Original Owner"_s);
    EXPECT_EQ(problems[0].Line, paris);
}

// The other lines are read back apart from the records; one the reader refuses is still
// reported at its own line, wherever it stands among the records.
TEST_F(SaveGuardTest, ARefusedGeneralLineIsReportedAtItsLine)
{
    InFolder folder(dir.path());
    TLoadedScenario scenario;
    scenario.Load(u"Europe.brkscen"_s);
    TScenarioSaveSet set = scenario.SaveSet(u"Out.brkscen"_s);
    const QStringList lines = EncodeScenarioLines(scenario.Engine, set);
    for (const qsizetype at : {lines.size(), lines.size() - 3, qsizetype(lines.indexOf(u"NationCount"_s + u"="_s + QString::number(set.Nations.size())) + 1)}) {
        SCOPED_TRACE(at);
        QStringList changed = lines;
        changed.insert(at, u"NationCount=many"_s);
        const QList<TSaveProblem> problems = FindSaveProblems(scenario.Engine, set, changed);
        ASSERT_EQ(problems.size(), 1);
        EXPECT_EQ(problems[0].Line, int(at + 1));
        EXPECT_EQ(problems[0].Record, u"Line %1"_s.arg(at + 1));
    }
}

// A generated scenario on a map of columns x rows zones, written without bitmaps or side files.
static TScenarioParams WithoutBitmaps(int columns, int rows)
{
    TScenarioParams params;
    params.Map.Columns = columns;
    params.Map.Rows = rows;
    params.Map.WriteBitmaps = false;
    params.WriteSideFiles = false;
    return params;
}

// The same with thousands of records of each kind.
static TScenarioParams WithManyRecords(int columns, int rows)
{
    TScenarioParams params = WithoutBitmaps(columns, rows);
    params.RandomEvents = 2500;
    params.VictoryConditions = 1200;
    params.Reinforcements = 2500;
    return params;
}

// A large map: a save reads back the same, and problems anywhere among the zones are all
// found, in the order of the zones, with the file left as it was.
TEST_F(SaveGuardTest, ZoneProblemsOfALargeMapAreAllFoundInZoneOrder)
{
    TScenarioParams params = WithoutBitmaps(50, 30);
    InFolder folder(dir.path());
    const QString file = QFileInfo(WriteScenario(dir.path(), params)).fileName();
    TLoadedScenario scenario;
    scenario.Load(file);
    TBraskEngine &e = scenario.Engine;
    ASSERT_EQ(e.ZoneCount(), 1500);
    TScenarioSaveSet set = scenario.SaveSet(u"Out.brkscen"_s);
    ASSERT_TRUE(FindSaveProblems(e, set, EncodeScenarioText(e, set)).isEmpty());
    // Its zone lines all read back, in order.
    SaveScenario(e, set);
    TLoadedScenario reread;
    reread.Load(u"Out.brkscen"_s);
    EXPECT_EQ(QJsonDocument(ComparableScenarioJson(reread.Engine)).toJson().toStdString(),
              QJsonDocument(ComparableScenarioJson(e)).toJson().toStdString());

    // Zones near both ends and in the middle.
    const int planted[] = {3, 749, 750, 1496};
    for (const int position : planted) {
        TBraskZone *zone = e.Zones(position);
        TBraskZone *neighbour = e.Zones(position + 1);
        zone->SetBorderDefense(neighbour, 4);
        zone->SetBorderDefense(neighbour, -4);
    }
    const QList<TSaveProblem> problems = FindSaveProblems(e, set, EncodeScenarioText(e, set));
    ASSERT_EQ(problems.size(), qsizetype(std::size(planted)));
    for (size_t i = 0; i < std::size(planted); ++i) {
        EXPECT_EQ(problems[qsizetype(i)].Record, u"Zone "_s + e.Zones(planted[i])->Name());
        EXPECT_EQ(problems[qsizetype(i)].Field, u"Border Defenses"_s);
        if (i > 0) {
            EXPECT_GT(problems[qsizetype(i)].Line, problems[qsizetype(i) - 1].Line);
        }
    }

    WriteTextLines(u"Out.brkscen"_s, {u"old"_s});
    EXPECT_THROW(SaveScenario(e, set), EBraskError);
    EXPECT_EQ(ReadTextLines(u"Out.brkscen"_s), QStringList({u"old"_s}));
    EXPECT_EQ(QDir().entryList({u"Out.brkscen*"_s}, QDir::Files), QStringList({u"Out.brkscen"_s})) << "no temporary file is left";
}

// Thousands of records of each kind: a save reads back the same, records that would read back
// differently are all found in the file's order, and a line the loader would refuse is the one
// problem reported, wherever it stands.
TEST_F(SaveGuardTest, RecordProblemsOfALargeScenarioAreFoundInFileOrder)
{
    const TScenarioParams params = WithManyRecords(10, 10);
    InFolder folder(dir.path());
    const QString file = QFileInfo(WriteScenario(dir.path(), params)).fileName();
    TLoadedScenario scenario;
    scenario.Load(file);
    TBraskEngine &e = scenario.Engine;
    TScenarioSaveSet set = scenario.SaveSet(u"Out.brkscen"_s);
    ASSERT_EQ(set.Reinforcements.size(), 2500);
    SaveScenario(e, set);
    TLoadedScenario reread;
    reread.Load(u"Out.brkscen"_s);
    EXPECT_EQ(QJsonDocument(ComparableScenarioJson(reread.Engine)).toJson().toStdString(),
              QJsonDocument(ComparableScenarioJson(e)).toJson().toStdString());

    // The lines are those of the records as they were; the records then change.
    QStringList lines = EncodeScenarioLines(e, set);
    set.RandomEvents[5]->Value += 1;
    set.RandomEvents[2400]->Value += 1;
    set.VictoryConditions[1100]->Value += 1;
    set.Reinforcements[1500]->Impulse += 1;
    const QList<TSaveProblem> problems = FindSaveProblems(e, set, lines);
    const QStringList expected = {u"Random event "_s + set.RandomEvents[5]->Title,
                                  u"Random event "_s + set.RandomEvents[2400]->Title,
                                  u"Victory condition "_s + set.VictoryConditions[1100]->Describe(),
                                  u"Reinforcement "_s + set.Reinforcements[1500]->Describe()};
    QStringList found;
    for (const TSaveProblem &problem : problems)
        found << problem.Record;
    EXPECT_EQ(found, expected);
    for (qsizetype i = 1; i < problems.size(); ++i)
        EXPECT_GT(problems[i].Line, problems[i - 1].Line);

    // A reinforcement line naming no nation, far into the records.
    qsizetype refused = -1, seen = 0;
    for (qsizetype i = 0; i < lines.size() && refused < 0; ++i)
        if (lines[i].startsWith(u"Reinforcement="_s) && seen++ == 2200)
            refused = i;
    ASSERT_GE(refused, 0);
    QStringList fields = lines[refused].split(u',');
    fields[2] = u"99"_s;
    lines[refused] = fields.join(u',');
    const QList<TSaveProblem> alone = FindSaveProblems(e, set, lines);
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone.first().Line, int(refused + 1));
    EXPECT_EQ(alone.first().Field, u"Reinforcement nation"_s);
}

// Texts the file cannot hold are found in the file's order among thousands of records,
// whether every record reads back the same (the texts are checked as the records are compared)
// or one does not (they are checked on their own): only the texts are reported.
TEST_F(SaveGuardTest, TextProblemsOfALargeScenarioAreFoundInFileOrder)
{
    const TScenarioParams params = WithManyRecords(40, 30);
    InFolder folder(dir.path());
    const QString file = QFileInfo(WriteScenario(dir.path(), params)).fileName();
    TLoadedScenario scenario;
    scenario.Load(file);
    TBraskEngine &e = scenario.Engine;
    TScenarioSaveSet set = scenario.SaveSet(u"Out.brkscen"_s);
    ASSERT_EQ(e.ZoneCount(), 1200);
    ASSERT_TRUE(FindSaveProblems(e, set, EncodeScenarioText(e, set)).isEmpty());

    // Omega is outside the code page, but reads back the same from the lines.
    const QString omega = QString(QChar(0x3A9));
    set.Nations[3]->SetPossessive(u"Poss"_s + omega);
    TBraskZone *zone = e.Zones(1100);
    zone->SetName(zone->Name() + omega);
    set.RandomEvents[2400]->Title += omega;
    set.VictoryConditions[20]->Target += omega;
    set.Reinforcements[1500]->ZoneName += omega;
    const QStringList expected = {u"Nation "_s + set.Nations[3]->Name() + u", Possessive"_s,
                                  u"Zone "_s + zone->Name() + u", Name"_s,
                                  u"Random event "_s + set.RandomEvents[2400]->Title + u", Title"_s,
                                  u"Victory condition "_s + set.VictoryConditions[20]->Describe() + u", Target"_s,
                                  u"Reinforcement "_s + set.Reinforcements[1500]->Describe() + u", Zone"_s};
    const auto found = [](const QList<TSaveProblem> &problems) {
        QStringList records;
        for (const TSaveProblem &problem : problems)
            records << problem.Record + u", "_s + problem.Field;
        return records;
    };
    const auto described = [](const QList<TSaveProblem> &problems) {
        QStringList texts;
        for (const TSaveProblem &problem : problems)
            texts << problem.Text() + u" at "_s + QString::number(problem.Line);
        return texts;
    };
    QStringList lines = EncodeScenarioLines(e, set);
    const QList<TSaveProblem> readBackTheSame = FindSaveProblems(e, set, lines);
    EXPECT_EQ(found(readBackTheSame), expected);
    for (qsizetype i = 1; i < readBackTheSame.size(); ++i)
        EXPECT_GT(readBackTheSame[i].Line, readBackTheSame[i - 1].Line);

    set.RandomEvents[5]->Value += 1; // the lines no longer match this record
    const QList<TSaveProblem> oneDiffers = FindSaveProblems(e, set, lines);
    EXPECT_EQ(found(oneDiffers), expected);
    EXPECT_EQ(described(oneDiffers), described(readBackTheSame));
}

// Research thresholds are saved as 16 bits: cells outside 0 to 65535 are refused, naming the
// group; a cell that is no number saves as 100.
TEST_F(SaveGuardTest, ResearchThresholdsOutside16BitsAreRefused)
{
    InFolder folder(dir.path());
    TLoadedScenario scenario;
    scenario.Load(u"Europe.brkscen"_s);
    const struct { QString cell; bool refused; } cases[] = {
        {u"70000"_s, true}, {u"-1"_s, true}, {u"65535"_s, false}, {u"0"_s, false}, {u"many"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        TScenarioSaveSet set = scenario.SaveSet(u"Out.brkscen"_s);
        set.ResearchCells[2] = c.cell;
        const QList<TSaveProblem> problems = FindSaveProblems(scenario.Engine, set, EncodeScenarioText(scenario.Engine, set));
        ASSERT_EQ(problems.size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(problems[0].Record, u"Research Levels"_s);
            EXPECT_EQ(problems[0].Field, ResearchGroupNames()[2]);
        }
    }
}

// The Problems panel checks on a thread of its own while the window works: the check writes
// none of the program's settings, so thresholds the window sets meanwhile stay as it set them.
TEST_F(SaveGuardTest, ACheckOnAnotherThreadLeavesTheProgramsThresholdsAlone)
{
    InFolder folder(dir.path());
    TLoadedScenario scenario;
    scenario.Load(u"Europe.brkscen"_s);
    TScenarioSaveSet set = scenario.SaveSet(u"Out.brkscen"_s);
    for (QString &cell : set.ResearchCells)
        cell = u"7"_s;
    const TTextLines lines = EncodeScenarioText(scenario.Engine, set);
    std::atomic<bool> stop = false;
    std::atomic<int> checks = 0;
    std::thread checker([&] {
        while (!stop) {
            EXPECT_TRUE(FindSaveProblems(scenario.Engine, set, lines).isEmpty());
            ++checks;
        }
    });
    while (checks < 3)
        std::this_thread::yield();
    std::array<quint16, ResearchGroupCount> mine{};
    for (int round = 0; round < 200; ++round) {
        mine.fill(quint16(1000 + round));
        ResearchThresholds() = mine;
        std::this_thread::yield();
    }
    const int checked = checks;
    while (checks < checked + 3)
        std::this_thread::yield();
    stop = true;
    checker.join();
    EXPECT_EQ(ResearchThresholds(), mine);
    ResearchThresholds() = DefaultResearchThresholds;
}
