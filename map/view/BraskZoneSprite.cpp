/*
 * Draws one zone in two passes: DrawOutline paints the border and the boxes along shared edges,
 * DrawLabel the text line and then the markers. Both read the zone model afresh at each call and
 * subtract the view offset, so the sprite itself stores no drawing state. The icon pictures are
 * shared by all zones and come from SetZoneIcons; until it has run, text and counts are drawn
 * without pictures. What a viewer may see is settled once at the top of DrawLabel and applied to
 * resources, rockets and units.
 */
#include "map/view/BraskZoneSprite.h"

#include "map/LineDDA.h"
#include "map/view/MapFonts.h"
#include "model/BraskEngine.h"
#include "sprite/Bitmap8.h"
#include "sprite/OffscreenCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

TDrawnValue<bool, TSharedDrawing> TBraskZoneSprite::RevealAll{&SharedDrawing(), false};

namespace {

// The icon pictures and the canvases over their pixel memory; they live until the program ends.
struct ZoneIcon
{
    // Canvas is made from this object's raw pointer, so the bitmap has to stay alive as long as
    // the canvas is in use. Being declared first, it is also destroyed last.
    std::unique_ptr<TBitmap8> Bitmap;
    TDIBCanvas Canvas;
};

struct ZoneIcons
{
    ZoneIcon Factory, Resource, Units, CapitalFlag, Port, Airfield, Rocket;
    // Stays false until all seven icons are made; DrawLabel tests it before it touches a canvas.
    bool Set = false;
};

ZoneIcons &Icons()
{
    static ZoneIcons icons;
    return icons;
}

void MakeIcon(ZoneIcon &icon, const QImage &picture)
{
    // The assignment frees any earlier bitmap, so the canvas over it must be made anew right
    // after, before anything draws.
    icon.Bitmap = std::make_unique<TBitmap8>(TBitmap8::FromImage(picture));
    icon.Canvas = TDIBCanvas::CreateFromBitmap(icon.Bitmap.get());
}

// An edge's end point moved 2 pixels toward the zone's centre, in window pixels.
QPoint TowardCenter(QPoint p, QPoint center, int ox, int oy)
{
    // With p (100, 50), centre (120, 40) and no offset the result is (102, 48). A coordinate equal
    // to the centre's moves by -2. The sums are in 64 bits because a point minus an offset may not
    // fit in 32.
    return TZoneSprite::ViewPoint(qint64(p.x()) + (p.x() < center.x() ? 2 : -2) - ox,
                                  qint64(p.y()) + (p.y() < center.y() ? 2 : -2) - oy);
}

// Text of a number with spaces around it, as the label and the marker counts write it.
QString Spaced(QStringView prefix, qint64 number, QStringView suffix)
{
    return prefix.toString() + QString::number(number) + suffix.toString();
}

} // namespace

TBraskZoneSprite::TBraskZoneSprite(TBraskZone *zone) : TZoneSprite(zone) {}

void TBraskZoneSprite::SetZoneIcons(const QImage &factory, const QImage &resource, const QImage &units,
                                    const QImage &capitalFlag, const QImage &port, const QImage &airfield,
                                    const QImage &rocket)
{
    ZoneIcons &icons = Icons();
    MakeIcon(icons.Factory, factory);
    MakeIcon(icons.Resource, resource);
    MakeIcon(icons.Units, units);
    MakeIcon(icons.CapitalFlag, capitalFlag);
    MakeIcon(icons.Port, port);
    MakeIcon(icons.Airfield, airfield);
    MakeIcon(icons.Rocket, rocket);
    icons.Set = true;
    // The icons belong to no single sprite, so the change is announced through the shared drawing
    // state.
    SharedDrawing().Changed();
}

void TBraskZoneSprite::DrawOutline(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas)
{
    TBraskZone *zone = BraskZone();
    const quint16 colour = quint16(zone->ColorIndex());
    dibCanvas->PenColor = colour;
    dibCanvas->BrushColor = colour;
    TZoneSprite::DrawOutline(canvas, dibCanvas);
    // Set again so that the boxes do not depend on the brush the base drawing leaves behind.
    dibCanvas->BrushColor = colour;

    const int ox = OffsetX();
    const int oy = OffsetY();
    for (int b = 0; b < zone->BorderCount(); ++b) {
        const TBraskZone *neighbor = zone->BorderZone(b);
        // A higher border value puts the boxes closer together: 0 gives 25 steps between them, 1
        // gives 20, 4 gives 5.
        const int spacing = (5 - zone->BorderValue(b)) * 5;
        if (spacing <= 0 || !neighbor)
            continue; // values above 4 have no spacing: no boxes
        for (const int e : SharedEdges(neighbor)) {
            const auto edge = zone->Edge(e);
            const QPoint p1 = TowardCenter(edge.first, zone->Center(), ox, oy);
            const QPoint p2 = TowardCenter(edge.second, zone->Center(), ox, oy);
            // Only the part of the edge near the canvas is walked; the boxes keep the places
            // they have on the whole edge.
            LineDDAWithin(p1.x(), p1.y(), p2.x(), p2.y(), -2, -2, dibCanvas->Width() + 1, dibCanvas->Height() + 1,
                          [&](int x, int y, qint64 step) {
                              // At spacing 20 the boxes fall on steps 19, 39, 59 and so on, none
                              // at the very start. A box reaches 2 pixels to each side, which is
                              // why the walk also takes in points just outside the canvas.
                              if ((step + 1) % spacing == 0)
                                  dibCanvas->FillRect({x - 2, y - 2, x + 2, y + 2});
                          });
        }
    }
}

// Compares each edge of this zone with each edge of the neighbour, so the cost is the product of
// the two point counts. The indexes come out in ascending order and refer to this zone's edges.
std::vector<int> TBraskZoneSprite::SharedEdges(const TZone *neighbor) const
{
    std::vector<int> edges;
    const TBraskZone *zone = BraskZone();
    for (int e = 0; e < zone->PointCount(); ++e) {
        const auto edge = zone->Edge(e);
        for (int f = 0; f < neighbor->PointCount(); ++f)
            if (SameEdge(edge, neighbor->Edge(f)))
                edges.push_back(e);
    }
    return edges;
}

void TBraskZoneSprite::DrawLabel(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas)
{
    TBraskZone *zone = BraskZone();
    const TBraskEngine *engine = zone->Engine();
    const int ox = OffsetX();
    const int oy = OffsetY();
    // Any one of the three is enough. Name, value, factories, ports and airfields do not depend on
    // it.
    const bool revealed = RevealAll || (engine && engine->ShowAllDetails()) || zone->IsSeen();
    ZoneIcons &icons = Icons();

    // The label hangs on the outline's first point, so a zone without points gets none; sea zones
    // get none either.
    if (zone->IsSea() == 0 && zone->PointCount() > 0) {
        canvas->Brush.Style = Qt::SolidPattern;
        canvas->Brush.Color = Qt::black;
        canvas->Font = zone->Capital() ? MapSmallUnderlinedFont() : MapSmallFont();
        canvas->FontColor = zone->TerrainDefense() > 0 ? QColor(Qt::yellow) : QColor(Qt::white);
        const QPoint first = TZoneSprite::ViewPoint(qint64(zone->PointArray().front().x()) - ox,
                                                    qint64(zone->PointArray().front().y()) - oy);
        // Labels far off the view are held short of the 32-bit limit, so the text widths
        // added below cannot overflow.
        int x = std::clamp(first.x(), -(1 << 30), 1 << 30);
        const int y = std::clamp(first.y(), -(1 << 30), 1 << 30);
        // The flag is drawn while a major power still holds its own original capital. It pushes
        // the rest of the label right by its width.
        if (zone->Capital() && zone->Owner() && zone->Owner() == zone->OriginalOwner()
            && zone->Owner()->MajorPower() && icons.Set) {
            dibCanvas->Draw(x, y, icons.CapitalFlag.Canvas, false);
            x += icons.CapitalFlag.Canvas.Width();
        }
        // A zone of value 0 shows neither name nor value, but may still show its resources.
        if (zone->Value() >= 1) {
            const QString name = u' ' + zone->Name() + u' ';
            canvas->TextOut(x, y, name);
            // The font loses its style: the width is that of the plain font.
            canvas->Font = MapSmallFont();
            x += canvas->TextWidth(name);
        }
        canvas->Font = MapSmallFont();
        canvas->FontColor = Qt::black;
        if (const qint32 value = zone->Value(); value >= 1) {
            canvas->Brush.Color = Qt::white;
            // x grows by what TextOut returns, so each part begins where the one before it ended.
            x += canvas->TextOut(x, y, Spaced(u" ", value, u" "));
        }
        // Truncated toward zero: 0.8 shows nothing, -2.7 shows -2 on red.
        const int resources = int(std::trunc(zone->Resources()));
        if (revealed && resources != 0) {
            canvas->Brush.Color = zone->Resources() < 0 ? QColor(255, 0, 0) : QColor(128, 128, 0);
            x += canvas->TextOut(x, y, Spaced(u" R", resources, u" "));
        }
    }

    // Markers, on land and sea.
    canvas->Font = MapSmallFont();
    canvas->FontColor = Qt::white;
    canvas->Brush.Style = Qt::SolidPattern;
    canvas->Brush.Color = Qt::black;
    // Shared by all marker calls below: each drawn marker takes the next grid point, so the order
    // of the calls decides which ones are left out when the grid is short.
    int nextSpot = 0;
    bool moreMarkers = false;
    const int spots = zone->GridPointCount();
    // A marker with a count (which draws nothing when 0) or, with kNoCount, without one.
    constexpr qint64 kNoCount = std::numeric_limits<qint64>::min();
    auto marker = [&](const ZoneIcon &icon, int column, int row, qint64 count, int unitType) {
        // Tested before the grid is, so an empty count neither uses up a spot nor causes "[more]".
        if (count == 0)
            return;
        if (nextSpot >= spots) {
            moreMarkers = true;
            return;
        }
        const QPoint grid = zone->GridPoint(nextSpot);
        const QPoint spot = TZoneSprite::ViewPoint(std::clamp<qint64>(qint64(grid.x()) - ox, -(1 << 30), 1 << 30),
                                                   std::clamp<qint64>(qint64(grid.y()) - oy, -(1 << 30), 1 << 30));
        // Cells are 20 x 16: column 3, row 2 copies from (60, 32) to (80, 48). Without icons the
        // count is still written and the spot still used.
        if (icons.Set)
            dibCanvas->CopyRect(spot.x(), spot.y() - 1, icon.Canvas,
                                {column * 20, row * 16, column * 20 + 20, row * 16 + 16}, false);
        if (count != kNoCount) {
            // The test for -1 must come first, as unitType is the index into the table.
            const bool landInSea = unitType >= 0 && UnitTypeClass[size_t(unitType)] == 0 && zone->IsSea() == 1;
            canvas->FontColor = landInSea ? QColor(0, 255, 255) : QColor(Qt::white);
            canvas->TextOut(spot.x(), spot.y() + 15, Spaced(u" ", count, u"  "));
        }
        ++nextSpot;
    };

    const TEngineOptions options = engine ? engine->Options() : 0;
    marker(icons.Factory, 0, 0, zone->Factories(), -1);
    if (zone->ResourceMultiple() > 1)
        marker(icons.Resource, 0, 0, zone->ResourceMultiple(), -1);
    if (!HasOption(options, eoAllPorts) && zone->HasPort())
        marker(icons.Port, 0, 0, kNoCount, -1);
    if (!HasOption(options, eoAllAirfields) && zone->HasAirfield())
        marker(icons.Airfield, 0, 0, kNoCount, -1);
    if (revealed) {
        if (zone->Rockets())
            marker(icons.Rocket, 0, 0, kNoCount, -1);
        // Without an engine this is 0, and slot 7 is the one slot drawn.
        const int majors = engine ? engine->MajorPowerCount() : 0;
        for (int slot = 0; slot < TBraskZone::ForceSlotCount; ++slot) {
            int row;
            // The strip's row follows the nation's colour, not its slot. With 5 major powers slots
            // 0 to 4 take their colours' rows, 5 and 6 are skipped and 7 takes row 7.
            if (slot < majors && engine && slot < engine->NationCount())
                row = engine->Nations(slot)->ColorIndex();
            else if (slot == 7)
                row = 7;
            else
                continue;
            if (row > 7)
                row = 7; // a colour choice beyond the strip draws with the shared row
            const auto &forces = zone->ForcesRow(slot);
            for (int type = 0; type < UnitTypeCount; ++type)
                if (forces[size_t(type)] > 0)
                    marker(icons.Units, type, row, forces[size_t(type)], type);
        }
    }
    // With no grid points at all moreMarkers can still be set, and spots - 1 would be -1.
    if (moreMarkers && spots > 0) {
        canvas->FontColor = Qt::black;
        canvas->Brush.Color = Qt::yellow;
        const QPoint grid = zone->GridPoint(spots - 1);
        const QPoint last = TZoneSprite::ViewPoint(std::clamp<qint64>(qint64(grid.x()) - ox, -(1 << 30), 1 << 30),
                                                   std::clamp<qint64>(qint64(grid.y()) - oy, -(1 << 30), 1 << 30));
        canvas->TextOut(last.x(), last.y() + 20, QStringLiteral("[more]"));
    }
}
