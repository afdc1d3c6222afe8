// brask-scen as people and scripts run it: exit codes, messages and JSON.
#include "TallColumnsMap.h"
#include "model/text/AnsiText.h"
#include "tools/generator/Generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What one run of the tool left behind. Exit is the process's exit code, or -1 after a crash, a
// value that no test here expects.
struct ToolRun
{
    int Exit;
    QString Out;
    QString Err;
};

// Runs the tool as a session without a runtime folder or a display does, where Qt's start
// would complain on standard error.
ToolRun BraskScen(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The other variables stay, so the tool still finds what it needs from the system.
    for (const char *name : {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BRASK_SCEN), arguments);
    process.waitForFinished(120000);
    // An exit code means something only after a normal exit. Both streams are read as UTF-8.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Gives each test a fresh folder with the sample scenario, its map set Aurelia.mapset and their
// pictures. Tests may thus overwrite or damage these files; the folder goes away with the fixture.
class BraskScenTool : public ::testing::Test
{
protected:
    void SetUp() override { scenario = WriteSample(dir.path()); }

    // A copy of the sample whose text has `from` replaced by `to`.
    QString Variant(const QString &name, const QString &from, const QString &to)
    {
        // Each occurrence in each line is replaced, so `from` must be long enough to hit just the
        // place meant. Lines are neither added nor removed, which is why the tests can expect
        // fixed line numbers. The copy lies beside the sample, where its map set and pictures are
        // found, and replaces an earlier variant of the same name.
        QStringList lines = ReadTextLines(scenario);
        for (QString &line : lines)
            line.replace(from, to);
        const QString file = dir.filePath(name);
        WriteTextLines(file, lines);
        return file;
    }

    QTemporaryDir dir;
    QString scenario;
};

} // namespace

// Fixes the tool's contract with scripts: exit 0 for a finished command, 2 for a wrong command
// line, results on standard output and messages on standard error.
TEST_F(BraskScenTool, CommandLineConventions)
{
    const QString png = dir.filePath(QStringLiteral("conventions.png"));
    const QString usage = QStringLiteral("Usage: brask-scen COMMAND");
    const QString tryHelp = QStringLiteral("Try 'brask-scen --help'.");
    struct Case
    {
        QStringList arguments;
        int exit;
        QString out; // expected at the start of standard output ("" for none at all)
        QString err; // expected within standard error ("" for none at all)
    };
    // Usage goes to standard output with exit 0 when asked for, but to standard error with exit 2
    // when arguments are missing. Options may stand before or after the files, and a value may
    // follow its option or be joined with "=", as both forms of --out show.
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, usage, {}},
        {{QStringLiteral("-h")}, 0, usage, {}},
        {{QStringLiteral("check"), QStringLiteral("--help")}, 0, usage, {}},
        {{QStringLiteral("--version")}, 0, QStringLiteral("brask-scen " BRASK_VERSION "\n"), {}},
        {{QStringLiteral("--frobnicate")}, 2, {}, QStringLiteral("brask-scen: Unknown option 'frobnicate'.\n") + tryHelp},
        {{QStringLiteral("check"), QStringLiteral("-x"), scenario}, 2, {}, QStringLiteral("Unknown option 'x'.")},
        {{QStringLiteral("dump"), QStringLiteral("--json"), scenario}, 2, {}, QStringLiteral("Option '--json' does not apply to dump.")},
        {{QStringLiteral("preview"), scenario, QStringLiteral("--out"), png, QStringLiteral("--view"), QStringLiteral("0,0,9,9")},
         2, {}, QStringLiteral("Option '--view' does not apply to preview.")},
        {{QStringLiteral("render"), scenario}, 2, {}, QStringLiteral("render needs --out OUT.png.")},
        {{QStringLiteral("render"), scenario, QStringLiteral("--out"), png, QStringLiteral("--view=")}, 2, {},
         QStringLiteral("--view needs X,Y,W,H")},
        {{QStringLiteral("frobnicate"), scenario}, 2, {}, QStringLiteral("Unknown command 'frobnicate'.")},
        {{}, 2, {}, usage},
        {{QStringLiteral("save"), scenario}, 2, {}, usage},
        {{QStringLiteral("check"), QStringLiteral("--force"), scenario}, 2, {}, QStringLiteral("Option '--force' does not apply to check.")},
        // Every command prints its output and its messages, and nothing else.
        {{QStringLiteral("check"), scenario}, 0, {}, {}},
        {{QStringLiteral("check"), scenario, QStringLiteral("--json")}, 0, QStringLiteral("[\n]\n"), {}},
        {{QStringLiteral("dump"), scenario}, 0, QStringLiteral("{\n"), {}},
        {{QStringLiteral("path"), dir.filePath(QStringLiteral("Aurelia.mapset")), QStringLiteral("Raath"), QStringLiteral("Raath")},
         0, QStringLiteral("{\"Cost\":0,\"Path\":[\"Raath\"]}\n"), {}},
        {{QStringLiteral("render"), QStringLiteral("--out"), png, scenario}, 0, {}, {}},
        {{QStringLiteral("preview"), scenario, QStringLiteral("--out=") + png}, 0, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = BraskScen(c.arguments);
        EXPECT_EQ(run.Exit, c.exit) << run.Err.toStdString();
        // An empty expectation is the strict one: a stray line from Qt or the tool fails the case.
        // Otherwise the text has to stand at the very start of the output.
        if (c.out.isEmpty())
            EXPECT_EQ(run.Out, QString());
        else
            EXPECT_TRUE(run.Out.startsWith(c.out)) << run.Out.toStdString();
        // Messages are searched for anywhere in standard error, since a prefix such as
        // "brask-scen: " stands before them.
        if (c.err.isEmpty())
            EXPECT_EQ(run.Err, QString());
        else
            EXPECT_TRUE(run.Err.contains(c.err)) << run.Err.toStdString();
    }
    // The help names every command and option.
    const QString help = BraskScen({QStringLiteral("--help")}).Out;
    for (const char *word : {"check", "dump", "save", "path", "render", "preview", "--json", "--force", "--out", "--view", "--version", "-h, --help"})
        EXPECT_TRUE(help.contains(QLatin1String(word))) << word;
}

// Separates the two failing exit codes: 1 when the scenario was read and has problems, 2 when it
// could not be read at all.
TEST_F(BraskScenTool, CheckReportsProblemsWithFileAndLine)
{
    EXPECT_EQ(BraskScen({QStringLiteral("check"), scenario}).Exit, 0);

    // A record for a zone the map set lacks does not stop the load; it is reported with the
    // scenario's name and line, so exit 1.
    const ToolRun unknownZone = BraskScen({QStringLiteral("check"), Variant(QStringLiteral("a.brkscen"), QStringLiteral("Zone=Raath;"), QStringLiteral("Zone=Nowhere;"))});
    EXPECT_EQ(unknownZone.Exit, 1);
    EXPECT_TRUE(unknownZone.Err.contains(QRegularExpression(QStringLiteral("a\\.brkscen:\\d+: Zone Nowhere not found")))) << unknownZone.Err.toStdString();

    // The flag exists, but a name that leads out of the scenario's folder is reported all the
    // same.
    const ToolRun missingFlag = BraskScen({QStringLiteral("check"), Variant(QStringLiteral("b.brkscen"), QStringLiteral("flag2.bmp"), QStringLiteral("../flag2.bmp"))});
    EXPECT_EQ(missingFlag.Exit, 1);
    EXPECT_TRUE(missingFlag.Err.contains(QStringLiteral("not a bare file name: ../flag2.bmp"))) << missingFlag.Err.toStdString();

    // Without a number of nations the load cannot go on, hence exit 2 with the line and field
    // where it stopped.
    const ToolRun badCount = BraskScen({QStringLiteral("check"), Variant(QStringLiteral("c.brkscen"), QStringLiteral("NationCount=5"), QStringLiteral("NationCount=five"))});
    EXPECT_EQ(badCount.Exit, 2);
    EXPECT_TRUE(badCount.Err.contains(QStringLiteral("c.brkscen:7: field NationCount"))) << badCount.Err.toStdString();

    const ToolRun missing = BraskScen({QStringLiteral("check"), dir.filePath(QStringLiteral("none.brkscen"))});
    EXPECT_EQ(missing.Exit, 2);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("File does not exist: none.brkscen"))) << missing.Err.toStdString();

    EXPECT_EQ(BraskScen({QStringLiteral("frobnicate")}).Exit, 2);
}

// These scenarios load, so nothing but the check tells their author that a name, an order or a
// date is wrong.
TEST_F(BraskScenTool, CheckReportsWhatLoadsButShouldBeFixed)
{
    const struct { QString from; QString to; QString expected; } cases[] = {
        {QStringLiteral(",7,3,Zanenn,"), QStringLiteral(",7,3,Atlantis,"),
         QStringLiteral("v.brkscen:73: Reinforcement zone: \"Atlantis\" names no zone")},
        {QStringLiteral("MapSet=Aurelia.mapset"), QStringLiteral("MapSet=./Aurelia.mapset"),
         QStringLiteral("v.brkscen:4: MapSet: \"./Aurelia.mapset\" is not a bare file name")},
        {QStringLiteral("Alliance=Southern League"), QStringLiteral("Nation=Early,,0,,0,,,0,0,100,0,,0,0,,"),
         QStringLiteral("v.brkscen:6: Nation: Nation lines stand before the NationCount line")},
        {QStringLiteral("Description="), QStringLiteral("\u00EF\u00BB\u00BFDescription="),
         QStringLiteral("v.brkscen:1: the file starts with a UTF-8 byte-order mark")},
        {QStringLiteral("~event3.bmp~Northern Pact~"), QStringLiteral("~event3.bmp~Nowhere Pact~"),
         QStringLiteral("v.brkscen:63: RandomEvent affects target: \"Nowhere Pact\" names no alliance")},
        {QStringLiteral("Ostmark~1~2~Lunesse~24~"), QStringLiteral("Ostmark~1~2~Lunnese~24~"),
         QStringLiteral("v.brkscen:67: VictoryCondition target: \"Lunnese\" names no nation")},
        {QStringLiteral("Date=09/01/1939"), QStringLiteral("Date=13/1/1940"),
         QStringLiteral("v.brkscen:2: Date \"13/1/1940\" is not a valid date")},
        {QStringLiteral("Pelagia,Northern Pact,0,"), QStringLiteral("Pelagia,Northern Pact,1,"),
         QStringLiteral("v.brkscen:12: Nation Pelagia, Major Power: major powers must stand before every other nation")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        // All cases write the same v.brkscen, each starting again from the untouched sample.
        const ToolRun run = BraskScen({QStringLiteral("check"), Variant(QStringLiteral("v.brkscen"), c.from, c.to)});
        EXPECT_EQ(run.Exit, 1);
        EXPECT_TRUE(run.Err.contains(c.expected)) << run.Err.toStdString();
    }

    // Two zones of one name in the map set: the records of the second go to the first.
    const QString mapSet = dir.filePath(QStringLiteral("Aurelia.mapset"));
    // This changes the sample's own map set, which every variant above also loads, so it has to
    // come last.
    QStringList mapLines = ReadTextLines(mapSet);
    for (QString &line : mapLines)
        line.replace(QStringLiteral(";Moraska;"), QStringLiteral(";Raath;"));
    WriteTextLines(mapSet, mapLines);
    const ToolRun twice = BraskScen({QStringLiteral("check"), scenario});
    EXPECT_EQ(twice.Exit, 1);
    EXPECT_TRUE(twice.Err.contains(QStringLiteral("Aurelia.mapset:26: Zone: zone name Raath is used on line 19 already"))) << twice.Err.toStdString();
}

// The JSON form carries the same findings as the text form, split into fields, and the exit codes
// do not change with it.
TEST_F(BraskScenTool, CheckJsonListsTheProblemsForScripts)
{
    const ToolRun clean = BraskScen({QStringLiteral("check"), QStringLiteral("--json"), scenario});
    EXPECT_EQ(clean.Exit, 0);
    // A scenario without problems still prints an array, an empty one, so a script can parse the
    // output in either case.
    EXPECT_EQ(QJsonDocument::fromJson(clean.Out.toUtf8()).array(), QJsonArray());

    const ToolRun run = BraskScen({QStringLiteral("check"), Variant(QStringLiteral("j.brkscen"), QStringLiteral(",7,3,Zanenn,"), QStringLiteral(",7,3,Atlantis,")),
                                   QStringLiteral("--json")});
    EXPECT_EQ(run.Exit, 1);
    const QJsonArray problems = QJsonDocument::fromJson(run.Out.toUtf8()).array();
    ASSERT_EQ(problems.size(), 1) << run.Out.toStdString();
    // The whole object is compared, so a further or missing key fails too. In text the same
    // problem reads "j.brkscen:73: Reinforcement zone: ...", with the severity as the addition
    // here.
    EXPECT_EQ(problems[0].toObject(), (QJsonObject{{QStringLiteral("file"), QStringLiteral("j.brkscen")},
                                                   {QStringLiteral("line"), 73},
                                                   {QStringLiteral("field"), QStringLiteral("Reinforcement zone")},
                                                   {QStringLiteral("message"), QStringLiteral("\"Atlantis\" names no zone")},
                                                   {QStringLiteral("severity"), QStringLiteral("warning")}}));

    // A load that fails keeps exit 2, and its reason arrives as an array element with the line,
    // not as plain text.
    const ToolRun failed = BraskScen({QStringLiteral("check"), QStringLiteral("--json"),
                                      Variant(QStringLiteral("k.brkscen"), QStringLiteral("NationCount=5"), QStringLiteral("NationCount=five"))});
    EXPECT_EQ(failed.Exit, 2);
    EXPECT_EQ(QJsonDocument::fromJson(failed.Out.toUtf8()).array()[0].toObject()[QStringLiteral("line")].toInt(), 7);
}

TEST_F(BraskScenTool, DumpAndSaveKeepTheScenario)
{
    const ToolRun dump = BraskScen({QStringLiteral("dump"), scenario});
    ASSERT_EQ(dump.Exit, 0) << dump.Err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(dump.Out.toUtf8()).object();
    // The file says 09/01/1939, month first; the dump gives the date in ISO order.
    EXPECT_EQ(json[QStringLiteral("StartDate")].toString(), QStringLiteral("1939-09-01"));
    EXPECT_EQ(json[QStringLiteral("Nations")].toArray().size(), 5);
    EXPECT_EQ(json[QStringLiteral("Zones")].toArray().size(), 48);
    EXPECT_EQ(json[QStringLiteral("MapSet")].toString(), QStringLiteral("Aurelia.mapset"));

    const QString out = dir.filePath(QStringLiteral("out/Copy.brkscen"));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    const ToolRun save = BraskScen({QStringLiteral("save"), scenario, out});
    ASSERT_EQ(save.Exit, 0) << save.Err.toStdString();
    // The flags picture is written beside the saved scenario and takes its name from it:
    // Copy.brkscen gives CopyFlags.bmp.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out/CopyFlags.bmp"))));
    QImage flags(dir.filePath(QStringLiteral("out/CopyFlags.bmp")));
    // One strip with the flags of the five nations side by side, 32 pixels each, 160 x 19 in all.
    EXPECT_EQ(flags.size(), QSize(5 * 32, 19));
    EXPECT_EQ(flags.format(), QImage::Format_Indexed8);
}

// A map set is saved byte for byte, unlike a scenario, which is written together with a new flags
// picture. The dump shows what the reader made of the same bytes.
TEST_F(BraskScenTool, MapSetsAreDumpedAndSavedAsTheirBytes)
{
    const QString mapSet = dir.filePath(QStringLiteral("Aurelia.mapset"));
    // Reads a whole file; one that cannot be opened counts as empty and so differs from any file
    // with content.
    const auto bytes = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString copy = dir.filePath(QStringLiteral("Copy.mapset"));
    for (int run = 0; run < 2; ++run) { // the second save replaces the first and keeps it
        const ToolRun save = BraskScen({QStringLiteral("save"), mapSet, copy});
        ASSERT_EQ(save.Exit, 0) << save.Err.toStdString();
        // The confirmation goes to standard error, and standard output stays free for results.
        EXPECT_EQ(save.Err, QStringLiteral("Map set Copy.mapset saved\n"));
        EXPECT_EQ(bytes(copy), bytes(mapSet));
    }
    // The backup holds the first save, which had the same bytes as the map set.
    EXPECT_EQ(bytes(copy + QStringLiteral(".bak")), bytes(mapSet));

    // Told apart by content when the extension is neither a map set's nor a scenario's.
    const QByteArray odd = "Zone=0,0,4,0,4,4;A;0;1#\nnote\nZone=4,0,8,0,8,4;B;1;\rLink=0,1";
    const QString oddFile = dir.filePath(QStringLiteral("odd.txt"));
    {
        // The block closes the file before the tool reads it.
        QFile f(oddFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(odd);
    }
    const QString oddCopy = dir.filePath(QStringLiteral("odd-copy.txt"));
    ASSERT_EQ(BraskScen({QStringLiteral("save"), oddFile, oddCopy}).Exit, 0);
    EXPECT_EQ(bytes(oddCopy), odd);
    const ToolRun dump = BraskScen({QStringLiteral("dump"), oddFile});
    ASSERT_EQ(dump.Exit, 0) << dump.Err.toStdString();
    EXPECT_EQ(dump.Err, QString());
    const QJsonObject json = QJsonDocument::fromJson(dump.Out.toUtf8()).object();
    const QJsonArray zones = json[QStringLiteral("Zones")].toArray();
    ASSERT_EQ(zones.size(), 2);
    const QJsonObject b = zones[1].toObject();
    EXPECT_EQ(b[QStringLiteral("Name")].toString(), QStringLiteral("B"));
    EXPECT_TRUE(b[QStringLiteral("Sea")].toBool());
    EXPECT_EQ(b[QStringLiteral("Line")].toInt(), 3);
    // The numbers of a zone are x,y pairs, so 4,0,8,0,8,4 has (8, 0) as its second point.
    EXPECT_EQ(b[QStringLiteral("Points")].toArray()[1].toArray(), (QJsonArray{8, 0}));
    // Neighbours and links name zones by their position counted from 0; the 1 in A's list "1#" is
    // B.
    EXPECT_EQ(zones[0].toObject()[QStringLiteral("Neighbors")].toArray(), QJsonArray{1});
    EXPECT_EQ(json[QStringLiteral("Links")].toArray()[0].toObject()[QStringLiteral("Zones")].toArray(), (QJsonArray{0, 1}));
    EXPECT_EQ(json[QStringLiteral("Notes")].toArray()[0].toObject()[QStringLiteral("Text")].toString(), QStringLiteral("note"));
    EXPECT_EQ(json[QStringLiteral("Bitmaps")].toArray().size(), 0);

    // A map set the reader refuses is named with its line, and nothing is written.
    const QString bad = dir.filePath(QStringLiteral("Bad.mapset"));
    // The map set has one zone, number 0, so a link to zone 9 leads nowhere.
    WriteTextLines(bad, {QStringLiteral("Zone=0,0,4,0,4,4;A;0;"), QStringLiteral("Link=0,9")});
    const QString badCopy = dir.filePath(QStringLiteral("BadCopy.mapset"));
    for (const QStringList &arguments : {QStringList{QStringLiteral("save"), bad, badCopy}, QStringList{QStringLiteral("dump"), bad}}) {
        const ToolRun run = BraskScen(arguments);
        EXPECT_EQ(run.Exit, 2);
        // Here the message gives the map set's full path as it was passed, followed by the line
        // and field.
        EXPECT_TRUE(run.Err.contains(bad + QStringLiteral(":2: field Link: "))) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QString());
    }
    EXPECT_FALSE(QFile::exists(badCopy));
    EXPECT_TRUE(BraskScen({QStringLiteral("--help")}).Out.contains(QStringLiteral("save IN.mapset OUT.mapset")));
}

// A path lists every zone from start to end by name, both ends included.
TEST_F(BraskScenTool, PathPrintsZonesAndCost)
{
    const QString mapSet = dir.filePath(QStringLiteral("Aurelia.mapset"));
    // Start and end are the same zone: the path holds it once and costs nothing.
    const ToolRun path = BraskScen({QStringLiteral("path"), mapSet, QStringLiteral("Raath"), QStringLiteral("Raath")});
    ASSERT_EQ(path.Exit, 0) << path.Err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(path.Out.toUtf8()).object();
    EXPECT_EQ(json[QStringLiteral("Path")].toArray(), QJsonArray{QStringLiteral("Raath")});
    EXPECT_EQ(json[QStringLiteral("Cost")].toInt(), 0);

    const ToolRun far = BraskScen({QStringLiteral("path"), mapSet, QStringLiteral("Raath"), QStringLiteral("Bridor")});
    const QJsonObject farJson = QJsonDocument::fromJson(far.Out.toUtf8()).object();
    EXPECT_EQ(farJson[QStringLiteral("Path")].toArray().first().toString(), QStringLiteral("Raath"));
    EXPECT_EQ(farJson[QStringLiteral("Path")].toArray().last().toString(), QStringLiteral("Bridor"));
    EXPECT_EQ(farJson[QStringLiteral("Cost")].toInt(), 10); // neighbours on land

    // An unknown zone name is a wrong argument, so exit 2 as for other unusable input.
    const ToolRun unknown = BraskScen({QStringLiteral("path"), mapSet, QStringLiteral("Raath"), QStringLiteral("Atlantis")});
    EXPECT_EQ(unknown.Exit, 2);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("Zone Atlantis not found")));
}

TEST_F(BraskScenTool, RenderAndPreviewWritePictures)
{
    const QString png = dir.filePath(QStringLiteral("map.png"));
    // The view is X,Y,W,H in map pixels, and the picture has the size of its last two numbers.
    const ToolRun render = BraskScen({QStringLiteral("render"), scenario, QStringLiteral("--out"), png,
                                  QStringLiteral("--view"), QStringLiteral("100,50,400,300")});
    ASSERT_EQ(render.Exit, 0) << render.Err.toStdString();
    EXPECT_EQ(QImage(png).size(), QSize(400, 300));

    const QString preview = dir.filePath(QStringLiteral("preview.png"));
    // A preview is made from a map set alone, while render above was given the scenario.
    ASSERT_EQ(BraskScen({QStringLiteral("preview"), dir.filePath(QStringLiteral("Aurelia.mapset")),
                         QStringLiteral("--out"), preview}).Exit, 0);
    EXPECT_EQ(QImage(preview).size(), QSize(172, 132));

    // Three numbers are no view; the command is refused, not completed with a default.
    EXPECT_EQ(BraskScen({QStringLiteral("render"), scenario, QStringLiteral("--out"), png,
                         QStringLiteral("--view"), QStringLiteral("1,2,3")}).Exit, 2);
}

TEST_F(BraskScenTool, ZonesAsTallAsTheLargestMapDrawAPartAndRefuseAPictureNoPngHolds)
{
    // 3,000 columns from the top of the largest map to its bottom, where the only element lies.
    const QString map = TallColumnsMap(dir, 3000, (1 << 24) - 16);
    const QString png = dir.filePath(QStringLiteral("tall.png"));
    // Rows 16,777,116 up to the map's end: picture row 84 is the element's first and row 99 the
    // map's last.
    const ToolRun bottom = BraskScen({QStringLiteral("render"), map, QStringLiteral("--out"), png,
                                      QStringLiteral("--view"), QStringLiteral("0,16777116,16,100")});
    ASSERT_EQ(bottom.Exit, 0) << bottom.Err.toStdString();
    const QImage picture(png);
    ASSERT_EQ(picture.size(), QSize(16, 100));
    // The element fills the last 16 rows; column 0's outline runs down x = 2 over the bare
    // rows and over the element, to 2 rows above the map's bottom.
    EXPECT_EQ(picture.pixel(5, 99), qRgb(200, 100, 50));
    // The outline has already ended at this row, so the element's colour shows at x = 2 as well.
    EXPECT_EQ(picture.pixel(2, 99), qRgb(200, 100, 50));
    // Row 50 lies above the element: the outline stands out from the bare ground beside it.
    EXPECT_NE(picture.pixel(2, 50), picture.pixel(5, 50));
    // Row 90 lies within the element, and the outline has the same colour there as over bare
    // ground, so it is drawn on top.
    EXPECT_EQ(picture.pixel(2, 90), picture.pixel(2, 50));
    EXPECT_NE(picture.pixel(2, 90), qRgb(200, 100, 50));
    // Clears the picture just made, so that the check for no file below speaks of the refused run
    // alone.
    ASSERT_TRUE(QFile::remove(png));

    // The whole map is 16,777,216 rows tall: refused before anything is drawn, and no file.
    const ToolRun whole = BraskScen({QStringLiteral("render"), map, QStringLiteral("--out"), png});
    EXPECT_EQ(whole.Exit, 2);
    EXPECT_TRUE(whole.Err.contains(QStringLiteral("the picture of 16 x 16777216 pixels has more rows than a PNG file holds")))
        << whole.Err.toStdString();
    // The message also names the option that gets round the limit.
    EXPECT_TRUE(whole.Err.contains(QStringLiteral("--view"))) << whole.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(png));

    // A picture that cannot be written names the file and the reason, and leaves no file.
    const QString folder = dir.filePath(QStringLiteral("taken.png"));
    // A folder of the output's name cannot be opened for writing by any user, so the failure does
    // not depend on permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.png")));
    // A small view keeps the size limits out of it; what fails is the writing.
    const ToolRun taken = BraskScen({QStringLiteral("render"), map, QStringLiteral("--out"), folder,
                                     QStringLiteral("--view"), QStringLiteral("0,0,16,16")});
    EXPECT_EQ(taken.Exit, 2);
    EXPECT_TRUE(taken.Err.contains(QStringLiteral("Cannot write file \"%1\": ").arg(folder))) << taken.Err.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// Sizes are worked out wide enough to be refused by their true value. In 32 bits the first would
// wrap from 9,931,714,464 pixels to 1,341,779,872, which looks possible, and the second from
// 2,400,000,000 to a negative number.
TEST_F(BraskScenTool, FramesTooLargeToMakeAreRefusedWithAMessage)
{
    // A map whose one element lies far out (about 10^10 pixels in all), and a view of 2.4e9
    // pixels on the sample: sizes that wrap in 32 bits.
    QImage tile(8, 8, QImage::Format_Indexed8);
    tile.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
    tile.fill(0);
    tile.save(dir.filePath(QStringLiteral("bg.bmp")), "BMP");
    const QString far = dir.filePath(QStringLiteral("far.mapset"));
    // The zone is tiny; the element alone stretches the map to 99600 + 8 by 99700 + 8 pixels.
    WriteTextLines(far, {QStringLiteral("Bitmap=bg.bmp"), QStringLiteral("Element=bg.bmp:99600,99700"),
                         QStringLiteral("Zone=0,0,10,0,10,10,0,10;Dot;0;")});
    const QString png = dir.filePath(QStringLiteral("big.png"));
    struct Case
    {
        QStringList arguments;
        const char *size;
    };
    const Case cases[] = {
        {{QStringLiteral("render"), far, QStringLiteral("--out"), png}, "99608 x 99708"},
        {{QStringLiteral("render"), scenario, QStringLiteral("--out"), png, QStringLiteral("--view"),
          QStringLiteral("0,0,60000,40000")},
         "60000 x 40000"},
    };
    for (const Case &c : cases) {
        const ToolRun run = BraskScen(c.arguments);
        EXPECT_EQ(run.Exit, 2) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Cannot make a frame buffer of %1 pixels (").arg(QLatin1String(c.size))))
            << run.Err.toStdString();
    }
    // Neither run left a picture behind.
    EXPECT_FALSE(QFileInfo::exists(png));
}

// A scenario whose map set is named with a folder loads, but its save would name the map set
// without the folder: save refuses, says why and that nothing was written, and changes no file.
TEST_F(BraskScenTool, SaveRefusesAMapSetNamedWithAFolder)
{
    // The folder gets the map set and its bitmaps, so that the scenario really loads through
    // "maps/" and only the save has a reason to refuse.
    QDir(dir.path()).mkpath(QStringLiteral("maps"));
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("Aurelia*.bmp"), QStringLiteral("*.mapset")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(dir.filePath(name), dir.filePath(QStringLiteral("maps/") + name)));
    const QString file = Variant(QStringLiteral("Foldered.brkscen"), QStringLiteral("MapSet=Aurelia.mapset"),
                                 QStringLiteral("MapSet=maps/Aurelia.mapset"));
    // The content is taken before any run, as both saves below name the same file for input and
    // output.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const ToolRun dump = BraskScen({QStringLiteral("dump"), file});
    ASSERT_EQ(dump.Exit, 0) << dump.Err.toStdString();
    ASSERT_EQ(QJsonDocument::fromJson(dump.Out.toUtf8()).object()[QStringLiteral("Zones")].toArray().size(), 48);

    // The check of the load refuses it first; forced past that, the save itself refuses.
    const ToolRun checked = BraskScen({QStringLiteral("save"), file, file});
    EXPECT_EQ(checked.Exit, 1);
    EXPECT_TRUE(checked.Err.contains(QStringLiteral("\"maps/Aurelia.mapset\" is not a bare file name; a save refuses it")))
        << checked.Err.toStdString();
    // --force passes over the load's findings but not over what the save itself cannot write,
    // which gives exit 2.
    const ToolRun save = BraskScen({QStringLiteral("save"), QStringLiteral("--force"), file, file});
    EXPECT_EQ(save.Exit, 2);
    EXPECT_TRUE(save.Err.contains(QStringLiteral("\"maps/Aurelia.mapset\" holds a folder"))) << save.Err.toStdString();
    EXPECT_TRUE(save.Err.trimmed().endsWith(QStringLiteral("Nothing was written."))) << save.Err.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // A backup or a flags picture would show that the save had begun before it refused.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".bak")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("FolderedFlags.bmp"))));
}

// These faults lie in the map set, yet the scenario's check finds them and reports them under the
// map set's name and line.
TEST_F(BraskScenTool, CheckReportsWhatTheMapsLoadWouldRefuseAsAnError)
{
    // Every kind of refusal is in the map set's own test; here the tool reports it with file and line.
    const QString mapSet = dir.filePath(QStringLiteral("Aurelia.mapset"));
    const QStringList good = ReadTextLines(mapSet);
    // An element placed too far out, a bitmap that does not exist, and a byte-order mark in front
    // of the first keyword, which then belongs to the field's name in the message.
    const struct { QString from; QString to; QString expected; } cases[] = {
        {QStringLiteral("Element=AureliaA2.bmp:400,0"), QStringLiteral("Element=AureliaA2.bmp:16777000,0"),
         QStringLiteral("Aurelia.mapset:4: Element: Element AureliaA2.bmp at 16777000,0 lies beyond the largest map")},
        {QStringLiteral("Bitmap=AureliaB1.bmp"), QStringLiteral("Bitmap=Missing.bmp"),
         QStringLiteral("Aurelia.mapset:5: Bitmap: File does not exist: Missing.bmp")},
        {QStringLiteral("Bitmap=AureliaA1.bmp"), QStringLiteral("\u00EF\u00BB\u00BFBitmap=AureliaA1.bmp"),
         QStringLiteral("Aurelia.mapset:1: \u00EF\u00BB\u00BFBitmap: the file starts with a UTF-8 byte-order mark")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        // Every case starts from the good lines again, so the faults do not add up.
        QStringList lines = good;
        lines.replaceInStrings(c.from, c.to);
        WriteTextLines(mapSet, lines);
        const ToolRun run = BraskScen({QStringLiteral("check"), scenario});
        // Exit 1 although the map would not load: the check has read the scenario and reports the
        // fault as a finding.
        EXPECT_EQ(run.Exit, 1);
        EXPECT_TRUE(run.Err.contains(c.expected)) << run.Err.toStdString();
    }
    // A bitmap that is no 8-bit picture, for scripts.
    WriteTextLines(mapSet, good);
    QImage(40, 30, QImage::Format_RGB888).save(dir.filePath(QStringLiteral("AureliaB2.bmp")), "BMP");
    const ToolRun run = BraskScen({QStringLiteral("check"), QStringLiteral("--json"), scenario});
    EXPECT_EQ(run.Exit, 1);
    const QJsonArray problems = QJsonDocument::fromJson(run.Out.toUtf8()).array();
    ASSERT_EQ(problems.size(), 1) << run.Out.toStdString();
    const QJsonObject problem = problems[0].toObject();
    EXPECT_EQ(problem[QStringLiteral("file")].toString(), QStringLiteral("Aurelia.mapset"));
    EXPECT_EQ(problem[QStringLiteral("line")].toInt(), 7);
    EXPECT_EQ(problem[QStringLiteral("field")].toString(), QStringLiteral("Bitmap"));
    EXPECT_TRUE(problem[QStringLiteral("message")].toString().contains(QStringLiteral("Only 256 color bitmaps are supported")));
    // The severity tells this apart from the warnings of other tests; the exit code 1 is the same
    // for both.
    EXPECT_EQ(problem[QStringLiteral("severity")].toString(), QStringLiteral("error"));
}

// A script that asks for JSON gets an array even when there is nothing to check, with the failure
// as its one element and nothing on standard error.
TEST_F(BraskScenTool, CheckJsonIsAnArrayAlsoWhenTheLoadFails)
{
    // A folder that bears a scenario's name is reported like a missing file.
    QDir(dir.path()).mkdir(QStringLiteral("Folder.brkscen"));
    const QString unreadable = Variant(QStringLiteral("Locked.brkscen"), QString(), QString());
    // Without the read permission the file exists but cannot be opened.
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    // Tried out here, because the superuser reads the file in spite of its permissions; the case
    // is then left out by its empty file name.
    const bool canLock = !QFile(unreadable).open(QIODevice::ReadOnly); // not so for the superuser
    const struct { QString file; QString message; } cases[] = {
        {dir.filePath(QStringLiteral("Missing.brkscen")), QStringLiteral("File does not exist: Missing.brkscen")},
        {dir.filePath(QStringLiteral("Folder.brkscen")), QStringLiteral("File does not exist: Folder.brkscen")},
        {Variant(QStringLiteral("NoMap.brkscen"), QStringLiteral("MapSet=Aurelia.mapset"), QStringLiteral("MapSet=Gone.mapset")),
         QStringLiteral("File does not exist: Gone.mapset")},
        {canLock ? unreadable : QString(), QStringLiteral("Locked.brkscen")},
    };
    for (const auto &c : cases) {
        if (c.file.isEmpty())
            continue;
        SCOPED_TRACE(c.file.toStdString());
        const ToolRun run = BraskScen({QStringLiteral("check"), QStringLiteral("--json"), c.file});
        EXPECT_EQ(run.Exit, 2);
        const QJsonDocument json = QJsonDocument::fromJson(run.Out.toUtf8());
        ASSERT_TRUE(json.isArray()) << run.Out.toStdString();
        ASSERT_EQ(json.array().size(), 1);
        const QJsonObject problem = json.array()[0].toObject();
        // The problem is filed under the scenario that was checked, even where the message names
        // another file: NoMap.brkscen is the file, Gone.mapset the one not found.
        EXPECT_EQ(problem[QStringLiteral("file")].toString(), QFileInfo(c.file).fileName());
        EXPECT_TRUE(problem[QStringLiteral("message")].toString().contains(c.message)) << run.Out.toStdString();
        EXPECT_EQ(problem[QStringLiteral("severity")].toString(), QStringLiteral("error"));
        EXPECT_EQ(run.Err, QString());
    }
}

TEST_F(BraskScenTool, AZoneRecordsProblemIsReportedAtTheRecordsOwnLine)
{
    // The map set names a second zone Raath, which a save refuses; the record of that name
    // stands last in the file, not in map order.
    const QString mapSet = dir.filePath(QStringLiteral("Aurelia.mapset"));
    QStringList mapLines = ReadTextLines(mapSet);
    mapLines.replaceInStrings(QStringLiteral(";Moraska;"), QStringLiteral(";Raath;"));
    WriteTextLines(mapSet, mapLines);
    QStringList lines = ReadTextLines(scenario);
    // Finds the record by its start; the position counts from 0, and -1 would mean that there is
    // none.
    const qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral("^Zone=Raath;.*")));
    ASSERT_GT(at, 0);
    // Taking the record out and appending it keeps the number of lines, so its line number,
    // counted from 1, equals lines.size(). A check that went by map order would name another line.
    lines.append(lines.takeAt(at));
    WriteTextLines(scenario, lines);
    const ToolRun run = BraskScen({QStringLiteral("check"), scenario});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Aurelia1940.brkscen:%1: Zone Raath, Name: the map set has an earlier zone "
                                                "of this name").arg(lines.size())))
        << run.Err.toStdString();
}

// A save would write the scenario as the load understood it. Where that differs from the file, the
// tool lists the differences and stops with exit 1; --force lists them too, but then writes and
// ends with 0.
TEST_F(BraskScenTool, SaveShowsWhatTheLoadChangedAndWritesItOnlyWhenForced)
{
    const QString out = dir.filePath(QStringLiteral("Out.brkscen"));
    // A record without a zone, a date that cannot be read, a byte-order mark and a number above
    // 65535: values that cannot be saved back as they stand in the file.
    const struct { QString from; QString to; QString expected; } cases[] = {
        {QStringLiteral("Zone=Raath;"), QStringLiteral("Zone=Nowhere;"), QStringLiteral("s.brkscen:23: Zone Nowhere not found")},
        {QStringLiteral("Date=09/01/1939"), QStringLiteral("Date=13/1/1940"),
         QStringLiteral("s.brkscen:2: Date \"13/1/1940\" is not a valid date")},
        {QStringLiteral("Description="), QStringLiteral("\u00EF\u00BB\u00BFDescription="),
         QStringLiteral("s.brkscen:1: the file starts with a UTF-8 byte-order mark")},
        {QStringLiteral("ResearchGroups=25#"), QStringLiteral("ResearchGroups=70000#"),
         QStringLiteral("s.brkscen:74: ResearchGroups: 70000 (group 1) is outside 0..65535")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        // Removes what the forced save of the previous turn wrote; otherwise the checks for no
        // file would fail on its leftovers.
        QFile::remove(out);
        QFile::remove(dir.filePath(QStringLiteral("OutFlags.bmp")));
        const QString in = Variant(QStringLiteral("s.brkscen"), c.from, c.to);
        const ToolRun refused = BraskScen({QStringLiteral("save"), in, out});
        EXPECT_EQ(refused.Exit, 1);
        EXPECT_TRUE(refused.Err.contains(c.expected)) << refused.Err.toStdString();
        EXPECT_TRUE(refused.Err.contains(QStringLiteral("Nothing was written"))) << refused.Err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        // The flags picture is a second file of the save, and it must not appear either.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("OutFlags.bmp"))));

        const ToolRun forced = BraskScen({QStringLiteral("save"), QStringLiteral("--force"), in, out});
        EXPECT_EQ(forced.Exit, 0) << forced.Err.toStdString();
        EXPECT_TRUE(forced.Err.contains(c.expected)) << forced.Err.toStdString();
        // The same input now gives a file, so the problem shown was the one thing in the way.
        EXPECT_TRUE(QFile::exists(out));
    }
    // A file that is no scenario is not saved as an empty one.
    QFile::remove(out);
    const QString utf16 = dir.filePath(QStringLiteral("Wide.brkscen"));
    QFile wide(utf16);
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    // UTF-16 text: a two-byte mark and six characters of two bytes, 14 bytes in all. The length is
    // given because the zero bytes would end a C string, and the literal is split because D is a
    // hex digit and would be read as part of \xFE.
    wide.write(QByteArray("\xFF\xFE" "D\0e\0s\0c\0=\0x\0", 14));
    // Puts the bytes on disk before the tool opens the file.
    wide.close();
    // --force accepts changed values, not a file without any scenario in it, which would otherwise
    // replace the target with an empty one.
    const ToolRun refused = BraskScen({QStringLiteral("save"), QStringLiteral("--force"), utf16, out});
    EXPECT_EQ(refused.Exit, 2);
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("Wide.brkscen is not a scenario file"))) << refused.Err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    // What loads as written saves without a word but its own.
    const ToolRun clean = BraskScen({QStringLiteral("save"), scenario, out});
    EXPECT_EQ(clean.Exit, 0);
    // The whole of standard error is compared, so a single finding on the clean sample would fail
    // here. The message gives the path as it was passed.
    EXPECT_EQ(clean.Err, QStringLiteral("Scenario %1 saved\n").arg(out));
}

// Covers the map set's own rules, run directly and through a scenario: exit 0 when clean or with
// infos alone, 1 for warnings, 2 when the file cannot be read.
TEST_F(BraskScenTool, CheckOfAMapSetReportsItsProblemsWithTheExitCodesOfAScenarios)
{
    const QString mapSet = dir.filePath(QStringLiteral("Aurelia.mapset"));
    const ToolRun clean = BraskScen({QStringLiteral("check"), QStringLiteral("--json"), mapSet});
    EXPECT_EQ(clean.Exit, 0);
    EXPECT_EQ(QJsonDocument::fromJson(clean.Out.toUtf8()).array(), QJsonArray()) << clean.Out.toStdString();
    EXPECT_EQ(BraskScen({QStringLiteral("check"), mapSet}).Err, QString());

    // Raath lists Pelmark, which does not list it back and lies beyond Bridor.
    const QStringList good = ReadTextLines(mapSet);
    QStringList lines = good;
    lines.replaceInStrings(QStringLiteral(";Raath;0;2#18#"), QStringLiteral(";Raath;0;2#18#12#"));
    WriteTextLines(mapSet, lines);
    const ToolRun faulty = BraskScen({QStringLiteral("check"), QStringLiteral("--json"), mapSet});
    EXPECT_EQ(faulty.Exit, 1);
    const QJsonArray problems = QJsonDocument::fromJson(faulty.Out.toUtf8()).array();
    ASSERT_EQ(problems.size(), 2) << faulty.Out.toStdString();
    for (const QJsonValue &value : problems) {
        const QJsonObject problem = value.toObject();
        EXPECT_EQ(problem[QStringLiteral("file")].toString(), QStringLiteral("Aurelia.mapset"));
        EXPECT_EQ(problem[QStringLiteral("line")].toInt(), 19);
        EXPECT_EQ(problem[QStringLiteral("field")].toString(), QStringLiteral("neighbors"));
        EXPECT_EQ(problem[QStringLiteral("severity")].toString(), QStringLiteral("warning"));
        EXPECT_TRUE(problem[QStringLiteral("message")].toString().contains(QStringLiteral("Raath"))) << faulty.Out.toStdString();
        EXPECT_TRUE(problem[QStringLiteral("message")].toString().contains(QStringLiteral("Pelmark"))) << faulty.Out.toStdString();
    }
    // The scenario's check runs it on the scenario's map set, under the map set's name.
    const ToolRun viaScenario = BraskScen({QStringLiteral("check"), scenario});
    EXPECT_EQ(viaScenario.Exit, 1);
    EXPECT_TRUE(viaScenario.Err.contains(QStringLiteral("Aurelia.mapset:19: neighbors: zone Raath lists Pelmark as a neighbour, "
                                                        "but Pelmark does not list Raath")))
        << viaScenario.Err.toStdString();

    // Zones of one name are reported once, by the scenario's check, which says where records go.
    lines = good;
    lines.replaceInStrings(QStringLiteral(";Moraska;"), QStringLiteral(";Raath;"));
    WriteTextLines(mapSet, lines);
    // The scenario's check and the map set's check both look for double names, so a count of 1
    // shows that the finding is not printed twice.
    EXPECT_EQ(BraskScen({QStringLiteral("check"), scenario}).Err.count(QStringLiteral("is used on line 19 already")), 1);
    EXPECT_EQ(BraskScen({QStringLiteral("check"), mapSet}).Err.count(QStringLiteral("is used on line 19 already")), 1);

    // Info alone leaves a map set clean: two land zones and a sea zone crossed to by hand.
    const QString small = dir.filePath(QStringLiteral("Small.mapset"));
    // Left and Right share the edge at x = 20, while Far Sea begins at x = 100, 80 pixels from
    // Left. All lists are mutual, so no warning arises; the crossing to a sea zone apart from the
    // land is merely mentioned.
    WriteTextLines(small, {QStringLiteral("Zone=0,0,20,0,20,20,0,20;Left;0;1#2#"),
                           QStringLiteral("Zone=20,0,40,0,40,20,20,20;Right;0;0#"),
                           QStringLiteral("Zone=100,0,120,0,120,20,100,20;Far Sea;1;0#")});
    const ToolRun info = BraskScen({QStringLiteral("check"), QStringLiteral("--json"), small});
    EXPECT_EQ(info.Exit, 0);
    const QJsonArray infos = QJsonDocument::fromJson(info.Out.toUtf8()).array();
    // One info for the pair, not one from each side, reported at Left, which stands first.
    ASSERT_EQ(infos.size(), 1) << info.Out.toStdString();
    EXPECT_EQ(infos[0].toObject()[QStringLiteral("severity")].toString(), QStringLiteral("info"));
    EXPECT_EQ(infos[0].toObject()[QStringLiteral("line")].toInt(), 1);

    // A map set that cannot be read: exit 2, and for scripts an array of that one problem.
    const QString missing = dir.filePath(QStringLiteral("Missing.mapset"));
    EXPECT_EQ(BraskScen({QStringLiteral("check"), missing}).Exit, 2);
    // The array keeps its form when the map set is missing, as it does for a scenario that cannot
    // be loaded.
    const ToolRun unread = BraskScen({QStringLiteral("check"), QStringLiteral("--json"), missing});
    EXPECT_EQ(unread.Exit, 2);
    const QJsonArray failed = QJsonDocument::fromJson(unread.Out.toUtf8()).array();
    ASSERT_EQ(failed.size(), 1) << unread.Out.toStdString();
    EXPECT_EQ(failed[0].toObject()[QStringLiteral("file")].toString(), QStringLiteral("Missing.mapset"));
    EXPECT_EQ(failed[0].toObject()[QStringLiteral("severity")].toString(), QStringLiteral("error"));
}
