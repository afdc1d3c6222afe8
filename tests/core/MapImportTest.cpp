// A map set made from a region picture: zone names and sea flags from the names file, links
// for the areas that share an edge, the warnings, the input it refuses, and a large generated
// map that the editor's map load takes as it is.
#include "GuiApplication.h"
#include "map/MapImport.h"
#include "map/MapSet.h"
#include "map/MapSetCheck.h"
#include "map/MapSetFile.h"
#include "map/SharedBorders.h"
#include "map/ZoneGraph.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/text/AnsiText.h"
#include "model/text/Errors.h"
#include "sprite/ColorPalette.h"
#include "tools/generator/RegionPicture.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QImage Picture(const std::vector<const char *> &rows)
{
    QImage picture(int(strlen(rows[0])), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, RegionColour(rows[size_t(y)][x]));
    return picture;
}

QByteArray NameLine(char letter, const char *rest)
{
    return QByteArray::number(RegionColour(letter) & 0xffffffu, 16).rightJustified(6, '0') + rest;
}

// s is a sea around the land zones l, m and n; l's colour appears in two areas, and so does
// k's, which is not listed, in two areas that touch only at a corner.
TEST(MapImport, NamesSeaFlagsLinksAndWarnings)
{
    const QImage picture = Picture({"ssssssss", "sllmmlls", "sllmmlls", "snnkssss", "sssskkss"});
    const TZoneNames names = ParseZoneNames(
        NameLine('s', ";North Sea;1\n") + NameLine('l', ";Lorraine;0\r\n") + "\n" + NameLine('m', ";Metz, town;0\n")
            + NameLine('n', ";Nancy;0\n") + NameLine('q', ";Nowhere;0\n"),
        QStringLiteral("names.txt"));
    const TImportedMap map = ImportMap(picture, names, 0);
    ASSERT_EQ(map.Set.ZoneCount(), 7);
    const struct { const char *name; int sea; } zones[] = {
        {"North Sea", 1}, {"Lorraine", 0}, {"Metz, town", 0}, {"Lorraine 2", 0}, {"Nancy", 0}, {"Zone 6", 0}, {"Zone 7", 0}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(map.Set.Zone(i).Name, QString::fromLatin1(zones[i].name));
        EXPECT_EQ(map.Set.Zone(i).IsSea, zones[i].sea);
        EXPECT_TRUE(map.Set.Zone(i).Neighbors.empty());
        EXPECT_FALSE(map.Set.Zone(i).Malformed);
    }
    // The links are the pairs with a pixel edge between them: the two k areas, which touch
    // at a corner only, have none.
    std::vector<std::pair<int, int>> links;
    for (int i = 0; i < map.Set.LineCount(); ++i)
        if (map.Set.Line(i).Kind == TMapSetLineKind::Link)
            links.emplace_back(map.Set.ZoneIndex(map.Set.Line(i).A), map.Set.ZoneIndex(map.Set.Line(i).B));
    EXPECT_EQ(links, (std::vector<std::pair<int, int>>{
                         {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {1, 2}, {1, 4}, {2, 3}, {2, 5}, {4, 5}}));
    EXPECT_EQ(map.Warnings,
              (QStringList{QStringLiteral("The colour %1 forms 2 separate areas, which became the zones \"Lorraine\" "
                                          "at 1,1, \"Lorraine 2\" at 5,1").arg(QString::number(RegionColour('l') & 0xffffffu, 16).toUpper()),
                           QStringLiteral("The colour %1 forms 2 separate areas, which became the zones \"Zone 6\" "
                                          "at 3,3, \"Zone 7\" at 4,4").arg(QString::number(RegionColour('k') & 0xffffffu, 16).toUpper()),
                           QStringLiteral("The colour %1 of \"Nowhere\" (line 6 of the names) is not in the picture")
                               .arg(QString::number(RegionColour('q') & 0xffffffu, 16).toUpper())}));

    // The map set reads back as it is and builds the zone graph with both sides of each link.
    const TMapSet back = TMapSet::Parse(MapSetBytes(map.Set));
    EXPECT_EQ(MapSetBytes(back), MapSetBytes(map.Set));
    TZoneGraph graph;
    LoadMapSetGraph(graph, back, QStringLiteral("imported.mapset"));
    ASSERT_EQ(graph.ZoneCount(), 7);
    EXPECT_TRUE(graph.Zones(1)->IsNeighbor(graph.Zones(2)));
    EXPECT_TRUE(graph.Zones(2)->IsNeighbor(graph.Zones(1)));
    EXPECT_FALSE(graph.Zones(4)->IsNeighbor(graph.Zones(6)));
    EXPECT_EQ(TSharedBorders::OfMapSet(back).NeighbourPairs(), links);
}

// A colour in many areas names its first five zones in its warning and counts the rest.
TEST(MapImport, AColourInManyAreasNamesAFewOfThem)
{
    const TZoneNames names = ParseZoneNames(NameLine('b', ";Isle;0\n"), QStringLiteral("names.txt"));
    const TImportedMap map = ImportMap(Picture({"abababababababa"}), names, 1);
    ASSERT_EQ(map.Set.ZoneCount(), 15);
    EXPECT_EQ(map.Set.Zone(13).Name, QStringLiteral("Isle 7"));
    EXPECT_EQ(map.Set.Zone(14).Name, QStringLiteral("Zone 15"));
    const QString hex = QString::number(RegionColour('a') & 0xffffffu, 16).toUpper();
    ASSERT_EQ(map.Warnings.size(), 2);
    EXPECT_EQ(map.Warnings[0], QStringLiteral("The colour %1 forms 8 separate areas, which became the zones \"Zone 1\" "
                                              "at 0,0, \"Zone 3\" at 2,0, \"Zone 5\" at 4,0, \"Zone 7\" at 6,0, "
                                              "\"Zone 9\" at 8,0, 3 more").arg(hex));
    EXPECT_TRUE(map.Warnings[1].endsWith(QStringLiteral("\"Isle 5\" at 9,0, 2 more"))) << map.Warnings[1].toStdString();
}

// Each bad names file is refused at its line and field, with what is wrong.
TEST(MapImport, RefusesNamesThatDoNotRead)
{
    const struct
    {
        const char *text;
        int line;
        const char *field;
        const char *reason;
    } cases[] = {
        {"FF0000;Paris;0\nFF00;Lyon;0\n", 2, "colour", "'FF00' is not a colour of six hexadecimal digits"},
        {"GG0000;Paris;0\n", 1, "colour", "'GG0000' is not a colour"},
        {"FF0000;Paris\n", 1, "line", "'FF0000;Paris' is not RRGGBB;Name;Sea"},
        {"\n\nFF0000\n", 3, "line", "'FF0000' is not RRGGBB;Name;Sea"},
        {"FF0000;New;York;0\n", 1, "name", "the name 'New;York' holds \";\""},
        {"FF0000;Paris;0;extra\n", 1, "line", "is not RRGGBB;Name;Sea"},
        {"FF0000;Paris;2\n", 1, "sea", "'2' is neither 1 (sea) nor 0 (land)"},
        {"FF0000;Paris;\n", 1, "sea", "'' is neither 1 (sea) nor 0 (land)"},
        {"FF0000; ;1\n", 1, "name", "the name is empty"},
        {"FF0000;\xe4\xb8\xad;0\n", 1, "name", "outside Windows-1252"},
        {"ff0000;Paris;0\r\n00FF00;Lyon;0\r\nFF0000;Marseille;1\r\n", 3, "colour",
         "the colour FF0000 is listed twice (first on line 1)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseZoneNames(QByteArray(c.text), QStringLiteral("names.txt"));
            ADD_FAILURE() << "not refused";
        } catch (const ELoadError &e) {
            EXPECT_EQ(e.File(), QStringLiteral("names.txt"));
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Field(), QString::fromLatin1(c.field));
            EXPECT_TRUE(e.Reason().contains(QString::fromUtf8(c.reason))) << e.Message().toStdString();
        }
    }
    // What reads: hexadecimal digits in either case, names with spaces, commas and
    // Windows-1252 letters, as UTF-8 or as Windows-1252.
    const TZoneNames names = ParseZoneNames(QByteArray("a0b1c2;Val d'Is\xc3\xa8re, east;1\n"), QStringLiteral("n"));
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names.value(0xa0b1c2).Name, QString::fromUtf8("Val d'Is\xc3\xa8re, east"));
    EXPECT_TRUE(names.value(0xa0b1c2).IsSea);
    EXPECT_EQ(ParseZoneNames(QByteArray("A0B1C2;Is\xe8re;0\n"), QStringLiteral("n")).value(0xa0b1c2).Name,
              QString::fromUtf8("Is\xc3\xa8re"));
}

TEST(MapImport, RefusesAPictureThatCannotBeRead)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("regions.bmp"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM not really a bitmap");
    file.close();
    for (const QString &name : {garbage, dir.filePath(QStringLiteral("missing.bmp"))}) {
        try {
            ReadRegionsPicture(name);
            ADD_FAILURE() << "not refused: " << name.toStdString();
        } catch (const EFileError &e) {
            EXPECT_TRUE(e.Message().startsWith(name + QStringLiteral(": the picture "))) << e.Message().toStdString();
        }
    }
}

// A generated map of 1,000 provinces, imported as the command does and loaded by the editor's
// map load: no warning, its background, every zone and link, and at tolerance 0 the click on
// each pixel finds the zone of that pixel's province.
TEST(MapImport, AThousandRegionMapLoadsInTheSurface)
{
    EnsureGuiApplication();
    const QImage picture = GenerateRegionPicture({600, 400}, 1000, 11);
    for (const double tolerance : {1.0, 0.0}) {
        SCOPED_TRACE(tolerance);
        TImportedMap map = ImportMap(picture, {}, tolerance);
        ASSERT_EQ(map.Set.ZoneCount(), 1000);
        AddBackground(map, picture, picture.size(), QStringLiteral("provinces"), 256, false);
        EXPECT_EQ(map.Warnings, QStringList());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("provinces.mapset"));
        ASSERT_EQ(WriteImportedMap(map, file), QString());
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path()); // the map's bitmaps are named relative to its folder
        TColorPalette palette;
        TZoneSpriteSurface surface;
        surface.SetColorPalette(&palette);
        QStringList warnings;
        surface.OnLoadWarning = [&warnings](const QString &message) { warnings << message; };
        EXPECT_NO_THROW(surface.SetMapSetFile(QStringLiteral("provinces.mapset")));
        QDir::setCurrent(previous);
        EXPECT_EQ(warnings, QStringList());
        // The map set check finds nothing to warn of: no overlap, gap, unlinked border or
        // crossing, whatever the simplification did.
        for (const TMapSetProblem &problem : CheckMapSet(ReadMapSet(file), dir.path()))
            EXPECT_EQ(problem.Severity, QStringLiteral("info")) << problem.Line << ": " << problem.Message.toStdString();
        EXPECT_EQ(surface.BitmapFactoryCount(), 6);
        EXPECT_EQ(surface.VirtualWidth(), picture.width());
        EXPECT_EQ(surface.VirtualHeight(), picture.height());
        ASSERT_EQ(surface.ZoneCount(), map.Set.ZoneCount());
        EXPECT_EQ(surface.LinkCount(), map.Set.LineCount() - map.Set.ZoneCount() - 12);
        if (tolerance > 0)
            continue;
        // The zone of a pixel is the one whose first pixel has its colour and is reached
        // through pixels of that colour: here, simply, the zone the tracing gives its colour.
        QHash<QRgb, QString> nameOf;
        for (int z = 0; z < map.Set.ZoneCount(); ++z) {
            const QPoint first = map.Set.Zone(z).Points.front();
            nameOf.insert(picture.pixel(first) & 0xffffffu, map.Set.Zone(z).Name);
        }
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const TZone *zone = surface.ZoneAt(x, y);
                if (!zone || zone->Name() != nameOf.value(picture.pixel(x, y) & 0xffffffu))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
