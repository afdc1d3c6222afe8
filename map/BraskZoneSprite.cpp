#include "map/BraskZoneSprite.h"

#include "map/LineDDA.h"
#include "map/MapFonts.h"
#include "model/BraskEngine.h"
#include "sprite/Bitmap8.h"
#include "sprite/OffscreenCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

TDrawnValue<bool, TSharedDrawing> TBraskZoneSprite::RevealAll{&SharedDrawing(), false};

namespace {

// The icon pictures and the canvases over their pixel memory; they live until the program ends.
struct ZoneIcon
{
    std::unique_ptr<TBitmap8> Bitmap;
    TDIBCanvas Canvas;
};

struct ZoneIcons
{
    ZoneIcon Factory, Resource, Units, CapitalFlag, Port, Airfield, Rocket;
    bool Set = false;
};

ZoneIcons &Icons()
{
    static ZoneIcons icons;
    return icons;
}

void MakeIcon(ZoneIcon &icon, const QImage &picture)
{
    icon.Bitmap = std::make_unique<TBitmap8>(TBitmap8::FromImage(picture));
    icon.Canvas = TDIBCanvas::CreateFromBitmap(icon.Bitmap.get());
}

// An edge's end point moved 2 pixels toward the zone's centre, in window pixels.
QPoint TowardCenter(QPoint p, QPoint center, int ox, int oy)
{
    return TZoneSprite::ViewPoint(qint64(p.x()) + (p.x() < center.x() ? 2 : -2) - ox,
                                  qint64(p.y()) + (p.y() < center.y() ? 2 : -2) - oy);
}

// The label colours, made once: every frame sets them thousands of times.
const QColor &Black() { static const QColor c(Qt::black); return c; }
const QColor &White() { static const QColor c(Qt::white); return c; }
const QColor &Yellow() { static const QColor c(Qt::yellow); return c; }
const QColor &Aqua() { static const QColor c(0, 255, 255); return c; }
const QColor &Olive() { static const QColor c(128, 128, 0); return c; }
const QColor &Red() { static const QColor c(255, 0, 0); return c; }

// The buffer the label texts are written into, kept between calls: once it has grown,
// drawing a frame's thousands of texts allocates nothing. One per lane of drawing.
QString &LabelText(int lane)
{
    static QString texts[OffscreenCanvas::kLanes];
    return texts[lane];
}

// The rows a text of the label's fonts takes.
qint32 TextRows()
{
    static const qint32 rows = std::max({QFontMetrics(MapSmallFont()).height(),
                                         QFontMetrics(MapSmallUnderlinedFont()).height(),
                                         QFontMetrics(MapLabelFont()).height()});
    return rows;
}

// `text` set to prefix, the number in decimal and suffix.
const QString &SpacedNumber(QString &text, QStringView prefix, qint64 number, QStringView suffix)
{
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.resize(0);
    text.append(prefix).append(QLatin1StringView(digits, end - digits)).append(suffix);
    return text;
}

} // namespace

TBraskZoneSprite::TBraskZoneSprite(TBraskZone *zone) : TZoneSprite(zone), m_braskZone(zone) {}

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
    SharedDrawing().Changed();
}

void TBraskZoneSprite::DrawOutline(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas)
{
    TBraskZone *zone = m_braskZone;
    // The label reads the zone's force table, name and marker spots, which a large map's
    // frame finds out of the cache: they are fetched while the outline is drawn.
    const auto *forces = reinterpret_cast<const char *>(zone->ForcesRow(0).data());
    for (int line = 0; line < TBraskZone::ForceSlotCount * UnitTypeCount * 2; line += 64)
        __builtin_prefetch(forces + line);
    __builtin_prefetch(zone->Name().constData());
    __builtin_prefetch(zone->GridPoints());
    // So are the frame's rows under the start of the label line (the first outline point),
    // which the label's texts then read and write: 12 rows of 64 pixels cover most labels.
    if (zone->IsSea() == 0 && zone->PointCount() > 0 && dibCanvas->Bits()) {
        const qint64 x = qint64(zone->PointArray().front().x()) - OffsetX();
        const qint64 y = qint64(zone->PointArray().front().y()) - OffsetY();
        if (x >= 0 && x + 64 <= dibCanvas->Width() && y >= 0 && y + 12 <= dibCanvas->Height()
            && dibCanvas->BytesPerPixel() == 1)
            for (int r = 0; r < 12; ++r) {
                const uchar *row = dibCanvas->RowAddress(int(y) + r) + x;
                __builtin_prefetch(row, 1);
                __builtin_prefetch(row + 63, 1);
            }
    }
    const quint16 colour = quint16(zone->ColorIndex());
    dibCanvas->PenColor = colour;
    dibCanvas->BrushColor = colour;
    TZoneSprite::DrawOutline(canvas, dibCanvas);
    dibCanvas->BrushColor = colour;

    const int ox = OffsetX();
    const int oy = OffsetY();
    for (int b = 0; b < zone->BorderCount(); ++b) {
        const TBraskZone *neighbor = zone->BorderZone(b);
        const int spacing = (5 - zone->BorderValue(b)) * 5;
        if (spacing <= 0 || !neighbor)
            continue; // values above 4 have no spacing: no boxes
        for (const int e : SharedEdges(canvas ? canvas->Lane() : 0, neighbor)) {
            const auto edge = zone->Edge(e);
            const QPoint p1 = TowardCenter(edge.first, zone->Center(), ox, oy);
            const QPoint p2 = TowardCenter(edge.second, zone->Center(), ox, oy);
            // Only the part of the edge near the canvas is walked; the boxes keep the places
            // they have on the whole edge.
            LineDDAWithin(p1.x(), p1.y(), p2.x(), p2.y(), -2, -2, dibCanvas->Width() + 1, dibCanvas->Height() + 1,
                          [&](int x, int y, qint64 step) {
                              if ((step + 1) % spacing == 0)
                                  dibCanvas->FillRect({x - 2, y - 2, x + 2, y + 2});
                          });
        }
    }
}

const std::vector<int> &TBraskZoneSprite::SharedEdges(int lane, const TZone *neighbor)
{
    auto &shared = m_lanes[lane].SharedEdges;
    for (const auto &[zone, edges] : shared)
        if (zone == neighbor)
            return edges;
    std::vector<int> edges;
    const TBraskZone *zone = m_braskZone;
    for (int e = 0; e < zone->PointCount(); ++e) {
        const auto edge = zone->Edge(e);
        for (int f = 0; f < neighbor->PointCount(); ++f)
            if (SameEdge(edge, neighbor->Edge(f)))
                edges.push_back(e);
    }
    shared.emplace_back(neighbor, std::move(edges));
    return shared.back().second;
}

bool TBraskZoneSprite::LaneRows(qint32 &top, qint32 &bottom) const
{
    // Below the outline's rows: the label's line (texts, the capital's flag) from the zone's
    // first point, and the markers at its spots, which lie inside the zone: an icon of 16 rows
    // from a row above the spot, then its count 15 rows below the spot or "[more]" 20 below.
    const ZoneIcons &icons = Icons();
    const qint32 flag = icons.Set ? icons.CapitalFlag.Canvas.Height() : 0;
    OutlineRows(std::max(flag, 20 + TextRows()), top, bottom);
    return true;
}

void TBraskZoneSprite::DrawLabel(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas)
{
    TBraskZone *zone = m_braskZone;
    const TBraskEngine *engine = zone->Engine();
    const int ox = OffsetX();
    const int oy = OffsetY();
    const bool revealed = RevealAll || (engine && engine->ShowAllDetails()) || zone->IsSeen();
    ZoneIcons &icons = Icons();
    QString &text = LabelText(canvas->Lane());
    LabelMemos &memos = m_lanes[canvas->Lane()].Memos;

    if (zone->IsSea() == 0 && zone->PointCount() > 0) {
        canvas->Brush.Style = Qt::SolidPattern;
        canvas->Brush.Color = Black();
        canvas->Font = zone->Capital() ? MapSmallUnderlinedFont() : MapSmallFont();
        canvas->FontColor = zone->TerrainDefense() > 0 ? Yellow() : White();
        const QPoint first = TZoneSprite::ViewPoint(qint64(zone->PointArray().front().x()) - ox,
                                                    qint64(zone->PointArray().front().y()) - oy);
        // Labels far off the view are held short of the 32-bit limit, so the text widths
        // added below cannot overflow.
        int x = std::clamp(first.x(), -(1 << 30), 1 << 30);
        const int y = std::clamp(first.y(), -(1 << 30), 1 << 30);
        if (zone->Capital() && zone->Owner() && zone->Owner() == zone->OriginalOwner()
            && zone->Owner()->MajorPower() && icons.Set) {
            dibCanvas->Draw(x, y, icons.CapitalFlag.Canvas, false);
            x += icons.CapitalFlag.Canvas.Width();
        }
        if (zone->Value() >= 1) {
            const QString &name = zone->Name();
            auto nameText = [&]() -> const QString & {
                text.resize(0);
                return text.append(QLatin1Char(' ')).append(name).append(QLatin1Char(' '));
            };
            if (zone->Capital()) {
                // Drawn underlined, not through the memo, which then holds nothing to reuse.
                memos.NameShown = QString();
                memos.NamePlain = false;
                canvas->TextOut(x, y, nameText());
                canvas->Font = MapSmallFont();
                // The width is that of the plain font, not of the underlined one drawn.
                x += canvas->TextWidth(text);
            } else {
                // The same name is the same string: the memo holds the zone's name's text.
                const bool same = memos.NamePlain && name.constData() == memos.NameShown.constData()
                    && name.size() == memos.NameShown.size();
                memos.NameShown = name;
                memos.NamePlain = true;
                x += canvas->TextOut(x, y, memos.Name, same, nameText);
            }
        }
        canvas->Font = MapSmallFont();
        canvas->FontColor = Black();
        if (const qint32 value = zone->Value(); value >= 1) {
            canvas->Brush.Color = White();
            const bool same = value == memos.ValueShown;
            memos.ValueShown = value;
            x += canvas->TextOut(x, y, memos.Value, same,
                                 [&]() -> const QString & { return SpacedNumber(text, u" ", value, u" "); });
        }
        const int resources = int(std::trunc(zone->Resources()));
        if (revealed && resources != 0) {
            canvas->Brush.Color = zone->Resources() < 0 ? Red() : Olive();
            const bool same = resources == memos.ResourcesShown;
            memos.ResourcesShown = resources;
            x += canvas->TextOut(x, y, memos.Resources, same,
                                 [&]() -> const QString & { return SpacedNumber(text, u" R", resources, u" "); });
        }
    }

    // Markers, on land and sea.
    canvas->Font = MapSmallFont();
    canvas->FontColor = White();
    canvas->Brush.Style = Qt::SolidPattern;
    canvas->Brush.Color = Black();
    int nextSpot = 0;
    bool moreMarkers = false;
    const int spots = zone->GridPointCount();
    // A marker with a count (which draws nothing when 0) or, with kNoCount, without one.
    constexpr qint64 kNoCount = std::numeric_limits<qint64>::min();
    auto marker = [&](const ZoneIcon &icon, int column, int row, qint64 count, int unitType) {
        if (count == 0)
            return;
        if (nextSpot >= spots) {
            moreMarkers = true;
            return;
        }
        const QPoint grid = zone->GridPoint(nextSpot);
        const QPoint spot = TZoneSprite::ViewPoint(std::clamp<qint64>(qint64(grid.x()) - ox, -(1 << 30), 1 << 30),
                                                   std::clamp<qint64>(qint64(grid.y()) - oy, -(1 << 30), 1 << 30));
        if (icons.Set)
            dibCanvas->CopyRect(spot.x(), spot.y() - 1, icon.Canvas,
                                {column * 20, row * 16, column * 20 + 20, row * 16 + 16}, false);
        if (count != kNoCount) {
            const bool landInSea = unitType >= 0 && UnitTypeClass[size_t(unitType)] == 0 && zone->IsSea() == 1;
            canvas->FontColor = landInSea ? Aqua() : White();
            if (memos.Counts.size() <= size_t(nextSpot))
                memos.Counts.resize(size_t(nextSpot) + 1, {kNoCount, {}});
            auto &[shown, memo] = memos.Counts[size_t(nextSpot)];
            const bool same = shown == count;
            shown = count;
            canvas->TextOut(spot.x(), spot.y() + 15, memo, same,
                            [&]() -> const QString & { return SpacedNumber(text, u" ", count, u"  "); });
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
        const int majors = engine ? engine->MajorPowerCount() : 0;
        for (int slot = 0; slot < TBraskZone::ForceSlotCount; ++slot) {
            int row;
            if (slot < majors && engine && slot < engine->NationCount())
                row = engine->Nations(slot)->ColorIndex();
            else if (slot == 7)
                row = 7;
            else
                continue;
            if (row > 7)
                row = 7; // a colour choice beyond the strip draws with the shared row
            // The types with units, found without a branch per type: most counts are 0.
            const auto &forces = zone->ForcesRow(slot);
            quint32 present = 0;
            for (int type = 0; type < UnitTypeCount; ++type)
                present |= quint32(forces[size_t(type)] > 0) << type;
            for (; present != 0; present &= present - 1) {
                const int type = std::countr_zero(present);
                marker(icons.Units, type, row, forces[size_t(type)], type);
            }
        }
    }
    if (moreMarkers && spots > 0) {
        canvas->FontColor = Black();
        canvas->Brush.Color = Yellow();
        const QPoint grid = zone->GridPoint(spots - 1);
        const QPoint last = TZoneSprite::ViewPoint(std::clamp<qint64>(qint64(grid.x()) - ox, -(1 << 30), 1 << 30),
                                                   std::clamp<qint64>(qint64(grid.y()) - oy, -(1 << 30), 1 << 30));
        static const QString more = QStringLiteral("[more]");
        canvas->TextOut(last.x(), last.y() + 20, memos.More, true, []() -> const QString & { return more; });
    }
}
