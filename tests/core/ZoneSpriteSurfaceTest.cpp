/*
 * Writes small map sets into temporary folders, loads them into a TZoneSpriteSurface and checks
 * what comes out: zones, marker spots, palette, hit tests, load errors and rendered pixels. A test
 * first makes sure a GUI application exists, then hands the surface a palette before it names the
 * map set, because loading puts the background's colours into that palette. Frames are checked by
 * palette index, with fill values chosen so that a leftover pixel can be told from a drawn one.
 * The two tests on clearing and on the kept background drive a pair of surfaces through identical
 * changes and take the simpler one as the reference.
 */
#include "CurrentFolder.h"
#include "GuiApplication.h"
#include "TallColumnsMap.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/text/AnsiText.h"
#include "sprite/Bitmap8.h"
#include "sprite/ColorPalette.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <functional>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A map set in a temporary folder: an optional 8-bit background and the given zone lines.
struct MapFolder
{
    explicit MapFolder(const QStringList &zoneLines, QSize background = {})
    {
        QStringList lines;
        if (!background.isEmpty()) {
            // Entry i becomes (i, 255 - i, i / 2), so an index can be recognised by its colour: 40
            // gives red 40, green 215, blue 20. The whole picture is filled with that one index.
            QImage picture(background, QImage::Format_Indexed8);
            QList<QRgb> colours(256);
            for (int i = 0; i < 256; ++i)
                colours[i] = qRgb(i, 255 - i, i / 2);
            picture.setColorTable(colours);
            picture.fill(40);
            picture.save(dir.filePath(QStringLiteral("back.bmp")), "BMP");
            // The Element line spells the file BACK.bmp while the Bitmap line says back.bmp, so a
            // load succeeds only if the two names are matched without regard to case.
            lines << QStringLiteral("Bitmap=") + dir.filePath(QStringLiteral("back.bmp"))
                  << QStringLiteral("Element=%1:0,0").arg(dir.filePath(QStringLiteral("BACK.bmp")));
        }
        lines << zoneLines;
        file = dir.filePath(QStringLiteral("test.mapset"));
        WriteTextLines(file, lines);
    }
    // Deletes the folder with everything in it on destruction, so a MapFolder has to live as long
    // as a test still loads from it.
    QTemporaryDir dir;
    QString file;
};

// An element's bitmap: indexes from `Index` in a pattern of `Period` values along the rows,
// `Step` apart from one column to the next.
struct PatternBitmap
{
    // The pixel at (x, y) is Index + (x * Step + y) % Period. With Index 30, Step 7 and Period 11,
    // row 0 starts 30, 37, 33, and every value stays within 30 to 40. A picture drawn one pixel
    // off therefore shows other indexes.
    QSize Size;
    int Index, Step, Period;
};

// A map set of two elements, the first at the origin and the second at `second`, and one
// zone line, written into the folder; answers the map set's file name.
QString TwoElementMap(const QTemporaryDir &dir, PatternBitmap a, PatternBitmap b, QPoint second, const QString &zone)
{
    // Writes the bitmap and returns the map set line that loads it, so both files exist before the
    // map set itself is written.
    auto save = [&dir](const QString &name, const PatternBitmap &p) {
        QImage picture(p.Size, QImage::Format_Indexed8);
        picture.setColorTable(QList<QRgb>(256, qRgb(9, 9, 9)));
        for (int y = 0; y < p.Size.height(); ++y)
            for (int x = 0; x < p.Size.width(); ++x)
                picture.scanLine(y)[x] = uchar(p.Index + (x * p.Step + y) % p.Period);
        picture.save(dir.filePath(name), "BMP");
        return QStringLiteral("Bitmap=") + dir.filePath(name);
    };
    const QString file = dir.filePath(QStringLiteral("two.mapset"));
    WriteTextLines(file, {save(QStringLiteral("a.bmp"), a), save(QStringLiteral("b.bmp"), b),
                          QStringLiteral("Element=%1:0,0").arg(dir.filePath(QStringLiteral("a.bmp"))),
                          QStringLiteral("Element=%1:%2,%3").arg(dir.filePath(QStringLiteral("b.bmp"))).arg(second.x()).arg(second.y()),
                          zone});
    return file;
}

// Surfaces compared frame by frame: the same map and palette, every frame drawn, colour 5 for
// what is cleared.
void ShowSameMap(std::initializer_list<TZoneSpriteSurface *> surfaces, const QString &file, TColorPalette &palette)
{
    // Skipping unchanged frames is turned off because the callers overwrite the buffer between two
    // renders; a skipped frame would leave that filling in place and spoil the comparison. Both
    // surfaces share the palette, which has to outlive them.
    for (TZoneSpriteSurface *s : surfaces) {
        s->SetColorPalette(&palette);
        s->SetMapSetFile(file);
        s->SetSkipUnchangedFrames(false);
        s->SetAutoBlankColorIndex(5);
    }
}

} // namespace

// Covers a plain load from end to end: counts, map size taken from the 240 x 120 background,
// palette, preview, and the two cases in which naming a file leaves the loaded map alone.
TEST(ZoneSpriteSurface, LoadsBackgroundZonesAndVirtualSize)
{
    EnsureGuiApplication();
    MapFolder map({QStringLiteral("Zone=0,0,100,0,100,80,0,80;Alpha;0;1"),
                   QStringLiteral("Zone=100,0,200,0,200,80,100,80;Beta;1;0")},
                  QSize(240, 120));
    // Declared before the surface, so it is destroyed after it; the surface is given only a
    // pointer.
    TColorPalette palette;
    TZoneSpriteSurface surface;
    surface.SetColorPalette(&palette);
    surface.SetMapSetFile(map.file);
    EXPECT_EQ(surface.ZoneCount(), 2);
    EXPECT_EQ(surface.BitmapFactoryCount(), 1);
    EXPECT_EQ(surface.VirtualWidth(), 240);
    EXPECT_EQ(surface.VirtualHeight(), 120);
    // A zone's sprite lives in the surface's own zone engine, apart from the background engine
    // that holds the elements.
    EXPECT_EQ(surface.Zones(0)->Sprite()->Engine, &surface.ZoneEngine());
    // The background's palette replaced the middle entries only.
    EXPECT_EQ(palette.GetEntry(40) & 0xFFFFFF, 40u | (215u << 8) | (20u << 16));
    // The bitmap's own entry 5 is (5, 250, 2). Finding 0x800080 here shows that the low entries
    // keep the palette's earlier colours.
    EXPECT_EQ(palette.GetEntry(5) & 0xFFFFFF, 0x800080u);
    // The preview has the requested size and the background's colours.
    EXPECT_EQ(surface.Preview().size(), QSize(172, 132));
    // (86, 66) is the middle of the 172 x 132 preview, so the check does not depend on how the 2:1
    // background is fitted at the borders.
    EXPECT_EQ(surface.Preview().pixelIndex(86, 66), 40);
    // The same file name again is no reload; a missing file changes nothing.
    TZone *first = surface.Zones(0);
    surface.SetMapSetFile(map.file);
    surface.SetMapSetFile(map.dir.filePath(QStringLiteral("missing.mapset")));
    EXPECT_EQ(surface.Zones(0), first);
}

// Runs the same cases with and without a background, since the map's extent comes from the
// elements only when there are some.
TEST(ZoneSpriteSurface, HitTestFindsTheFirstZoneInMapOrder)
{
    EnsureGuiApplication();
    // Alpha and Gamma overlap in 50..100 x 0..80; Gamma comes later in the file.
    const QStringList zones = {QStringLiteral("Zone=0,0,100,0,100,80,0,80;Alpha;0;"),
                               QStringLiteral("Zone=100,0,200,0,200,80,100,80;Beta;0;"),
                               QStringLiteral("Zone=50,0,150,0,150,80,50,80;Gamma;0;")};
    for (const QSize background : {QSize(), QSize(400, 300)}) {
        SCOPED_TRACE(background.isEmpty() ? "without background" : "with background");
        MapFolder map(zones, background);
        TColorPalette palette;
        TZoneSpriteSurface surface;
        surface.SetColorPalette(&palette);
        surface.SetMapSetFile(map.file);
        struct Case { int x, y; const char *zone; };
        // Right and bottom edges are exclusive: x = 99 is the last column of Alpha and x = 100 the
        // first of Beta. Alpha and Beta together cover all of Gamma, so no case expects Gamma;
        // (120, 40) lies in Beta and Gamma, and Beta comes first in the file.
        const Case cases[] = {{10, 10, "Alpha"}, {60, 10, "Alpha"}, {99, 79, "Alpha"}, {100, 10, "Beta"},
                              {120, 40, "Beta"}, {199, 40, "Beta"}, {200, 40, nullptr}, {120, 80, nullptr},
                              {-1, 10, nullptr}, {10, 500, nullptr}};
        for (const Case &c : cases) {
            TZone *zone = surface.ZoneAt(c.x, c.y);
            EXPECT_EQ(zone ? zone->Name() : QString(), c.zone ? QString::fromLatin1(c.zone) : QString())
                << c.x << "," << c.y;
        }
        // A press reports the zone under the view point plus the scroll offsets.
        QStringList clicked;
        surface.OnZoneClick = [&clicked](TZoneSpriteSurface *, TZone *zone) { clicked << zone->Name(); };
        // Both scroll offsets are still zero, so these view points are map points as well.
        surface.MouseDown(Qt::LeftButton, {}, 120, 40);
        surface.SetShowZones(false); // hidden zones are still reported
        surface.MouseDown(Qt::LeftButton, {}, 10, 10);
        EXPECT_EQ(clicked, (QStringList{QStringLiteral("Beta"), QStringLiteral("Alpha")}));
    }
}

// The grid steps 20 pixels across and 26 down, with its first row 16 below the zone's top.
TEST(ZoneSpriteSurface, MarkerSpotsFollowTheGridFromTheFirstPoint)
{
    EnsureGuiApplication();
    MapFolder map({QStringLiteral("Zone=0,0,100,0,100,100,0,100;Square;0;"),
                   QStringLiteral("Zone=200,0,215,0,215,100,200,100;Narrow;0;"),
                   QStringLiteral("Zone=300,60,400,60,400,100,300,100;Flat;0;")});
    TColorPalette palette;
    TZoneSpriteSurface surface;
    surface.SetColorPalette(&palette);
    surface.SetMapSetFile(map.file);
    const TZone *square = surface.Zones(0);
    // Column 80 and row 94 lie inside the 100 x 100 square but get no spot, which leaves 4 columns
    // times 3 rows. Spots are numbered row by row, so index 3 ends the first row and index 11 the
    // last.
    ASSERT_EQ(square->GridPointCount(), 12); // rows 16, 42, 68; columns 0, 20, 40, 60
    EXPECT_EQ(square->GridPoint(0), QPoint(0, 16));
    EXPECT_EQ(square->GridPoint(3), QPoint(60, 16));
    EXPECT_EQ(square->GridPoint(11), QPoint(60, 68));
    EXPECT_EQ(surface.Zones(1)->GridPointCount(), 0); // not wider than the grid
    // Flat is 40 high, from 60 to 100. Its first row would be at 76, and a full step of 26 from
    // there reaches 102, beyond the bottom.
    EXPECT_EQ(surface.Zones(2)->GridPointCount(), 0); // no room below the margin

    // Grid sizes take effect at the next load only; a zero width builds nothing.
    surface.GridWidth = 0;
    // Called directly to show that a zero width leaves the spots of the last load in place instead
    // of emptying the zone.
    surface.BuildGridPoints();
    EXPECT_EQ(square->GridPointCount(), 12);
}

TEST(ZoneSpriteSurface, BadLinesEndTheLoadWithFileAndLine)
{
    EnsureGuiApplication();
    struct Case { QStringList lines; int line; };
    // An element whose bitmap no earlier line loaded, a link to zone 3 where only one zone exists,
    // and a bitmap file that is not there. In the second case a zone line precedes the error, so
    // the failed load has something to take back.
    const Case cases[] = {
        {{QStringLiteral("Element=nothing.bmp:0,0")}, 1},
        {{QStringLiteral("Zone=0,0,10,0,10,10;A;0;"), QStringLiteral("Link=0,3")}, 2},
        {{QStringLiteral("Bitmap=missing.bmp")}, 1},
    };
    for (const Case &c : cases) {
        MapFolder map(c.lines);
        TColorPalette palette;
        TZoneSpriteSurface surface;
        surface.SetColorPalette(&palette);
        try {
            surface.SetMapSetFile(map.file);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.lines.join(QLatin1Char('|')).toStdString();
        } catch (const ELoadError &e) {
            EXPECT_EQ(e.Line(), c.line) << e.Message().toStdString();
            EXPECT_EQ(e.File(), map.file);
        }
        // Nothing of the failed map stays, not even its name.
        EXPECT_EQ(surface.MapSetFile(), QString());
        // The surface stays usable after the exception, and both engines must be empty as well:
        // sprites left behind would belong to a map that is no longer there.
        EXPECT_EQ(surface.ZoneCount(), 0);
        EXPECT_EQ(surface.BackgroundEngine().SpriteCount(), 0);
        EXPECT_EQ(surface.ZoneEngine().SpriteCount(), 0);
    }
}

// Naming the loaded file again is no reload, so a name kept after a failure would turn the retry
// into a no-op. The test breaks the bitmap, lets the load fail, restores the bytes and loads the
// same name again.
TEST(ZoneSpriteSurface, AFailedLoadCanBeRetriedUnderTheSameName)
{
    EnsureGuiApplication();
    MapFolder map({QStringLiteral("Zone=0,0,100,0,100,80,0,80;Alpha;0;")}, QSize(120, 90));
    const QString bitmap = map.dir.filePath(QStringLiteral("back.bmp"));
    // Keeps the valid bitmap's bytes for later. The lambda's scope closes the file before the same
    // path is overwritten.
    const QByteArray good = [&] {
        QFile f(bitmap);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The same picture in 24 bits, which the load refuses at line 1.
    QImage(120, 90, QImage::Format_RGB888).save(bitmap, "BMP");
    TColorPalette palette;
    TZoneSpriteSurface surface;
    surface.SetColorPalette(&palette);
    try {
        surface.SetMapSetFile(map.file);
        FAIL() << "a 24-bit bitmap was accepted";
    } catch (const ELoadError &e) {
        EXPECT_EQ(e.Line(), 1);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Only 256 color bitmaps are supported"))) << e.Message().toStdString();
    }
    EXPECT_EQ(surface.MapSetFile(), QString());
    {
        // The inner scope closes the file, and so flushes the restored bytes, before the next load
        // reads it.
        QFile f(bitmap);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(good);
    }
    surface.SetMapSetFile(map.file);
    EXPECT_EQ(surface.MapSetFile(), map.file);
    EXPECT_EQ(surface.ZoneCount(), 1);
    EXPECT_EQ(surface.VirtualWidth(), 120);
}

TEST(ZoneSpriteSurface, BackgroundAboveTheImageLibrarysLimitLoadsFromOneDecoding)
{
    EnsureGuiApplication();
    // 5800 x 5800 (33.6 million pixels): more than a general image decoder accepts by default.
    QTemporaryDir dir;
    // The picture is split at 2900 in both directions: index 90 in the top-left quarter and 40
    // elsewhere. Pixels on both sides of the split show that rows and columns arrive where they
    // belong.
    const int side = 5800;
    QImage picture(side, side, QImage::Format_Indexed8);
    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(i, 255 - i, i / 2);
    picture.setColorTable(colours);
    picture.fill(40);
    for (int y = 0; y < side / 2; ++y)
        std::memset(picture.scanLine(y), 90, side / 2); // the top-left quarter
    {
        QFile f(dir.filePath(QStringLiteral("large.bmp")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes come from WriteBitmap8 and not from QImage's own writer, which the smaller
        // maps use.
        f.write(WriteBitmap8(picture));
    }
    // Gives up the roughly 33 MB of pixels before the surface loads its own copy.
    picture = QImage();
    const QString file = dir.filePath(QStringLiteral("large.mapset"));
    WriteTextLines(file, {QStringLiteral("Bitmap=") + dir.filePath(QStringLiteral("large.bmp")),
                          QStringLiteral("Element=%1:0,0").arg(dir.filePath(QStringLiteral("large.bmp"))),
                          QStringLiteral("Zone=0,0,100,0,100,80,0,80;Alpha;0;")});
    TColorPalette palette;
    TZoneSpriteSurface surface;
    surface.SetColorPalette(&palette);
    surface.SetMapSetFile(file);
    EXPECT_EQ(surface.VirtualWidth(), side);
    EXPECT_EQ(surface.VirtualHeight(), side);
    // Palette entries hold red in the lowest byte, unlike QRgb: index 90 is red 90, green 255 - 90
    // = 165 and blue 90 / 2 = 45.
    EXPECT_EQ(palette.GetEntry(90) & 0xFFFFFF, 90u | (165u << 8) | (45u << 16));
    // The preview's middle is (86, 66), so (20, 20) falls into the quarter filled with 90 and
    // (150, 110) into the opposite one.
    EXPECT_EQ(surface.Preview().pixelIndex(20, 20), 90);
    EXPECT_EQ(surface.Preview().pixelIndex(150, 110), 40);
    EXPECT_EQ(surface.Preview().color(90), colours[90] | 0xFF000000u);
    surface.SetBounds(0, 0, 64, 32);
    // Centres the 64-pixel view on the split: it starts at map column 2868, so view column 32 is
    // map column 2900. View column 0 still shows 90 and column 63, map column 2931, shows 40.
    surface.SetOffsetX(side / 2 - 32);
    surface.Render();
    const QImage frame = surface.FrameImage();
    EXPECT_EQ(frame.pixelIndex(0, 0), 90);
    EXPECT_EQ(frame.pixelIndex(63, 0), 40);
}

// Coordinates of 2000000000 fit into an int, but the sum of two of them does not, and a grid over
// such a zone would have far too many spots to store. Spots are therefore limited to the map and
// by MaxGridPoints.
TEST(ZoneSpriteSurface, HugeOutlinesLoadWithSpotsOnlyWhereTheyCanBeDrawn)
{
    EnsureGuiApplication();
    for (const QSize background : {QSize(400, 300), QSize()}) {
        SCOPED_TRACE(background.isEmpty() ? "without background" : "with background");
        MapFolder map({QStringLiteral("Zone=0,0,2000000000,0,0,2000000000;Huge;0;"),
                       QStringLiteral("Zone=-2000000000,-5,-1999999000,-5,-1999999000,400,-2000000000,400;Away;0;"),
                       QStringLiteral("Zone=0,0,100,0,100,100,0,100;Square;0;")},
                      background);
        TColorPalette palette;
        TZoneSpriteSurface surface;
        surface.SetColorPalette(&palette);
        surface.SetMapSetFile(map.file);
        ASSERT_EQ(surface.ZoneCount(), 3);
        const TZone *huge = surface.Zones(0);
        // On the 400 x 300 map: 11 rows of 20 columns; without a map, the cap.
        EXPECT_EQ(huge->GridPointCount(), background.isEmpty() ? surface.MaxGridPoints : 220);
        EXPECT_EQ(huge->GridPoint(0), QPoint(0, 16));
        // Without elements there is no map width to limit the spots, and kPlanelessExtent takes
        // its place.
        const qint64 right = background.isEmpty() ? TZoneSpriteSurface::kPlanelessExtent : background.width();
        for (int i = 0; i < huge->GridPointCount(); ++i)
            EXPECT_LT(huge->GridPoint(i).x(), right);
        EXPECT_EQ(surface.Zones(1)->GridPointCount(), 0); // entirely left of the map
        EXPECT_EQ(surface.Zones(2)->GridPointCount(), 12);
        surface.SetBounds(0, 0, 64, 32);
        // No pixel is checked here; the point is that drawing outlines of this size completes.
        surface.Render();
        EXPECT_NE(surface.ZoneAt(10, 10), nullptr);
    }
}

TEST(ZoneSpriteSurface, AZoneHoldsAtMostTheSpotsItsCountCanName)
{
    EnsureGuiApplication();
    MapFolder map({QStringLiteral("Zone=0,0,2000000000,0,0,2000000000;Huge;0;")}, QSize());
    TColorPalette palette;
    TZoneSpriteSurface surface;
    surface.SetColorPalette(&palette);
    // Has to be set before the load, which is when the spots are built.
    surface.MaxGridPoints = 100000; // more than a zone keeps
    surface.SetMapSetFile(map.file);
    const TZone *huge = surface.Zones(0);
    // An assertion, because the indexes used below exist only if the count is right.
    ASSERT_EQ(huge->GridPointCount(), TZone::kMaxGridPoints);
    // Row after row of the grid, 20 pixels apart across the plane.
    const int perRow = (TZoneSpriteSurface::kPlanelessExtent + 19) / 20;
    // perRow is the extent divided by 20, rounded up, since a started step still has a column: an
    // extent of 100 would give 5 and 101 would give 6. Index perRow is therefore the first spot of
    // the second row.
    EXPECT_EQ(huge->GridPoint(perRow), QPoint(0, 16 + 26));
    // Whole division of the last index by perRow gives its row, counted from 0.
    EXPECT_EQ(huge->GridPoint(TZone::kMaxGridPoints - 1).y(), 16 + 26 * ((TZone::kMaxGridPoints - 1) / perRow));
    // The count itself is one past the last valid index and must throw.
    EXPECT_THROW(huge->GridPoint(TZone::kMaxGridPoints), EListError);
}

TEST(ZoneSpriteSurface, HitIndexOfZonesAsTallAsTheLargestMapStaysSmall)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    const InFolder folder(dir.path());
    const int zones = 3000;
    qsizetype shortMapBytes = 0;
    // The short map has to come first, because its index size is what the tall one is compared
    // with. An element at kMaxMapExtent - 16 that is 16 high makes the second map exactly as tall
    // as the limit.
    for (const int elementY : {1000, TZoneSpriteSurface::kMaxMapExtent - 16}) {
        SCOPED_TRACE(elementY);
        TColorPalette palette;
        TZoneSpriteSurface surface;
        surface.SetColorPalette(&palette);
        surface.SetMapSetFile(TallColumnsMap(dir, zones, elementY));
        ASSERT_EQ(surface.ZoneCount(), zones);
        const int height = elementY + 16;
        ASSERT_EQ(surface.VirtualHeight(), height);
        // The index costs what the zones cost, whatever the map's height: a few bytes per
        // zone, where rows of the map's height would take gigabytes.
        const qsizetype bytes = surface.HitIndex().MemoryBytes();
        EXPECT_LE(bytes, 64 * zones);
        if (elementY == 1000)
            shortMapBytes = bytes;
        else
            EXPECT_EQ(bytes, shortMapBytes);
        // Columns repeat every 6 pixels. For zone 1, x = 8 is inside and x = 11 is in the space
        // before zone 2. The first and last rows are tested because the zones span the full
        // height.
        for (const int i : {0, 1, 1500, zones - 1}) {
            const int x = 6 * i + 2;
            EXPECT_EQ(surface.ZoneAt(x, 0), surface.Zones(i)) << i;
            EXPECT_EQ(surface.ZoneAt(x, height - 1), surface.Zones(i)) << i;
            EXPECT_EQ(surface.ZoneAt(x, height), nullptr) << i;
            EXPECT_EQ(surface.ZoneAt(x + 3, height / 2), nullptr) << i;
        }
    }
}

TEST(ZoneSpriteSurface, ViewBeyondTheMapShowsNoEarlierFrame)
{
    EnsureGuiApplication();
    MapFolder map({}, QSize(120, 80));
    TColorPalette palette;
    TZoneSpriteSurface surface;
    surface.SetColorPalette(&palette);
    surface.SetMapSetFile(map.file);
    // The 200 x 100 view is larger than the 120 x 80 map, so even the first frame has parts that
    // no element covers.
    surface.SetBounds(0, 0, 200, 100);
    surface.Render();
    ASSERT_EQ(surface.FrameImage().pixelIndex(10, 70), 40);
    // Scrolled down and right, the view's top-left part shows the map's bottom-right corner
    // and everything else lies beyond the map.
    surface.SetOffsetX(100);
    // Map columns 100 to 119 and rows 45 to 79 remain in view, at view columns 0 to 19 and rows 0
    // to 34. (20, 0) and (10, 35) are the first points beyond the map, and (10, 70) showed 40 in
    // the frame before.
    surface.SetOffsetY(45);
    surface.Render();
    const QImage frame = surface.FrameImage();
    EXPECT_EQ(frame.pixelIndex(0, 0), 40);
    EXPECT_EQ(frame.pixelIndex(19, 34), 40);
    for (const QPoint p : {QPoint(20, 0), QPoint(10, 35), QPoint(10, 70), QPoint(150, 10), QPoint(199, 99)})
        EXPECT_EQ(frame.pixelIndex(p), 0) << p.x() << "," << p.y();
    // Hiding the background leaves nothing of it.
    surface.SetShowBackground(false);
    surface.Render();
    EXPECT_EQ(surface.FrameImage().pixelIndex(0, 0), 0);
}

TEST(ZoneSpriteSurface, AnIdleMapIsNotDrawnAgain)
{
    EnsureGuiApplication();
    MapFolder map({QStringLiteral("Zone=0,0,100,0,100,80,0,80;Alpha;0;")}, QSize(400, 300));
    TColorPalette palette;
    TZoneSpriteSurface surface;
    surface.SetColorPalette(&palette);
    surface.SetMapSetFile(map.file);
    surface.SetBounds(0, 0, 200, 100);
    int presented = 0;
    // Counts the frames that were really drawn; a skipped Render must not reach this callback.
    surface.AfterRender = [&presented](TSpriteSurface *) { ++presented; };
    surface.Render();
    ASSERT_EQ(presented, 1);
    // Background and zones as they were, the view where it was: nothing is drawn.
    for (int i = 0; i < 3; ++i)
        surface.Render();
    EXPECT_EQ(presented, 1);
    surface.SetOffsetY(10);
    surface.Render();
    EXPECT_EQ(presented, 2);
    surface.Zones(0)->Sprite()->Selected = true;
    surface.Render();
    // The selection causes one new frame and this second call none, which takes the count from 2
    // to 3.
    surface.Render();
    EXPECT_EQ(presented, 3);
}

TEST(ZoneSpriteSurface, OnlyWhatTheElementsLeaveUncoveredIsClearedAndNothingEarlierStays)
{
    EnsureGuiApplication();
    // Two elements with a gap between them and a zone over both.
    QTemporaryDir dir;
    // The first element covers columns 0 to 59 and the second 80 to 131 from row 10 down, so
    // columns 60 to 79 have to be cleared. The bitmaps hold only the indexes 30 to 32 and 50 to
    // 52, apart from the blank colour 5.
    const QString file = TwoElementMap(dir, {QSize(60, 40), 30, 1, 3}, {QSize(52, 30), 50, 1, 3}, QPoint(80, 10),
                                       QStringLiteral("Zone=10,10,120,10,120,35,10,35;Alpha;0;"));
    TColorPalette palette;
    // The surface under test, and one that clears every pixel before drawing.
    TZoneSpriteSurface surface, cleared;
    ShowSameMap({&surface, &cleared}, file, palette);
    cleared.SetAutoBlank(true);
    // The steps build on each other: nothing is reset in between, so their order is part of the
    // test. Each change is applied to both surfaces.
    const struct
    {
        const char *name;
        std::function<void(TZoneSpriteSurface &)> change;
    } steps[] = {
        {"view larger than the map", [](TZoneSpriteSurface &s) { s.SetBounds(0, 0, 200, 100); }},
        {"view inside the first element", [](TZoneSpriteSurface &s) { s.SetBounds(0, 0, 48, 32); }},
        {"gap in view",
         [](TZoneSpriteSurface &s) {
             // The view now shows map columns 40 to 103 and rows 4 to 35, which puts the gap at
             // view columns 20 to 39.
             s.SetBounds(0, 0, 64, 32);
             s.SetOffsetX(40);
             s.SetOffsetY(4);
         }},
        {"element moved", [](TZoneSpriteSurface &s) { s.BackgroundEngine().Sprites(1)->SetX(70); }},
        {"element's lifetime ends", [](TZoneSpriteSurface &s) { s.BackgroundEngine().Sprites(1)->Lifetime = 1; }},
        {"element hidden", [](TZoneSpriteSurface &s) { s.BackgroundEngine().Sprites(0)->Visible = false; }},
        {"element shown", [](TZoneSpriteSurface &s) { s.BackgroundEngine().Sprites(0)->Visible = true; }},
        {"element killed", [](TZoneSpriteSurface &s) { s.BackgroundEngine().Sprites(0)->Kill(); }},
        {"background hidden", [](TZoneSpriteSurface &s) { s.SetShowBackground(false); }},
    };
    for (const auto &[name, change] : steps) {
        change(surface);
        change(cleared);
        // The frame right after the change and the next one, each over what an earlier frame
        // left in the buffer.
        for (int pass = 0; pass < 2; ++pass) {
            for (TZoneSpriteSurface *s : {&surface, &cleared}) {
                // 77 occurs in neither bitmap and is not the blank colour, so a pixel that still
                // has it was neither drawn nor cleared.
                s->DibCanvas()->Clear(77);
                s->Render();
            }
            const QImage frame = surface.FrameImage();
            // Two null images compare equal, so the comparison below would pass with nothing
            // drawn.
            ASSERT_FALSE(frame.isNull()) << name;
            EXPECT_EQ(frame, cleared.FrameImage()) << name << " pass " << pass;
            // Searched for separately, because a pixel that both surfaces failed to write would be
            // equal in both frames.
            bool anyLeft = false;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x)
                    anyLeft |= frame.pixelIndex(x, y) == 77;
            EXPECT_FALSE(anyLeft) << name << " pass " << pass;
        }
    }
}

namespace {
// Draws a box of one colour in the view's top-left corner.
class TCornerSprite : public TSprite
{
public:
    void GetBounds(TRect &rect) const override { rect = {0, 0, 5, 5}; }
    void Render(OffscreenCanvas *, TDIBCanvas *dib) override
    {
        // 99 lies outside the elements' ranges, 30 to 40 and 60 to 70, so a box wrongly kept as
        // part of the background shows up once its engine is gone.
        dib->BrushColor = 99;
        dib->FillRect({0, 0, 6, 6});
    }
    bool ReportsChanges() const override { return true; }
};
} // namespace

TEST(ZoneSpriteSurface, KeptBackgroundGivesTheFrameDrawnAfreshAfterEveryChange)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    // The second element covers columns 100 to 163 and overlaps the first in columns 100 to 119,
    // so the order in which they are drawn matters too. Nothing covers the area right of column
    // 163.
    const QString file = TwoElementMap(dir, {QSize(120, 80), 30, 7, 11}, {QSize(64, 40), 60, 7, 11}, QPoint(100, 30),
                                       QStringLiteral("Zone=10,10,150,10,150,60,10,60;Alpha;0;"));
    TColorPalette palette;
    // The surface under test keeps its background; the other draws it in every frame.
    TZoneSpriteSurface surface, fresh;
    ShowSameMap({&surface, &fresh}, file, palette);
    for (TZoneSpriteSurface *s : {&surface, &fresh})
        s->SetBounds(0, 0, 96, 64);
    // One engine for each surface, so that the step which attaches it leaves both in the same
    // state.
    TSpriteEngine corner[2];
    const struct
    {
        const char *name;
        std::function<void(TZoneSpriteSurface &, TSpriteEngine &)> change;
        bool reused; // whether the frame after the change may copy the kept background
    } steps[] = {
        {"nothing", [](TZoneSpriteSurface &, TSpriteEngine &) {}, true},
        {"zone selected", [](TZoneSpriteSurface &s, TSpriteEngine &) { s.Zones(0)->Sprite()->Selected = true; }, true},
        {"scrolled", [](TZoneSpriteSurface &s, TSpriteEngine &) { s.SetOffsetX(50); }, false},
        {"resized", [](TZoneSpriteSurface &s, TSpriteEngine &) { s.SetBounds(0, 0, 200, 100); }, false},
        {"element moved", [](TZoneSpriteSurface &s, TSpriteEngine &) { s.BackgroundEngine().Sprites(1)->SetX(90); }, false},
        {"element hidden", [](TZoneSpriteSurface &s, TSpriteEngine &) { s.BackgroundEngine().Sprites(0)->Visible = false; }, false},
        {"element shown", [](TZoneSpriteSurface &s, TSpriteEngine &) { s.BackgroundEngine().Sprites(0)->Visible = true; }, false},
        {"blank colour", [](TZoneSpriteSurface &s, TSpriteEngine &) { s.SetAutoBlankColorIndex(8); }, false},
        {"wrapping", [](TZoneSpriteSurface &s, TSpriteEngine &) { s.SetWrapHorizontal(true); }, false},
        {"engine drawn before the background",
         [](TZoneSpriteSurface &s, TSpriteEngine &e) {
             // The engine draws its box ahead of the background, into the same buffer. A
             // background copied from an earlier frame would lack the box, and one kept from now
             // on would still hold it after the engine has gone.
             e.SetPriority(500);
             e.SetSpriteSurface(&s);
             e.AddSprite(std::make_unique<TCornerSprite>());
         },
         false},
        {"that engine gone", [](TZoneSpriteSurface &, TSpriteEngine &e) { e.SetSpriteSurface(nullptr); }, false},
        {"element's lifetime ends", [](TZoneSpriteSurface &s, TSpriteEngine &) { s.BackgroundEngine().Sprites(1)->Lifetime = 1; }, false},
        {"element killed", [](TZoneSpriteSurface &s, TSpriteEngine &) { s.BackgroundEngine().Sprites(0)->Kill(); }, false},
        {"background hidden", [](TZoneSpriteSurface &s, TSpriteEngine &) { s.SetShowBackground(false); }, false},
    };
    // Gives the tested surface a background to keep; without this frame the first step, which
    // changes nothing, could not expect a reuse.
    surface.Render();
    fresh.Render();
    for (const auto &[name, change, reused] : steps) {
        change(surface, corner[0]);
        change(fresh, corner[1]);
        for (int pass = 0; pass < 2; ++pass) {
            // Read before rendering, so that the difference tells whether this very frame copied
            // the kept background.
            const qint64 before = surface.BackgroundEngine().ReusedFrames();
            for (TZoneSpriteSurface *s : {&surface, &fresh}) {
                s->DibCanvas()->Clear(77);
                // Dropping the kept picture before each frame forces the reference surface to draw
                // its elements anew.
                if (s == &fresh)
                    s->BackgroundEngine().ForgetPicture();
                s->Render();
            }
            EXPECT_EQ(surface.FrameImage(), fresh.FrameImage()) << name << " pass " << pass;
            // Only the frame right after the change has a fixed expectation; the second may copy
            // or draw, as long as its picture is right.
            if (pass == 0) {
                EXPECT_EQ(surface.BackgroundEngine().ReusedFrames() > before, reused) << name;
            }
        }
    }
    // The two steps marked as reused account for four frames over their two passes. More than four
    // means that a background is also kept again after a change that made it stale.
    EXPECT_GT(surface.BackgroundEngine().ReusedFrames(), 4) << "the kept background is used again once settled";
}
