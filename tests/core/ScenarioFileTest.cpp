/*
 * These tests carry scenario text from a file into an engine, apply its zone records to a map
 * graph and turn the model back into text. The fixture's Write and Load feed the engine, while
 * SaveSet gathers what a save needs for ScenarioSaveLines or SaveScenario. Load works in a fixed
 * order: the scenario names the map set, and its zone records need the zones which that map set
 * brings. Reports from the engine and from saving end up in one message list. The research
 * thresholds live outside the fixture, so they are put back to their defaults before each test.
 */
#include "CurrentFolder.h"
#include "FileSizeLimit.h"
#include "ScenarioWorld.h"
#include "map/MapSetFile.h"
#include "model/text/AnsiText.h"
#include "model/ScenarioSave.h"
#include "model/ScenarioSaveGuard.h"
#include "tools/generator/ScenarioJson.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The macro has to expand to a string literal, because the compiler joins it with "/europe" before
// QStringLiteral sees it. Tests only read from this folder; what they write goes to the temporary
// one.
const QString kEurope = QStringLiteral(BRASK_TEST_DATA "/europe");

// The twenty fixed entries of the main palette (0 to 9 and 246 to 255); the middle entries
// are made up here and differ from all of them.
QList<QRgb> MainPalette()
{
    // The list is created at its full size, so both loops can assign by index: 10 low, 236 middle
    // and 10 high entries fill all 256.
    QList<QRgb> palette(256);
    const QRgb low[10] = {qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(128, 128, 0),
                          qRgb(0, 0, 128), qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                          qRgb(192, 220, 192), qRgb(166, 202, 240)};
    const QRgb high[10] = {qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),
                           qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 255),
                           qRgb(0, 255, 255), qRgb(255, 255, 255)};
    // The flag tests rely on where the high colours land: high[3], red, becomes entry 249,
    // high[5], yellow, 251, high[6], blue, 252 and high[9], white, 255.
    for (int i = 0; i < 10; ++i) {
        palette[i] = low[i];
        palette[246 + i] = high[i];
    }
    // Red runs from 10 to 245 and blue from 20 to 219, so pure red, green, blue, yellow and white
    // cannot turn up here and take a flag pixel from their fixed entry. For i = 10 the colour is
    // (10, 245, 90).
    for (int i = 10; i < 246; ++i)
        palette[i] = qRgb(i, 255 - i, (i * 7) % 200 + 20);
    return palette;
}

// Opens without text translation, so line endings count in a comparison. A file that cannot be
// opened gives the same empty array as an empty file; a test comparing two files must therefore
// make sure that there is content at all.
QByteArray ReadBytes(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// GoogleTest builds a new fixture for each test, so the folder, the world and the messages start
// empty every time. Only state outside the object has to be reset by hand.
class ScenarioFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // folder to write to.
        ASSERT_TRUE(dir.isValid());
        // ResearchThresholds() hands out shared state that loading a ResearchGroups line changes.
        // Without this reset the outcome of a test would depend on the tests that ran before it.
        ResearchThresholds() = DefaultResearchThresholds;
        engine().OnMessage = [this](const QString &message) { messages << message; };
    }

    // Goes through the world at each call, so the engine stays owned by the world and the fixture
    // keeps no second pointer to it.
    TBraskEngine &engine() { return *world.engine; }

    // Returns the full path, ready for Load. The name has a default, so a second call in one test
    // replaces the first file unless it passes another name.
    QString Write(const QStringList &lines, const QString &name = u"Test.brkscen"_s)
    {
        const QString file = dir.filePath(name);
        WriteTextLines(file, lines);
        return file;
    }

    // Reads the scenario, loads the map set it names from the fixture folder and applies
    // the zone records, as the editor's Load command does.
    void Load(const QString &file)
    {
        // This must come first: reading the scenario is what sets MapSetName(). It may throw, and
        // then neither the map nor the zone records are touched.
        engine().SetScenarioFile(file);
        // Many tests write no MapSet line; they get the example map, so ZoneByName still finds its
        // zones.
        const QString mapSet = engine().MapSetName().isEmpty() ? u"Europe.mapset"_s : engine().MapSetName();
        // The map set is looked up in the fixture folder and not beside the scenario, since most
        // scenarios here are written to the temporary folder, which holds no map.
        LoadMapSetGraph(*world.graph, QDir(kEurope).filePath(mapSet));
        engine().ApplyZoneRecords();
        engine().PrepareForPlay();
    }

    // The working set as the editor's lists hold it after a load.
    TScenarioSaveSet SaveSet(const QString &file)
    {
        // The set borrows the engine's objects through plain pointers. It must be used before
        // another load or a removal destroys them, so tests build a new set after such a change.
        TScenarioSaveSet set;
        set.ScenarioFile = file;
        set.MapSetFile = engine().MapSetName();
        set.Alliances = engine().Alliances();
        // The nations are listed in the engine's order, which saving insists on; a test below
        // swaps two of them and gets an error.
        for (int i = 0; i < engine().NationCount(); ++i)
            set.Nations << engine().Nations(i);
        for (const auto &event : engine().RandomEvents)
            set.RandomEvents << event.get();
        for (const auto &condition : engine().VictoryConditions)
            set.VictoryConditions << condition.get();
        for (const auto &reinforcement : engine().Reinforcements)
            set.Reinforcements << reinforcement.get();
        // Research cells are held as text, as typed into an editor cell, so a test can also put in
        // something that is not a number.
        for (int g = 0; g < ResearchGroupCount; ++g)
            set.ResearchCells[size_t(g)] = QString::number(ResearchThresholds()[size_t(g)]);
        set.WrapsHorizontally = engine().WrapsHorizontally();
        set.WrapsVertically = engine().WrapsVertically();
        set.Palette = MainPalette();
        // Reports made while saving join those of the engine in the same list. LoadFlag is not set
        // here; a test without flag pictures at hand supplies its own.
        set.OnMessage = [this](const QString &message) { messages << message; };
        return set;
    }

    // Builds a new set at every call, so two calls around a change compare the model before and
    // after it.
    QStringList SavedLines(const QString &file)
    {
        return ScenarioSaveLines(engine(), SaveSet(file));
    }

    // The folder and everything in it are deleted when the fixture is destroyed.
    QTemporaryDir dir;
    ScenarioWorld world;
    // Load does not clear this list. A test that loads in a loop and checks the messages has to
    // clear it itself.
    QStringList messages;
};

// Checks one known value for each kind of record after a full load, using the map and the scenario
// that many later tests start from.
TEST_F(ScenarioFileTest, TheExampleScenarioLoads)
{
    Load(kEurope + u"/Europe.brkscen"_s);
    TBraskEngine &e = engine();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u"\n"_s).toStdString();
    EXPECT_EQ(e.Description(), u"Europe, autumn 1940"_s);
    EXPECT_EQ(e.StartDate(), ParseDate(u"11/1/1940"_s));
    EXPECT_EQ(e.ImpulseRate(), 7.0f);
    EXPECT_EQ(e.MapSetName(), u"Europe.mapset"_s);
    // The bits are numbered from the left of the EngineOptions text: 0x1F has the five lowest bits
    // set, which is written as 11111000.
    EXPECT_EQ(e.Options(), 0x1F);
    EXPECT_FALSE(e.WrapsHorizontally());
    EXPECT_FALSE(e.WrapsVertically());
    EXPECT_EQ(e.Alliances(), (QStringList{u"Axis"_s, u"Allies"_s}));
    EXPECT_EQ(e.DeclaredNationCount(), 2);
    EXPECT_EQ(e.MajorPowerCount(), 2);
    EXPECT_FALSE(e.ShowAllDetails());
    // Has to be an ASSERT: the lines below fetch nations 0 and 1 and use the pointers at once.
    ASSERT_EQ(e.NationCount(), 2);
    TNation *germany = e.Nations(0);
    TNation *france = e.Nations(1);
    EXPECT_EQ(germany->Name(), u"Germany"_s);
    EXPECT_EQ(germany->Stance(france), -100);
    EXPECT_EQ(germany->Stance(germany), 100);
    EXPECT_EQ(france->ColorIndex(), 1);
    EXPECT_EQ(germany->AIScript(), u"germany.brkai"_s);
    ASSERT_EQ(e.ZoneCount(), 18);
    TBraskZone *paris = e.ZoneByName(u"Paris"_s);
    TBraskZone *berlin = e.ZoneByName(u"Berlin"_s);
    EXPECT_EQ(paris->Owner(), france);
    EXPECT_EQ(france->Capital(), paris);
    EXPECT_EQ(germany->Capital(), berlin);
    // Force rows follow the order of the nations, so row 1 belongs to France, the owner of Paris,
    // and row 0 to Germany.
    EXPECT_EQ(paris->ForceCount(1, 3), 10);
    EXPECT_EQ(berlin->ForceCount(0, 15), 2);
    EXPECT_EQ(berlin->Resources(), 62.5f);
    EXPECT_EQ(berlin->BorderDefense(e.ZoneByName(u"Rhineland"_s)), 3);
    EXPECT_EQ(e.ZoneByName(u"Rhineland"_s)->BorderDefense(e.ZoneByName(u"Alsace"_s)), 5);
    EXPECT_EQ(berlin->ZoneIndex(), 2);
    EXPECT_TRUE(e.ZoneByName(u"English Channel"_s)->IsArctic());
    EXPECT_EQ(e.TotalZoneValue(), 40 + 50 + 10 + 15 + 30 + 20);
    ASSERT_EQ(e.VictoryConditions.Count(), 1);
    EXPECT_EQ(e.VictoryConditions[0]->Describe(), u"Axis:Achieve 60% World Domination"_s);
    ASSERT_EQ(e.Reinforcements.Count(), 1);
    EXPECT_EQ(e.Reinforcements[0]->Describe(), u"To Germany at Berlin on Impulse 12"_s);
    EXPECT_EQ(ResearchThresholds(), DefaultResearchThresholds);
}

// Once applied, the record lines can go: the model and what it saves stay as they were, and
// the general lines still answer for the map set and the general keys.
TEST_F(ScenarioFileTest, ReleasingTheRecordLinesKeepsTheGeneralLinesAndTheModel)
{
    const QString file = Write({u"Description=Europe"_s, u"MapSet=Europe.mapset"_s, u"Alliance=Axis"_s, u"NationCount=1"_s,
                                u"Nation=Germany,Axis,1,German,0,,germany.bmp,1,0,100,0,1;,0,0,,"_s,
                                u"Zone=Paris;40;5;0;3;0;0;1#3#10#;0;1;40;0;;1;1;50;0;"_s, u"Zones=not a record"_s,
                                u"VictoryCondition=Axis~0~1~Axis~60~"_s,
                                u"Reinforcement=0#0#0#10#5#0#0#0#0#0#0#0#0#0#0#0#,12,0,Berlin,"_s,
                                u"RandomEvent=Flood~"_s, u"EngineOptions=11111000"_s, u"Wrapping=0,0,"_s});
    Load(file);
    // Taken before the release, so that the last check shows that a save draws on the model and
    // not on the lines that were dropped.
    const QStringList saved = SavedLines(file);
    engine().ReleaseRecordLines();
    // The Nation, Zone, VictoryCondition, Reinforcement and RandomEvent lines are gone. Alliance
    // stays although it may occur several times, and "Zones=not a record" stays because its key is
    // not exactly that of a record.
    EXPECT_EQ(engine().ScenarioLines(), (QStringList{u"Description=Europe"_s, u"MapSet=Europe.mapset"_s, u"Alliance=Axis"_s,
                                                     u"NationCount=1"_s, u"Zones=not a record"_s,
                                                     u"EngineOptions=11111000"_s, u"Wrapping=0,0,"_s}));
    EXPECT_EQ(engine().MapSetName(), u"Europe.mapset"_s);
    EXPECT_EQ(engine().ZoneByName(u"Paris"_s)->Value(), 40);
    EXPECT_EQ(SavedLines(file), saved);
}

// A round trip of the example through the real flag pictures, followed by a look into the bitmap's
// raw bytes and then its pixels. The raw part matters because an image reader would hide the
// header fields and the layout of the colour table.
TEST_F(ScenarioFileTest, TheExampleSavesBackByteForByteWithItsFlags)
{
    Load(kEurope + u"/Europe.brkscen"_s);
    // The file keeps its base name, since the name of the flags bitmap is derived from it:
    // Europe.brkscen gives EuropeFlags.bmp.
    const QString saved = dir.filePath(u"Europe.brkscen"_s);
    QString status;
    {
        InFolder folder(kEurope); // flag files are opened from the current folder
        status = SaveScenario(engine(), SaveSet(saved));
    }
    EXPECT_EQ(status, u"Scenario "_s + saved + u" saved"_s);
    const QByteArray original = ReadBytes(kEurope + u"/Europe.brkscen"_s);
    // ReadBytes returns an empty array on failure, so without this check two unreadable files
    // would count as equal.
    ASSERT_FALSE(original.isEmpty());
    EXPECT_EQ(ReadBytes(saved), original);

    // The flags bitmap: 8 bits per pixel with the palette given, 32 x 19 per nation.
    const QByteArray bmp = ReadBytes(dir.filePath(u"EuropeFlags.bmp"_s));
    // 54 bytes are the 14-byte file header and a 40-byte info header. The fixed offsets read
    // below, up to the four bytes at 46, lie within them.
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    const uchar *raw = reinterpret_cast<const uchar *>(bmp.constData());
    // The size of the info header is read rather than assumed, because the colour table starts
    // right after it: with 40 bytes that is offset 54.
    const quint32 infoSize = qFromLittleEndian<quint32>(raw + 14);
    EXPECT_EQ(qFromLittleEndian<qint32>(raw + 18), 64);
    // A negative height marks a bitmap stored from the top row down, so either sign is accepted.
    EXPECT_EQ(std::abs(qFromLittleEndian<qint32>(raw + 22)), 19);
    EXPECT_EQ(qFromLittleEndian<quint16>(raw + 28), 8);
    // In an 8-bit bitmap a count of 0 stands for the full 256 colours, so both values mean the
    // same table.
    const quint32 used = qFromLittleEndian<quint32>(raw + 46);
    EXPECT_TRUE(used == 0 || used == 256) << used;
    const QList<QRgb> palette = MainPalette();
    const uchar *table = raw + 14 + infoSize;
    // 256 entries of 4 bytes make 1024; the check keeps the loop below from reading past the end
    // of the array.
    ASSERT_GE(bmp.size(), qsizetype(14 + infoSize + 1024));
    // Only the twenty fixed entries are compared. The table stores blue, green, red and a spare
    // byte: entry 249, pure red, has its red value at 4 * 249 + 2 = 998.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[4 * i + 2], qRed(palette[i]));
        EXPECT_EQ(table[4 * i + 1], qGreen(palette[i]));
        EXPECT_EQ(table[4 * i + 0], qBlue(palette[i]));
    }

    const QImage flags(dir.filePath(u"EuropeFlags.bmp"_s));
    ASSERT_EQ(flags.format(), QImage::Format_Indexed8);
    ASSERT_EQ(flags.size(), QSize(64, 19));
    // Germany: black, red and yellow bands, matched to palette entries 0, 249 and 251.
    EXPECT_EQ(flags.pixelIndex(0, 0), 0);
    // The samples sit on the edges of the bands: row 5 is still black, row 6 already red, row 12
    // still red.
    EXPECT_EQ(flags.pixelIndex(31, 5), 0);
    EXPECT_EQ(flags.pixelIndex(15, 6), 249);
    EXPECT_EQ(flags.pixelIndex(15, 12), 249);
    EXPECT_EQ(flags.pixelIndex(31, 18), 251);
    // France: blue, white and a red slightly off the palette, matched to 252, 255, 249.
    EXPECT_EQ(flags.pixelIndex(32, 0), 252);
    // France's cell starts at x = 32, so 41 and 42 are its columns 9 and 10, the last blue and the
    // first white one. A cell shifted by one pixel would show here.
    EXPECT_EQ(flags.pixelIndex(41, 18), 252);
    EXPECT_EQ(flags.pixelIndex(42, 9), 255);
    EXPECT_EQ(flags.pixelIndex(53, 9), 249);
    EXPECT_EQ(flags.pixelIndex(63, 18), 249);
}

// Every line is already in the form a save writes, so the output must equal the input, order
// included. A change to the order of records, to number formatting or to trailing separators
// breaks this test.
TEST_F(ScenarioFileTest, EveryRecordKindSavesBackUnchanged)
{
    // A nation record carries 16 tech levels, each closed by a semicolon.
    const QString ones = u"1;"_s.repeated(16);
    // Germany's tech levels are 1.5, fourteen ones and 2.29999995231628, which is the float
    // nearest to 2.3 written with 15 digits. Sweden lists only 1=30: without an alliance it gets
    // no stance toward itself, and stances of 0 are not written out.
    QStringList lines = {
        u"Description=Every kind; of \u00e9v\u00e9nement"_s,
        u"Date=06/22/1941"_s,
        u"ImpulseRate=3.5"_s,
        u"MapSet=Europe.mapset"_s,
        u"Alliance=Axis"_s,
        u"Alliance=Comintern"_s,
        u"NationCount=3"_s,
        u"Nation=Germany,Axis,1,German,5,0=100;1=-100;2=-100;,,1,7,80,-20,1.5;"_s + u"1;"_s.repeated(14)
            + u"2.29999995231628;,0,1,ger.brkai,"_s,
        u"Nation=Russia,Comintern,1,Russian,0,0=-100;1=100;2=30;,,0,0,100,0,"_s + ones + u",4,0,,"_s,
        u"Nation=Sweden,,0,Swedish,90,1=30;,sweden.bmp,0,0,100,0,"_s + ones + u",0,0,,"_s,
    };
    // These are all 18 zones in the order of the map, because a save writes one Zone line per zone
    // in that order. Berlin is third here, which agrees with its zone index of 2.
    const QStringList names = {u"Paris"_s, u"North Sea"_s, u"Berlin"_s, u"Brittany"_s, u"Normandy"_s,
                               u"English Channel"_s, u"Belgium"_s, u"Netherlands"_s, u"Ruhr"_s,
                               u"Bavaria"_s, u"Saxony"_s, u"Prussia"_s, u"Baltic Sea"_s, u"Alsace"_s,
                               u"Burgundy"_s, u"Provence"_s, u"Gulf of Lion"_s, u"Rhineland"_s};
    for (const QString &name : names) {
        // Saxony fills the fields the others leave empty: owner 2 is Sweden, and the border part
        // holds one entry, 9#11#, a defense of 9 toward position 11, Prussia. In the other records
        // -1 stands for no owner and no original owner.
        if (name == u"Saxony"_s)
            lines << u"Zone=Saxony;12;1;0;2;0;2;2#15#1#7#3#65535#;1;0;0.5;1;9#11#;1;1;255;1;"_s;
        else
            lines << u"Zone=%1;0;0;0;0;0;-1;;-1;0;0;0;;0;0;0;0;"_s.arg(name);
    }
    // The second reinforcement goes to a zone the map does not have and must still be kept as
    // text. 65535 is the largest value a 16-bit research threshold can hold.
    lines << u"RandomEvent=1~100~Partisans strike~2~0~0~20~~Italy~partisans.jpg~Italy~Italy~Partisans~2~"_s
          << u"RandomEvent=0~000~~0~0~0~0~~~~~~Raid~0~"_s
          << u"VictoryCondition=Axis~0~1~Axis~60~"_s
          << u"VictoryCondition=Russia~1~4~Russia~52~"_s
          << u"Reinforcement=0#0#0#10#5#0#0#0#0#0#0#0#0#0#0#0#,12,0,Berlin,"_s
          << u"Reinforcement=1#2#3#4#5#6#7#8#9#10#11#12#13#14#15#16#,0,2,Nowhere,"_s
          << u"ResearchGroups=1#2#3#4#5#6#7#65535#"_s
          << u"EngineOptions=10100101"_s
          << u"Wrapping=1,0,"_s;
    const QString file = Write(lines);
    Load(file);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u"\n"_s).toStdString();
    const QString saved = dir.filePath(u"Saved.brkscen"_s);
    TScenarioSaveSet set = SaveSet(saved);
    // The pictures named in the records do not exist here, so a blank one of the size of a flag
    // stands in for each. The pixels are not checked in this test.
    set.LoadFlag = [](const QString &) { return QImage(32, 19, QImage::Format_RGB32); };
    SaveScenario(engine(), set);
    // The lines are compared first because a difference in them is easy to read; the bytes then
    // also cover the encoding and the line ends.
    EXPECT_EQ(ReadTextLines(saved), lines);
    EXPECT_EQ(ReadBytes(saved), ReadBytes(file));
}

// Description, date and impulse rate return to their defaults when the file has no line for them,
// so values set beforehand must vanish. Other settings behave differently, as
// SettingsWithoutALineKeepTheirValues shows.
TEST_F(ScenarioFileTest, AFileWithOnlyAMapSetLine)
{
    engine().SetDescription(u"old"_s);
    engine().SetStartDate(1);
    engine().SetImpulseRate(3);
    Load(Write({u"MapSet=Europe.mapset"_s}));
    EXPECT_EQ(engine().NationCount(), 0);
    EXPECT_EQ(engine().Description(), QString());
    EXPECT_EQ(engine().StartDate(), ParseDate(u"11/1/1940"_s));
    EXPECT_EQ(engine().ImpulseRate(), 1.0f);
    EXPECT_TRUE(engine().ShowAllDetails()); // no major power lacks RevealsAll
    EXPECT_EQ(engine().ZoneByName(u"Paris"_s)->Owner(), nullptr);
}

// Each case reads one line and looks for its normalized form among the lines that would be saved.
TEST_F(ScenarioFileTest, GeneralValuesReadAndWriteBack)
{
    // EngineOptions is read by position: only a 1 sets a bit, so 1x1 sets the first and third and
    // is saved as 10100000. Short text is filled up with zeros and a ninth character is dropped.
    const struct { QString line; QString savedLine; } cases[] = {
        {u"ImpulseRate=abc"_s, u"ImpulseRate=1"_s},
        {u"ImpulseRate=0.5"_s, u"ImpulseRate=0.5"_s},
        {u"ImpulseRate="_s, u"ImpulseRate=1"_s},
        {u"Date=11/1/40"_s, u"Date=11/01/1940"_s},
        {u"Date=11/01/1940  "_s, u"Date=11/01/1940"_s}, // blanks after the year are no year of their own
        {u"Date=2/30/1941"_s, u"Date=12/30/1899"_s}, // not a date: day 0
        {u"Date="_s, u"Date=11/01/1940"_s},
        {u"EngineOptions=1"_s, u"EngineOptions=10000000"_s},
        {u"EngineOptions=00000011"_s, u"EngineOptions=00000011"_s},
        {u"EngineOptions=1x1"_s, u"EngineOptions=10100000"_s},
        {u"EngineOptions=111111111"_s, u"EngineOptions=11111111"_s},
        {u"description=lower-case key"_s, u"Description=lower-case key"_s},
        {u"DESCRIPTION=a=b=c"_s, u"Description=a=b=c"_s},
        {u"MAPSET=Europe.mapset"_s, u"MapSet=Europe.mapset"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The case line comes first, so where it is itself a description the later Description
        // line must lose: the first line with a key counts.
        Load(Write({c.line, u"Description=second is ignored"_s, u"MapSet=Europe.mapset"_s}));
        EXPECT_TRUE(SavedLines(dir.filePath(u"Out.brkscen"_s)).contains(c.savedLine))
            << SavedLines(dir.filePath(u"Out.brkscen"_s)).join(u"\n"_s).toStdString();
    }
    // The two ones stand in the last two of the eight positions, which belong to the two options
    // expected to be set.
    Load(Write({u"EngineOptions=00000011"_s}));
    EXPECT_TRUE(HasOption(engine().Options(), eoAllPorts));
    EXPECT_TRUE(HasOption(engine().Options(), eoBuilding));
    EXPECT_FALSE(HasOption(engine().Options(), eoDiplomacy));
}

// The counterpart to the defaults above: nation count, options, wrapping and research thresholds
// survive a load whose file does not mention them.
TEST_F(ScenarioFileTest, SettingsWithoutALineKeepTheirValues)
{
    Load(Write({u"NationCount=3"_s, u"EngineOptions=01"_s, u"Wrapping=1,1,"_s, u"ResearchGroups=1#2#3#4#5#6#7#70000#"_s}));
    // 70000 does not fit into 16 bits and wraps around to 4464, without an error.
    EXPECT_EQ(ResearchThresholds(), (std::array<quint16, 8>{1, 2, 3, 4, 5, 6, 7, 70000 - 65536}));
    Load(Write({u"Description=next"_s}));
    EXPECT_EQ(engine().DeclaredNationCount(), 3);
    // The text 01 sets only the second position, bit 1, which gives 2.
    EXPECT_EQ(engine().Options(), 2);
    EXPECT_TRUE(engine().WrapsHorizontally());
    EXPECT_TRUE(engine().WrapsVertically());
    EXPECT_EQ(ResearchThresholds()[7], 70000 - 65536);
    // A ResearchGroups line replaces all eight thresholds: the six it does not list become 0
    // instead of keeping their earlier values.
    Load(Write({u"Wrapping=0,1"_s, u"ResearchGroups=9#8#"_s}));
    EXPECT_FALSE(engine().WrapsHorizontally());
    EXPECT_TRUE(engine().WrapsVertically());
    EXPECT_EQ(ResearchThresholds(), (std::array<quint16, 8>{9, 8, 0, 0, 0, 0, 0, 0}));
}

// Stances are settled in two steps, first by reading and then by applying the zone records. The
// test calls the steps itself instead of using Load, so that it can look at the state in between.
TEST_F(ScenarioFileTest, AlliancesSetStancesAndNationRecordsWinAfterApplying)
{
    const QString ones = u"1;"_s.repeated(16);
    // The stance entries are position=value: A's 1=50 is aimed at B, its ally, and 3=20 at D,
    // which has no alliance.
    const QString file = Write({
        u"NationCount=4"_s,
        u"Nation=A,Axis,1,,0,1=50;3=20;,,0,0,100,0,"_s + ones + u",0,0,,"_s,
        u"Nation=B,Axis,1,,0,,,0,0,100,0,"_s + ones + u",0,0,,"_s,
        u"Nation=C,Allies,0,,0,,,0,0,100,0,"_s + ones + u",0,0,,"_s,
        u"Nation=D,,0,,0,0=-30;2=7;,,0,0,100,0,"_s + ones + u",0,0,,"_s,
    });
    engine().SetScenarioFile(file);
    TNation *a = engine().Nations(0);
    TNation *b = engine().Nations(1);
    TNation *c = engine().Nations(2);
    TNation *d = engine().Nations(3);
    EXPECT_EQ(a->Stance(b), 100); // reading alone: the alliances win
    EXPECT_EQ(a->Stance(a), 100);
    EXPECT_EQ(b->Stance(a), 100);
    EXPECT_EQ(a->Stance(c), -100);
    EXPECT_EQ(c->Stance(b), -100);
    EXPECT_EQ(a->Stance(d), 20);  // D has no alliance: A's record value stays
    EXPECT_EQ(d->Stance(a), -30); // a nation without alliance keeps its record exactly
    EXPECT_EQ(d->Stance(c), 7);
    EXPECT_EQ(d->Stance(b), 0);
    // A and B carry a 1 in the third field of their records, C and D a 0.
    EXPECT_EQ(engine().MajorPowerCount(), 2);

    // Applying needs the zones, so the map is loaded first, as in Load. The Nation pointers
    // fetched above stay in use across both calls.
    LoadMapSetGraph(*world.graph, kEurope + u"/Europe.mapset"_s);
    engine().ApplyZoneRecords();
    EXPECT_EQ(a->Stance(b), 50);  // the record's stance wins after applying...
    EXPECT_EQ(b->Stance(a), 100); // ...and is not made symmetric
    // A's record has no entry toward C, so the value from the opposed alliances stays.
    EXPECT_EQ(a->Stance(c), -100);
}

// Record keys must match exactly, with neither another letter case nor a blank before the equals
// sign, unlike general keys such as Description. Lines that match nothing are passed over without
// ending the read.
TEST_F(ScenarioFileTest, KeysAreMatchedAsWritten)
{
    const QString ones = u"1;"_s.repeated(16);
    Load(Write({
        u"NationCount=2"_s,
        u"nation=Lower,,0,,0,,,0,0,100,0,"_s + ones + u",0,0,,"_s,
        u"Nation =Spaced,,0,,0,,,0,0,100,0,"_s + ones + u",0,0,,"_s,
        u"Nation=Kept,,0,,0,,,0,0,100,0,"_s + ones + u",0,0,,"_s,
        u"alliance=Lower"_s,
        u"Alliance=Axis"_s,
        u"Alliance=Axis"_s,
        u"Zone=Paris"_s, // a record without fields: the zone gets value 0 and so on
        u"Just a note"_s,
        u""_s,
        u"VictoryCondition=Axis~0~1~Axis~60~"_s,
        u"VictoryCondition=Allies~0~1~Allies~70~"_s,
        u"RandomEvent=0~000~~0~0~0~0~~~~~~First~0~"_s,
        u"RandomEvent=0~000~~0~0~0~0~~~~~~Second~0~"_s,
    }));
    ASSERT_EQ(engine().NationCount(), 1);
    EXPECT_EQ(engine().Nations(0)->Name(), u"Kept"_s);
    // The same alliance twice gives two entries; reading does not remove duplicates.
    EXPECT_EQ(engine().Alliances(), (QStringList{u"Axis"_s, u"Axis"_s}));
    EXPECT_EQ(engine().VictoryConditions.Count(), 2);
    ASSERT_EQ(engine().RandomEvents.Count(), 2);
    // An event's Index is its position in the list, counted from 0.
    EXPECT_EQ(engine().RandomEvents[1]->Index, 1);
    EXPECT_EQ(engine().RandomEvents[1]->Title, u"Second"_s);
}

// A nation takes its stance count at the moment its line is read. The first load leaves 3 behind,
// so A and B get 3, and only C, after the new count line, gets 5.
TEST_F(ScenarioFileTest, NationLinesBeforeTheCountUseThePreviousCount)
{
    Load(Write({u"NationCount=3"_s}));
    Load(Write({u"Nation=A"_s, u"Nation=B"_s, u"NationCount=5"_s, u"Nation=C"_s}));
    EXPECT_EQ(engine().Nations(0)->StanceCount(), 3);
    EXPECT_EQ(engine().Nations(1)->StanceCount(), 3);
    EXPECT_EQ(engine().Nations(2)->StanceCount(), 5);
}

TEST_F(ScenarioFileTest, ReadingAgainReplacesTheRecords)
{
    Load(kEurope + u"/Europe.brkscen"_s);
    // Makes sure that the list of events is not empty before the second read, so the count of 0
    // below proves that it was cleared.
    engine().RandomEvents.Add(std::make_unique<TRandomEvent>(&engine()));
    Load(Write({u"Description=small"_s, u"Alliance=Solo"_s}));
    EXPECT_EQ(engine().NationCount(), 0);
    EXPECT_EQ(engine().Alliances(), QStringList{u"Solo"_s});
    EXPECT_EQ(engine().RandomEvents.Count(), 0);
    EXPECT_EQ(engine().VictoryConditions.Count(), 0);
    EXPECT_EQ(engine().Reinforcements.Count(), 0);
    EXPECT_EQ(engine().MajorPowerCount(), 0);
    // The small file has no Zone line at all, yet Paris must lose the owner and the units from the
    // earlier load.
    EXPECT_EQ(engine().ZoneByName(u"Paris"_s)->Owner(), nullptr);
    EXPECT_EQ(engine().ZoneByName(u"Paris"_s)->ForceCount(1, 3), 0);
}

// A failed read is not undone. The records of the earlier scenario are gone and the file name is
// already the new one, while general values such as the description remain.
TEST_F(ScenarioFileTest, AMissingFileEmptiesTheScenarioAndNamesTheFile)
{
    Load(kEurope + u"/Europe.brkscen"_s);
    const QString missing = dir.filePath(u"Missing.brkscen"_s);
    try {
        engine().SetScenarioFile(missing);
        // Reached only when nothing was thrown; without it the test would pass silently.
        ADD_FAILURE() << "no error raised";
    } catch (const EBraskError &e) {
        EXPECT_EQ(e.Message(), u"File does not exist: "_s + missing);
    }
    EXPECT_EQ(engine().NationCount(), 0);
    EXPECT_TRUE(engine().Alliances().isEmpty());
    EXPECT_EQ(engine().VictoryConditions.Count(), 0);
    EXPECT_EQ(engine().Reinforcements.Count(), 0);
    EXPECT_EQ(engine().Description(), u"Europe, autumn 1940"_s);
    EXPECT_EQ(engine().ImpulseRate(), 7.0f);
    EXPECT_EQ(engine().ScenarioFile(), missing);
    EXPECT_THROW(engine().SetScenarioFile(dir.path()), EBraskError); // a folder is no file
}

// The refusal has two grounds: NUL bytes anywhere, or no line with a known key. The NUL check wins
// even when the lines around the NUL are proper scenario lines.
TEST_F(ScenarioFileTest, FilesThatAreNoScenarioAreRefusedNamingTheFile)
{
    const QByteArray sample = "Description=Europe\r\nMapSet=Europe.mapset\r\nNationCount=0\r\n";
    // The two bytes are the little-endian byte order mark; after them each ASCII character is
    // followed by a zero byte, so D becomes 44 00 in hexadecimal.
    QByteArray utf16 = "\xFF\xFE";
    for (const char c : sample)
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    // QByteArrayLiteral takes its length from the literal, so the bytes after an embedded NUL are
    // kept; a plain conversion from a C string would stop there.
    const struct { const char *name; QByteArray bytes; QString reason; } cases[] = {
        {"UTF-16", utf16, u"it holds NUL bytes"_s},
        {"a NUL in a scenario", QByteArrayLiteral("Description=a\0b\r\nMapSet=Europe.mapset\r\n"), u"it holds NUL bytes"_s},
        {"a picture", QByteArrayLiteral("BM\x36\x04\0\0\0\0\0\0"), u"it holds NUL bytes"_s},
        {"other text", "Bitmap=land.bmp\nElement=land.bmp:0,0\n", u"none of its lines is one a scenario has"_s},
        {"an empty file", "", u"none of its lines is one a scenario has"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A full scenario is loaded before each case, so the empty state checked at the end comes
        // from the refusal and not from a fresh engine.
        Load(kEurope + u"/Europe.brkscen"_s);
        const QString file = dir.filePath(u"Other.brkscen"_s);
        {
            // The inner block closes the file, which flushes its bytes to disk before the engine
            // reads it.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        try {
            engine().SetScenarioFile(file);
            ADD_FAILURE() << "read as a scenario";
        } catch (const EFileError &e) {
            EXPECT_TRUE(e.Message().startsWith(file + u" is not a scenario file: "_s)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(c.reason)) << e.Message().toStdString();
        }
        // Nothing of the earlier scenario or of the file stays to be saved.
        EXPECT_EQ(engine().NationCount(), 0);
        EXPECT_TRUE(engine().ScenarioLines().isEmpty());
    }
    // Any one line the reader knows makes a scenario, in any letter case where the key allows it.
    for (const QString &line : {u"MapSet=Europe.mapset"_s, u"mapset=Europe.mapset"_s, u"Wrapping=0,0,"_s})
        EXPECT_NO_THROW(engine().SetScenarioFile(Write({u"a note"_s, line}))) << line.toStdString();
}

// Records take effect one by one while the file is read, whereas the description is only set by
// the closing steps. An error in between therefore leaves a partly read scenario.
TEST_F(ScenarioFileTest, AMalformedFieldEndsTheReadNamingFileLineAndField)
{
    const QString ones = u"1;"_s.repeated(16);
    // Only one nation stands when the reinforcement is read, so position 0 would be the only valid
    // one; 9 and -1 lie on either side of it.
    const struct { QString line; QString field; } cases[] = {
        {u"NationCount=two"_s, u"NationCount"_s},
        {u"NationCount="_s, u"NationCount"_s},
        {u"Nation=X,,0,,0,1=high;,,0,0,100,0,"_s + ones + u",0,0,,"_s, u"Nation stances"_s},
        {u"Nation=X,,0,,0,,,0,0,100,0,1;one;,0,0,,"_s, u"Nation tech levels"_s},
        {u"Reinforcement=0#,12,9,Berlin,"_s, u"Reinforcement nation"_s},
        {u"Reinforcement=0#,12,-1,Berlin,"_s, u"Reinforcement nation"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        engine().SetDescription(u"before"_s);
        // The line under test is the fifth, and lines are counted from 1. The alliance before it
        // and the one after it show where reading stopped.
        const QString file = Write({u"Description=after"_s, u"NationCount=1"_s, u"Nation=First"_s,
                                    u"Alliance=Early"_s, c.line, u"Alliance=Late"_s});
        try {
            engine().SetScenarioFile(file);
            ADD_FAILURE() << "no error raised";
        } catch (const ELoadError &e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(e.Line(), 5);
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_TRUE(e.Message().startsWith(file + u":5: field "_s + c.field)) << e.what();
        }
        // The lines before stay; the rest of the file and the closing steps do not run.
        EXPECT_EQ(engine().Alliances(), QStringList{u"Early"_s});
        EXPECT_NE(engine().NationByName(u"First"_s), nullptr);
        EXPECT_EQ(engine().Description(), u"before"_s);
    }
}

// Zone records are only parsed when they are applied, so these errors come out of the later step
// of Load but still name the line in the scenario file.
TEST_F(ScenarioFileTest, AMalformedZoneRecordEndsApplyingNamingFileLineAndField)
{
    const QString ones = u"1;"_s.repeated(16);
    // A border entry is a defense followed by a zone position. The map's 18 zones have positions 0
    // to 17, so 18 is the first one too high, and in the last case the first pair is good and the
    // second fails.
    const struct { QString zoneLine; QString field; } cases[] = {
        {u"Zone=Berlin;1;0;0;0;0;3;;"_s, u"Zone owner"_s},
        {u"Zone=Berlin;1;0;0;0;0;0;;x;"_s, u"Zone original owner"_s},
        {u"Zone=Berlin;1;0;0;0;0;0;;0;0;lots;"_s, u"Zone resources"_s},
        {u"Zone=Berlin;1;0;0;0;0;0;;0;0;1;1;4#18#;"_s, u"Zone border defenses"_s},
        {u"Zone=Berlin;1;0;0;0;0;0;;0;0;1;2;4#1#4#99#;"_s, u"Zone border defenses"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zoneLine.toStdString());
        const QString file = Write({u"MapSet=Europe.mapset"_s, u"NationCount=1"_s,
                                    u"Nation=G,,1,,0,,,0,0,100,0,"_s + ones + u",0,0,,"_s,
                                    u"Zone=Paris;7;"_s, c.zoneLine, u"Zone=Ruhr;9;"_s});
        try {
            Load(file);
            ADD_FAILURE() << "no error raised";
        } catch (const ELoadError &e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(e.Line(), 5);
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_TRUE(e.Message().startsWith(file + u":5: field "_s + c.field)) << e.what();
        }
        // The Paris record stands before the bad one and keeps its effect; applying is not rolled
        // back.
        EXPECT_EQ(engine().ZoneByName(u"Paris"_s)->Value(), 7);
    }
}

// Names are compared with their letter case, so paris is as unknown as Atlantis. Each is reported
// in file order, and the next record is still applied.
TEST_F(ScenarioFileTest, AZoneTheMapDoesNotHaveIsReportedAndSkipped)
{
    Load(Write({u"Zone=Atlantis;5;"_s, u"Zone=paris;6;"_s, u"Zone=Paris;7;"_s}));
    EXPECT_EQ(messages, (QStringList{u"Zone Atlantis not found"_s, u"Zone paris not found"_s}));
    EXPECT_EQ(engine().ZoneByName(u"Paris"_s)->Value(), 7);
}

// Only a line whose key is exactly that of a record is read as one.
TEST_F(ScenarioFileTest, LinesWhoseKeyOnlyLooksLikeARecordKeyAreNotRecords)
{
    for (const QString &line : {u"Zones=Paris;5;"_s, u"zone=Paris;5;"_s, u"Zone Paris;5;"_s, u" Zone=Paris;5;"_s,
                                u"Zone;Paris;5;"_s, u"Nations=X,,1,,0,,,0,0,100,0,"_s, u"Nationality=1"_s}) {
        SCOPED_TRACE(line.toStdString());
        // The list collects over all passes, so a message from one case would otherwise fail the
        // next.
        messages.clear();
        // The proper Ruhr record after the odd line shows that the odd line did not stop the read.
        Load(Write({u"MapSet=Europe.mapset"_s, line, u"Zone=Ruhr;9;"_s}));
        EXPECT_EQ(engine().ZoneByName(u"Paris"_s)->Value(), 0);
        EXPECT_EQ(engine().ZoneByName(u"Ruhr"_s)->Value(), 9);
        EXPECT_EQ(engine().NationCount(), 0);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    }
}

// A line that is only a record's key is a record with an empty value.
TEST_F(ScenarioFileTest, ALineThatIsOnlyAZoneKeyIsAZoneRecordWithoutAName)
{
    Load(Write({u"MapSet=Europe.mapset"_s, u"Zone"_s, u"Zone="_s}));
    // The two blanks enclose the empty name. Both spellings, with and without the equals sign,
    // give the same report.
    EXPECT_EQ(messages, (QStringList{u"Zone  not found"_s, u"Zone  not found"_s}));
}

// Zones are found by name: of two zones with one name the first on the map takes the
// record, and a save refuses the second, whose record would go to the first.
TEST_F(ScenarioFileTest, OfTwoZonesWithOneNameTheFirstTakesTheRecord)
{
    const QString file = Write({u"MapSet=Europe.mapset"_s, u"Zone=Paris;7;"_s, u"Zone=Ruhr;9;"_s});
    Load(file);
    TBraskZone *paris = engine().ZoneByName(u"Paris"_s);
    TBraskZone *ruhr = engine().ZoneByName(u"Ruhr"_s);
    ASSERT_TRUE(paris && ruhr);
    // The name is changed on the loaded map, which is why the steps below are called one by one:
    // Load would read the map set again and bring the old name back.
    ruhr->SetName(u"Paris"_s);
    messages.clear();
    engine().SetScenarioFile(file);
    engine().ApplyZoneRecords();
    EXPECT_EQ(paris->Value(), 7);
    // Ruhr held 9 after the first load. Its record no longer finds a zone, and the old value does
    // not linger.
    EXPECT_EQ(ruhr->Value(), 0);
    EXPECT_EQ(messages, QStringList{u"Zone Ruhr not found"_s});

    const TScenarioSaveSet set = SaveSet(file);
    // The two steps are called directly to get the list of problems itself, with record, field and
    // line, instead of an exception.
    const QStringList lines = EncodeScenarioLines(engine(), set);
    const QList<TSaveProblem> problems = FindSaveProblems(engine(), set, lines);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].Record, u"Zone Paris"_s);
    EXPECT_EQ(problems[0].Field, u"Name"_s);
    // Problem lines count from 1 and indexOf from 0, hence the 1 added. The search finds the
    // second zone's line because the first encodes a value of 7 and so differs.
    EXPECT_EQ(problems[0].Line, 1 + int(lines.indexOf(u"Zone=Paris;"_s + ruhr->Encode())));
    EXPECT_TRUE(problems[0].Message.contains(u"earlier zone of this name"_s)) << problems[0].Text().toStdString();
}

// A declared count far beyond the nations sizes nothing: entries toward positions where no
// nation stands read as 0, the dump holds one entry per nation, and the alliances' stances
// are what reading gives them whatever the records list.
TEST_F(ScenarioFileTest, AHugeNationCountSizesNothingBeyondTheNations)
{
    // 2147483647 is the largest 32-bit signed int; storage sized by it for every nation would be
    // enormous. The records also name positions such as 5 and 2000000000, where no nation stands.
    Load(Write({u"NationCount=2147483647"_s, u"Alliance=Axis"_s, u"Alliance=Allies"_s,
                u"Nation=A,Axis,1,A,0,1=-50;5=40;2000000000=9;,,0,0,100,0,,0,0,,"_s,
                u"Nation=B,Allies,1,B,0,7=3;,,0,0,100,0,,0,0,,"_s, u"Nation=C,,0,C,0,0=20;4=4;,,0,0,100,0,,0,0,,"_s}));
    ASSERT_EQ(engine().NationCount(), 3);
    // Rows are the nations and columns their targets. A's record sets -50 toward B, B has no entry
    // toward A and gets -100 from the opposed alliances, and C, without an alliance, has 0 even
    // toward itself.
    const int expected[3][3] = {{100, -50, 0}, {-100, 100, 0}, {20, 0, 0}};
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(engine().Nations(a)->StanceCount(), 2147483647);
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(engine().Nations(a)->StanceEntry(b), expected[a][b]) << a << " toward " << b;
        // A lists 40 for position 5 and 9 for position 2000000000, B lists 3 for position 7 and C
        // 4 for position 4; all of them must read as 0.
        for (const int far : {4, 5, 7, 2000000000})
            EXPECT_EQ(engine().Nations(a)->StanceEntry(far), 0) << a << " toward " << far;
    }
    const QJsonArray nations = ScenarioToJson(engine())[u"Nations"_s].toArray();
    for (const QJsonValue &n : nations)
        EXPECT_EQ(n[u"Stances"_s].toArray().size(), 3);
    // A nation added later starts at 0 toward and from everyone.
    TNation *d = engine().CreateNation();
    // The loop runs to 3 and so includes the new nation's stance toward itself.
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(engine().Nations(a)->StanceEntry(3), 0);
        EXPECT_EQ(d->StanceEntry(a), 0);
    }
}

TEST_F(ScenarioFileTest, BorderEntriesKeepTheOrderTheyWereReadIn)
{
    // The four border entries are defense and position pairs: 2 toward Berlin, 5 toward Alsace, -4
    // toward position -1 and 7 toward Paris. They are not sorted by position, so a reordering
    // would show.
    const QString first = Write({u"MapSet=Europe.mapset"_s,
                                 u"Zone=Ruhr;0;0;0;0;0;-1;;-1;0;0;4;2#2#5#13#-4#-1#7#0#;0;0;0;0;"_s});
    Load(first);
    TBraskZone *ruhr = engine().ZoneByName(u"Ruhr"_s);
    ASSERT_EQ(ruhr->BorderCount(), 3); // the entry naming position -1 is skipped
    EXPECT_EQ(ruhr->BorderZone(0)->Name(), u"Berlin"_s);
    EXPECT_EQ(ruhr->BorderValue(2), 7);
    const QString second = dir.filePath(u"Second.brkscen"_s);
    SaveScenario(engine(), SaveSet(second));
    const QStringList secondLines = ReadTextLines(second);
    // The skipped entry also leaves the count, which drops from 4 to 3, while the other pairs keep
    // their order.
    EXPECT_TRUE(secondLines.contains(u"Zone=Ruhr;0;0;0;0;0;-1;;-1;0;0;3;2#2#5#13#7#0#;0;0;0;0;"_s));
    // From the second file on nothing is left to normalize, so loading and saving it again must
    // give the same bytes.
    Load(second);
    const QString third = dir.filePath(u"Third.brkscen"_s);
    SaveScenario(engine(), SaveSet(third));
    QFile a(second), b(third);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll());
}

// Here the map is loaded without any scenario, as when a new one is begun, and the border value
// has to survive a save followed by a full load.
TEST_F(ScenarioFileTest, BordersSetBeforeAnyScenarioWasLoadedComeBack)
{
    LoadMapSetGraph(*world.graph, kEurope + u"/Europe.mapset"_s);
    engine().ZoneByName(u"Saxony"_s)->SetBorderDefense(engine().ZoneByName(u"Prussia"_s), 8);
    const QString file = dir.filePath(u"Fresh.brkscen"_s);
    TScenarioSaveSet set = SaveSet(file);
    // The engine has read no scenario that could name a map set, so the name is put in by hand; it
    // becomes the MapSet line of the saved file.
    set.MapSetFile = u"Europe.mapset"_s;
    SaveScenario(engine(), set);
    EXPECT_TRUE(ReadTextLines(file).contains(u"MapSet=Europe.mapset"_s));
    Load(file);
    EXPECT_EQ(engine().ZoneByName(u"Saxony"_s)->BorderDefense(engine().ZoneByName(u"Prussia"_s)), 8);
}

TEST_F(ScenarioFileTest, SavingRenumbersNationsByTheirPositionAndRefusesAnotherOrderThanTheEngines)
{
    Load(kEurope + u"/Europe.brkscen"_s);
    TScenarioSaveSet set = SaveSet(dir.filePath(u"Renumbered.brkscen"_s));
    // A wrong index is planted on purpose. Building the lines must set it back to the nation's
    // position, 1, because records refer to nations by number.
    engine().Nations(1)->SetIndex(5);
    set.ResearchCells[3] = u"many"_s;
    const QStringList lines = ScenarioSaveLines(engine(), set);
    EXPECT_EQ(engine().NationByName(u"France"_s)->Index(), 1);
    // The cell holding "many" is not a number and comes out as 100, without stopping the save.
    EXPECT_TRUE(lines.contains(u"ResearchGroups=25#20#20#100#15#10#60#60#"_s));

    // Force rows and flag cells follow the engine's order: a list in another order would hand
    // France's units to Germany.
    std::swap(set.Nations[0], set.Nations[1]);
    try {
        ScenarioSaveLines(engine(), set);
        FAIL() << "saved";
    } catch (const EBraskError &e) {
        EXPECT_TRUE(e.Message().contains(u"Nations: the list of nations to save differs"_s)) << e.Message().toStdString();
    }
}

// The cut is made at the first dot of the file name, not of the path, so the folder v1.2 stays
// whole. Europe.brkscen and Europe.old.brkscen in one folder thus share one flags file.
TEST_F(ScenarioFileTest, FlagsFileNameKeepsTheFolderAndCutsAtTheFirstDot)
{
    const struct { QString scenario; QString flags; } cases[] = {
        {u"Europe.brkscen"_s, u"EuropeFlags.bmp"_s},
        {u"Europe.old.brkscen"_s, u"EuropeFlags.bmp"_s},
        {u"Europe"_s, u"EuropeFlags.bmp"_s},
        {u"/data/v1.2/Europe.old.brkscen"_s, u"/data/v1.2/EuropeFlags.bmp"_s},
        {u"maps/Pacific.brkscen"_s, u"maps/PacificFlags.bmp"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FlagsFileName(c.scenario), c.flags) << c.scenario.toStdString();

    // The same rule seen through a real save, where the bitmap must appear under the shortened
    // name.
    Load(kEurope + u"/Europe.brkscen"_s);
    TScenarioSaveSet set = SaveSet(dir.filePath(u"Europe.old.brkscen"_s));
    set.LoadFlag = [](const QString &) { return QImage(32, 19, QImage::Format_RGB32); };
    SaveScenario(engine(), set);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"EuropeFlags.bmp"_s)));
}

// Three ways to have no picture: the first nation names no file, and the other two name one with a
// folder part, in either slash style. Their cells stay white, and the save goes on.
TEST_F(ScenarioFileTest, TheFlagsBitmapIs32PixelsPerNationOnWhite)
{
    for (int i = 0; i < 3; ++i)
        world.AddNation(u"N%1"_s.arg(i));
    engine().Nations(1)->SetFlagFile(u"flags/n1.bmp"_s);  // a folder part: not opened
    engine().Nations(2)->SetFlagFile(u"..\\n2.bmp"_s);
    TScenarioSaveSet set = SaveSet(dir.filePath(u"Three.brkscen"_s));
    QStringList opened;
    // The replacement notes each name it is asked for, so an empty list proves that names with a
    // folder part never reach the loader.
    set.LoadFlag = [&](const QString &name) { opened << name; return QImage(); };
    SaveScenario(engine(), set);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.value(0).contains(u"flags/n1.bmp"_s)) << messages.value(0).toStdString();
    const QImage flags(dir.filePath(u"ThreeFlags.bmp"_s));
    ASSERT_EQ(flags.size(), QSize(96, 19));
    EXPECT_EQ(flags.format(), QImage::Format_Indexed8);
    // One sample lies in each nation's cell of 32 pixels: 0 in the first, 40 in the second and 95,
    // the last column, in the third. Entry 255 is white.
    for (int x : {0, 40, 95})
        EXPECT_EQ(flags.pixelIndex(x, 18), 255);
}

// The empty folder afterwards shows that neither the scenario nor its flags bitmap had been
// started when the error came.
TEST_F(ScenarioFileTest, AFlagThatCannotBeReadStopsTheSaveBeforeAnyFileIsWritten)
{
    Load(kEurope + u"/Europe.brkscen"_s);
    const QString file = dir.filePath(u"Europe.brkscen"_s);
    InFolder folder(dir.path()); // no flag pictures here
    EXPECT_THROW(SaveScenario(engine(), SaveSet(file)), EBraskError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(ScenarioFileTest, AReinforcementWithoutASavedNationIsRefusedBeforeWriting)
{
    Load(kEurope + u"/Europe.brkscen"_s);
    const QString file = dir.filePath(u"Kept.brkscen"_s);
    // An existing file is put in the way, so the test can tell whether a refused save touched it.
    WriteTextLines(file, {u"old"_s});
    TScenarioSaveSet set = SaveSet(file);
    set.LoadFlag = [](const QString &) { return QImage(32, 19, QImage::Format_RGB32); };
    set.Nations.removeFirst(); // Germany is not saved; the reinforcement names it
    EXPECT_THROW(SaveScenario(engine(), set), EBraskError);

    set = SaveSet(file);
    // The set built above still points to the nation removed here. Its list is replaced on the
    // next line, before anything reads that pointer.
    engine().RemoveNation(engine().Nations(0)); // now it has no nation at all
    set.Nations = {engine().Nations(0)};
    EXPECT_THROW(SaveScenario(engine(), set), EBraskError);
    EXPECT_EQ(ReadTextLines(file), QStringList{u"old"_s});
    EXPECT_FALSE(QFile::exists(dir.filePath(u"KeptFlags.bmp"_s)));
    // No temporary file is left by the refusal.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Kept.brkscen"_s});
}

// A save that fails must leave the earlier file whole and nothing else in the folder, neither a
// flags bitmap nor a temporary file.
TEST_F(ScenarioFileTest, AFailedWriteLeavesTheOldScenarioFile)
{
    Load(kEurope + u"/Europe.brkscen"_s);
    const QString file = dir.filePath(u"Kept.brkscen"_s);
    WriteTextLines(file, {u"old"_s});
    {
        // The limit object lives only inside this block, so the checks after it run without the
        // limit.
        FileSizeLimit limit(100);
        EXPECT_THROW(SaveScenario(engine(), SaveSet(file)), EBraskError);
    }
    EXPECT_EQ(ReadTextLines(file), QStringList{u"old"_s});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Kept.brkscen"_s});
}

} // namespace
