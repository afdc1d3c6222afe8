#include "CurrentFolder.h"
#include "GuiApplication.h"
#include "SpriteTestSupport.h"
#include "map/view/BraskZoneSprite.h"
#include "map/view/ZoneIcons.h"
#include "model/text/AnsiText.h"
#include "model/BraskEngine.h"
#include "sprite/ColorPalette.h"
#include "tools/generator/Generator.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Three zones on a surface drawn off screen: West and East share the edge x = 100, Sea is
// a sea zone below them.
class ZoneDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        const QString file = dir.filePath(QStringLiteral("draw.mapset"));
        WriteTextLines(file, {QStringLiteral("Zone=0,0,100,0,100,100,0,100;West;0;1"),
                              QStringLiteral("Zone=100,0,200,0,200,100,100,100;East;0;0"),
                              QStringLiteral("Zone=0,100,200,100,200,190,0,190;Sea;1;")});
        TNation *nation = ShowMap(engine, surface, file);
        west = engine.ZoneByName(QStringLiteral("West"));
        east = engine.ZoneByName(QStringLiteral("East"));
        sea = engine.ZoneByName(QStringLiteral("Sea"));
        west->SetOwner(nation);
        icons = MakeZoneIcons(palette.ColorTable());
        InstallZoneIcons(icons);
        TBraskZoneSprite::RevealAll = true;
        surface.SetBounds(0, 0, 240, 200);
    }

    void TearDown() override { engine.SetZoneSpriteSurface(nullptr); }

    // Shows the map set `file` on `surface` in 8 bits, with zones and sprites of `engine`, which
    // gets one nation, a major power; answers it.
    TNation *ShowMap(TBraskEngine &on, TZoneSpriteSurface &shown, const QString &file)
    {
        shown.SetColorPalette(&palette);
        shown.SetBitDepth(TBitDepth::bd8);
        shown.OnCreateZone = on.ZoneFactory();
        shown.OnCreateZoneSprite = [](TZoneSpriteSurface *, TZone *zone) -> std::unique_ptr<TZoneSprite> {
            return std::make_unique<TBraskZoneSprite>(zone->AsBraskZone());
        };
        on.SetZoneSpriteSurface(&shown);
        on.Loaded();
        shown.SetMapSetFile(file);
        TNation *nation = on.CreateNation();
        nation->SetMajorPower(true);
        on.SetMajorPowerCount(1);
        return nation;
    }

    QImage Frame()
    {
        surface.RebuildAndRender();
        return surface.FrameImage();
    }

    // Whether any pixel of the rectangle has the palette index.
    static bool AnyPixel(const QImage &frame, QRect rect, int index)
    {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (frame.rect().contains(x, y) && frame.pixelIndex(x, y) == index)
                    return true;
        return false;
    }

    QTemporaryDir dir;
    TColorPalette palette;
    TBraskEngine engine;
    TZoneSpriteSurface surface;
    TZoneIconSet icons;
    TBraskZone *west = nullptr;
    TBraskZone *east = nullptr;
    TBraskZone *sea = nullptr;
};

} // namespace

TEST_F(ZoneDrawing, BorderBoxesStandInsideTheZoneAtTheDefenceSpacing)
{
    const int colour = west->ColorIndex();
    ASSERT_EQ(colour, 249);
    struct Case { int value; int spacing; };
    for (const Case c : {Case{4, 5}, Case{1, 20}}) {
        SCOPED_TRACE(c.value);
        west->SetBorderDefense(east, c.value);
        const QImage frame = Frame();
        // The shared edge runs from (98, 2) down to (98, 98) inside West; pixel n of the walk
        // is row 1 + n, and every spacing-th pixel gets a 4 x 4 box centred there.
        for (int n = 1; n < 96; ++n) {
            const int y = 1 + n;
            const bool boxRow = (n % c.spacing == 0);
            if (boxRow) {
                EXPECT_EQ(frame.pixelIndex(96, y - 2), colour) << "box at " << y;
                EXPECT_EQ(frame.pixelIndex(99, y + 1), colour) << "box at " << y;
            }
        }
        // Between two boxes the column left of the outline stays clear.
        EXPECT_NE(frame.pixelIndex(96, 1 + c.spacing + 2), colour);
        // East has no entry toward West: nothing on its side.
        EXPECT_NE(frame.pixelIndex(103, 1 + c.spacing), colour);
    }
}

TEST_F(ZoneDrawing, MarkersFillTheGridPointsAndOverflowIntoMore)
{
    ASSERT_EQ(west->GridPointCount(), 12);
    west->SetFactories(3);                        // marker 1
    for (int type = utArtillery; type <= utArmor; ++type)
        west->SetForceCount(0, type, 2);          // markers 2 to 5
    QImage frame = Frame();
    const QPoint first = west->GridPoint(0);
    // The factory icon is copied opaquely one row above the grid point.
    for (const QPoint p : {QPoint(0, 0), QPoint(5, 8), QPoint(19, 15)})
        EXPECT_EQ(frame.pixelIndex(first.x() + p.x(), first.y() - 1 + p.y()), icons.Factory.pixelIndex(p));
    // The unit strip's armor cell of colour row 0 at the fifth spot.
    const QPoint fifth = west->GridPoint(4);
    EXPECT_EQ(frame.pixelIndex(fifth.x() + 1, fifth.y()), icons.Units.pixelIndex(utArmor * 20 + 1, 1));
    EXPECT_FALSE(AnyPixel(frame, QRect(west->GridPoint(11) + QPoint(0, 20), QSize(30, 10)), 251));

    // Fill the zone past its twelve spots: "[more]" on yellow below the last one.
    for (int type = utFighter; type <= utJetFighter; ++type)
        west->SetForceCount(0, type, 1);
    frame = Frame();
    EXPECT_TRUE(AnyPixel(frame, QRect(west->GridPoint(11) + QPoint(0, 20), QSize(30, 10)), 251));
}

TEST_F(ZoneDrawing, CountsOfLandUnitsAtSeaAreAqua)
{
    ASSERT_GT(sea->GridPointCount(), 2);
    struct Case { int type; bool aqua; };
    for (const Case c : {Case{utInfantry, true}, Case{utDestroyer, false}}) {
        SCOPED_TRACE(c.type);
        sea->ClearForces();
        sea->SetForceCount(0, c.type, 7);
        const QImage frame = Frame();
        const QRect count(sea->GridPoint(0) + QPoint(0, 15), QSize(20, 11));
        EXPECT_EQ(AnyPixel(frame, count, 254), c.aqua);
        EXPECT_EQ(AnyPixel(frame, count, 255), !c.aqua);
    }
}

TEST_F(ZoneDrawing, NoGridPointsMeansNoMarkersAndNoMore)
{
    // A surface whose grid has no width gives the zones no spots at all.
    TZoneSpriteSurface bare;
    bare.GridWidth = 0;
    bare.SetColorPalette(&palette);
    bare.SetBitDepth(TBitDepth::bd8);
    TBraskEngine other;
    bare.OnCreateZone = other.ZoneFactory();
    bare.OnCreateZoneSprite = [](TZoneSpriteSurface *, TZone *zone) -> std::unique_ptr<TZoneSprite> {
        return std::make_unique<TBraskZoneSprite>(zone->AsBraskZone());
    };
    other.SetZoneSpriteSurface(&bare);
    bare.SetMapSetFile(dir.filePath(QStringLiteral("draw.mapset")));
    TBraskZone *zone = other.ZoneByName(QStringLiteral("Sea"));
    ASSERT_EQ(zone->GridPointCount(), 0);
    for (int type = 0; type < UnitTypeCount; ++type)
        zone->SetForceCount(7, type, 3);
    bare.SetBounds(0, 0, 240, 200);
    bare.RebuildAndRender();
    const QImage frame = bare.FrameImage();
    EXPECT_FALSE(AnyPixel(frame, QRect(0, 100, 200, 100), 251)); // no "[more]"
    EXPECT_FALSE(AnyPixel(frame, QRect(4, 104, 190, 80), 254));  // no counts
    other.SetZoneSpriteSurface(nullptr);
}

TEST_F(ZoneDrawing, AnUnchangedFrameIsNotDrawnAgainAndEveryChangeShowsAtTheNext)
{
    TNation *nation = engine.Nations(0);
    engine.CreateNation(); // a minor nation
    const QImage first = Frame();
    // What each change does to the model or the view; each must draw the next frame.
    struct Change
    {
        const char *what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"owner", [&] { east->SetOwner(nation); }},
        {"owner's colour", [&] { nation->SetColorIndex(quint8(nation->ColorIndex() + 1)); }},
        {"value", [&] { west->SetValue(3); }},
        {"name", [&] { west->SetName(QStringLiteral("Westmark")); }},
        {"factories", [&] { west->SetFactories(2); }},
        {"resource multiple", [&] { west->SetResourceMultiple(3); }},
        {"resources", [&] { west->SetResources(-2.5f); }},
        {"capital", [&] { west->SetCapital(true); }},
        {"original owner", [&] { west->SetOriginalOwner(nation); }},
        {"terrain", [&] { west->SetTerrainDefense(2); }},
        {"port", [&] { west->SetPort(true); }},
        {"airfield", [&] { west->SetAirfield(true); }},
        {"rockets", [&] { west->SetRockets(true); }},
        {"forces", [&] { sea->SetForceCount(0, 12, 4); }},
        {"minor forces", [&] { west->SetForceCount(7, 0, 1); }},
        {"border defence", [&] { west->SetBorderDefense(east, 3); }},
        {"option", [&] { engine.SetOptions(TEngineOptions(engine.Options() | (1u << eoAllPorts))); }},
        {"major powers", [&] { engine.SetMajorPowerCount(2); }},
        {"reveal", [&] { TBraskZoneSprite::RevealAll = false; }},
        {"selection", [&] { west->Sprite()->Selected = true; }},
        {"scroll", [&] { surface.SetOffsetX(5); }},
        {"hidden zones", [&] { surface.SetShowZones(false); }},
        {"shown zones", [&] { surface.SetShowZones(true); }},
        {"palette", [&] { palette.LoadFromColorTable(QList<QRgb>(256, qRgb(1, 2, 3))); }},
        {"resize", [&] { surface.SetBounds(0, 0, 200, 200); }},
        {"scroll down", [&] { surface.SetOffsetY(4); }},
        {"blank colour", [&] { surface.SetAutoBlankColorIndex(9); }},
        {"hidden background", [&] { surface.SetShowBackground(false); }},
        {"marker spots", [&] { surface.BuildGridPoints(); }},
        {"icons", [&] { InstallZoneIcons(icons); }},
        {"sight", [&] { sea->SetSightMask(1); }},
        {"local viewer", [&] { nation->SetLocalViewer(true); }},
        {"all details", [&] { engine.SetShowAllDetails(true); }},
        {"sea outline colour", [&] { surface.SetColorIndexSea(200); }},
        {"arctic", [&] { sea->SetArctic(true); }},
        {"nation added", [&] { engine.CreateNation(); }},
        {"nation order", [&] { engine.MoveNation(1, 2); }},
        {"major power flag", [&] { engine.Nations(2)->SetMajorPower(true); }},
        {"nation record", [&] { nation->Decode(nation->Encode()); }},
        {"nation removed", [&] { engine.RemoveNation(engine.Nations(engine.NationCount() - 1)); }},
        {"zone record", [&] { west->Decode(west->Encode()); }},
        {"unit", [&] { engine.AddUnit(1, nation, east, {2, 1}); }},
        {"cleared forces", [&] { sea->ClearForces(); }},
        {"zone reset", [&] { east->Reset(); }},
        {"scenario applied", [&] { engine.ApplyZoneRecords(); }},
        {"scenario reset", [&] { engine.Reset(); }},
    };
    ASSERT_NE(first.pixelIndex(10, 10), -1);
    surface.Render();
    const qint64 skippedAtStart = surface.SkippedFrames();
    EXPECT_EQ(skippedAtStart, 1) << "a frame like the last one is not drawn";
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        ExpectDrawnOnceAfter(surface, c.apply);
    }
    TBraskZoneSprite::RevealAll = true;
}

// A zone's label texts are remembered between frames; after each change of what they show,
// the frame must be the one a surface drawing the zone for the first time gives. The
// states come back to earlier ones (a name shown before, a count shown at another spot), and
// a capital's name, drawn underlined, alternates with the plain one.
TEST_F(ZoneDrawing, LabelsRememberedBetweenFramesFollowEveryChange)
{
    struct State
    {
        const char *name;
        int value;
        float resources;
        bool capital;
        int factories;
        int infantry;
    };
    const State states[] = {{"West", 5, 3.f, false, 2, 4},   {"West", 6, 3.f, false, 2, 4},
                            {"Westmark", 6, -2.5f, false, 3, 4}, {"Westmark", 6, -2.5f, true, 3, 5},
                            {"West", 6, 0.f, false, 0, 2},   {"", 7, 12.f, false, 4, 0},
                            {"West", 7, 12.f, true, 4, 0},   {"", 8, 12.f, false, 4, 0},
                            {"West", 0, 12.f, false, 2, 3},
                            {"West", 5, 3.f, false, 2, 4}};
    auto apply = [](TBraskZone *zone, const State &s) {
        zone->SetName(QString::fromLatin1(s.name));
        zone->SetValue(s.value);
        zone->SetResources(s.resources);
        zone->SetCapital(s.capital);
        zone->SetFactories(s.factories);
        zone->SetForceCount(0, utInfantry, quint16(s.infantry));
    };
    west->SetOriginalOwner(west->Owner());
    for (const State &s : states) {
        SCOPED_TRACE(s.name + std::string(" ") + std::to_string(s.value) + (s.capital ? " capital" : ""));
        apply(west, s);
        const QImage remembered = Frame();
        // The same map and state on a new surface, whose sprites have drawn nothing yet.
        TBraskEngine freshEngine;
        TZoneSpriteSurface fresh;
        TNation *nation = ShowMap(freshEngine, fresh, dir.filePath(QStringLiteral("draw.mapset")));
        TBraskZone *freshWest = freshEngine.ZoneByName(QStringLiteral("West"));
        freshWest->SetOwner(nation);
        freshWest->SetOriginalOwner(nation);
        apply(freshWest, s);
        fresh.SetBounds(0, 0, 240, 200);
        fresh.RebuildAndRender();
        EXPECT_EQ(remembered, fresh.FrameImage());
        freshEngine.SetZoneSpriteSurface(nullptr);
    }
}
