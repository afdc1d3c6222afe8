// brask-scen import-map as people run it: the map set it writes, and bad input that leaves
// every file as it was.
#include "map/MapSet.h"
#include "model/text/AnsiText.h"
#include "tools/generator/RegionPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The outcome of one run of the tool: how the process ended and what it wrote to standard error.
struct ToolRun
{
    // The tool's own exit code, or -1 when the process crashed, so a crash can never pass for the
    // 0 or 2 that the tests expect.
    int Exit;
    QString Err;
};

// Runs the built executable as a separate process and blocks for up to two minutes, so the files
// it leaves can be read as soon as this returns.
ToolRun ImportMap(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(BRASK_SCEN), QStringList{QStringLiteral("import-map")} + arguments);
    process.waitForFinished(120000);
    // QProcess gives a meaningful exit code only after a normal exit, hence the check of the
    // status first.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

class ImportMapTool : public ::testing::Test
{
protected:
    // Each test gets a new fixture and so a folder of its own; a failed ASSERT here keeps the test
    // body from running.
    void SetUp() override
    {
        // Two land zones side by side in a sea.
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 200));
        // The land covers rows 2 to 5: red in columns 2 to 5, green in columns 6 to 9. The two
        // share the edge at x = 6 and both border the sea, which makes the three links expected
        // below.
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 10; ++x)
                picture.setPixel(x, y, x < 6 ? qRgb(200, 0, 0) : qRgb(0, 200, 0));
        // PNG is lossless, so the colours reach the tool exactly as the names file spells them.
        ASSERT_TRUE(picture.save(Path("regions.png")));
        // Green (00C800) is left out on purpose: its zone has to get a generated name.
        WriteTextLines(Path("names.txt"), {QStringLiteral("0000C8;Channel;1"), QStringLiteral("C80000;Artois;0")});
    }
    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

// The map set and its background tiles, named after it and placed in its Bitmap and Element
// lines, which come first.
TEST_F(ImportMapTool, WritesTheMapSetAndItsTiles)
{
    // Tiles of 5 pixels over a 12 x 8 picture start at x = 0, 5, 10 and y = 0, 5, which gives the
    // 3 x 2 = 6 tiles.
    const ToolRun run = ImportMap({Path("regions.png"), QStringLiteral("--names"), Path("names.txt"),
                                   QStringLiteral("--tolerance"), QStringLiteral("0"), QStringLiteral("--tile"),
                                   QStringLiteral("5"), QStringLiteral("--out"), Path("coast.mapset")});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Map set coast.mapset written: 3 zones, 3 links, 6 background tiles")))
        << run.Err.toStdString();
    const TMapSet set = ReadMapSet(Path("coast.mapset"));
    // Six Bitmap lines, then six Element lines, both row by row.
    QStringList head;
    for (int i = 0; i < 12; ++i)
        head << set.LineText(i);
    EXPECT_EQ(head, (QStringList{
        QStringLiteral("Bitmap=coast_0_0.bmp"), QStringLiteral("Bitmap=coast_1_0.bmp"), QStringLiteral("Bitmap=coast_2_0.bmp"),
        QStringLiteral("Bitmap=coast_0_1.bmp"), QStringLiteral("Bitmap=coast_1_1.bmp"), QStringLiteral("Bitmap=coast_2_1.bmp"),
        QStringLiteral("Element=coast_0_0.bmp:0,0"), QStringLiteral("Element=coast_1_0.bmp:5,0"),
        QStringLiteral("Element=coast_2_0.bmp:10,0"), QStringLiteral("Element=coast_0_1.bmp:0,5"),
        QStringLiteral("Element=coast_1_1.bmp:5,5"), QStringLiteral("Element=coast_2_1.bmp:10,5")}));
    for (const char *tile : {"coast_0_0.bmp", "coast_2_1.bmp"}) {
        const QImage image(Path(tile));
        EXPECT_EQ(image.format(), QImage::Format_Indexed8) << tile;
    }
    // The last tile holds only what is left of the picture: 12 - 10 = 2 wide and 8 - 5 = 3 high.
    EXPECT_EQ(QImage(Path("coast_2_1.bmp")).size(), QSize(2, 3));
    ASSERT_EQ(set.ZoneCount(), 3);
    // Outlines run along pixel edges, not pixel centres: columns and rows 2 to 5 give corners at 2
    // and 6.
    EXPECT_EQ(set.LineText(set.ZoneLine(1)), QStringLiteral("Zone=2,2,2,6,6,6,6,2;Artois;0;"));
    EXPECT_EQ(set.Zone(0).Name, QStringLiteral("Channel"));
    EXPECT_EQ(set.Zone(0).IsSea, 1);
    // The unlisted colour's zone is named by its position counted from 1, so index 2 becomes "Zone
    // 3".
    EXPECT_EQ(set.Zone(2).Name, QStringLiteral("Zone 3"));
}

// Each bad input is reported with the file it is in, the exit code is 2, and the map set that
// was there before is left as it was.
TEST_F(ImportMapTool, BadInputWritesNothing)
{
    WriteTextLines(Path("old.mapset"), {QStringLiteral("Zone=0,0,1,0,1,1;Old;0;")});
    const QByteArray before = ReadFileBytes(Path("old.mapset"));
    // The same colour in different letter case, which must still count as a repeat.
    WriteTextLines(Path("twice.txt"), {QStringLiteral("0000C8;Channel;1"), QStringLiteral("0000c8;Manche;1")});
    QFile garbage(Path("garbage.bmp"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // Begins like a bitmap, but no valid header follows.
    garbage.write("BM garbage");
    garbage.close();
    const struct
    {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{Path("garbage.bmp")}, Path("garbage.bmp") + QStringLiteral(": the picture cannot be read")},
        {{Path("missing.png")}, Path("missing.png") + QStringLiteral(": the picture does not exist")},
        {{Path("regions.png"), QStringLiteral("--names"), Path("twice.txt")},
         Path("twice.txt") + QStringLiteral(":2: field colour: the colour 0000C8 is listed twice")},
        {{Path("regions.png"), QStringLiteral("--names"), Path("missing.txt")}, Path("missing.txt")},
        {{Path("regions.png"), QStringLiteral("--tolerance"), QStringLiteral("-1")}, QStringLiteral("--tolerance needs")},
        {{Path("regions.png"), QStringLiteral("--json")}, QStringLiteral("'--json' does not apply to import-map")},
        {{Path("regions.png"), QStringLiteral("--tile"), QStringLiteral("0")}, QStringLiteral("--tile needs")},
        {{Path("regions.png"), QStringLiteral("--background"), Path("garbage.bmp")},
         Path("garbage.bmp") + QStringLiteral(": the picture cannot be read")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // Every case aims at the existing map set, so any write to it would show in the byte
        // comparison.
        const ToolRun run = ImportMap(c.arguments + QStringList{QStringLiteral("--out"), Path("old.mapset")});
        EXPECT_EQ(run.Exit, 2);
        EXPECT_TRUE(run.Err.contains(c.message)) << run.Err.toStdString();
        EXPECT_EQ(ReadFileBytes(Path("old.mapset")), before);
        EXPECT_FALSE(QFileInfo::exists(Path("old.mapset.bak")));
        // The name the first tile would take from old.mapset.
        EXPECT_FALSE(QFileInfo::exists(Path("old_0_0.bmp")));
    }
    EXPECT_EQ(ImportMap({Path("regions.png")}).Exit, 2) << "no --out";
}

} // namespace
