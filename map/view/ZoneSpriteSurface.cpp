/*
 * Shows a map set as background pictures and zones, and finds the zone or element at a map
 * position. A load hands each line to the graph builder first and to the picture reader if the
 * builder does not take it. The virtual size is then fitted to the pictures, and the grid spots
 * and the preview are worked out from that size, so the order of those steps matters. Two sprite
 * engines own the sprites; zones and the element list hold plain pointers to them, and background
 * sprites point to their factories. Changes to zones or elements refresh what was derived from
 * them and invalidate the frame.
 */
#include "map/view/ZoneSpriteSurface.h"

#include "map/view/CompressedBitmapSprite.h"
#include "map/view/MapFonts.h"
#include "map/MapSet.h"
#include "map/MapSetFile.h"
#include "model/text/AnsiText.h"
#include "map/view/MapSetPictures.h"
#include "model/text/StringUtils.h"
#include "sprite/OffscreenCanvas.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QRegion>
#include <climits>
#include <cmath>
#include <cstring>

// ---- TZoneSprite ----

TZoneSprite::TZoneSprite(TZone *zone) : m_zone(zone) {}

void TZoneSprite::GetBounds(TRect &rect) const
{
    // The zone's own bounds, which follow its outline: a map's zones do not keep them twice.
    const TBounds &b = m_zone->Bounds();
    rect = {b.Left, b.Top, b.Right, b.Bottom};
}

// A sprite that is on no surface is drawn unscrolled.
int TZoneSprite::OffsetX() const { return Surface ? Surface->OffsetX() : 0; }
int TZoneSprite::OffsetY() const { return Surface ? Surface->OffsetY() : 0; }

QPoint TZoneSprite::ViewPoint(qint64 x, qint64 y)
{
    // Outline coordinates may lie anywhere in 32 bits; the sums are made in 64 and held
    // within 32, where the canvases clip them.
    auto hold = [](qint64 v) { return int(std::clamp<qint64>(v, INT_MIN, INT_MAX)); };
    // For example 3000000000 becomes 2147483647, where a plain cast would turn it negative and put
    // the point on the other side of the view.
    return {hold(x), hold(y)};
}

// Pulls each outline point two pixels towards the zone's centre on both axes, then scrolls it into
// the view. With the centre at x = 100, a point at 40 goes to 42 and one at 160 to 158; a point
// level with the centre takes the -2. DrawOutline repeats this sum for unselected zones, so the
// two must change together.
QPoint TZoneSprite::ScreenPoint(int index) const
{
    const QPoint p = m_zone->PointArray()[size_t(index)];
    const QPoint c = m_zone->Center();
    const QPoint position = GetPosition();
    return ViewPoint(qint64(p.x()) + (p.x() < c.x() ? 2 : -2) - OffsetX() + position.x(),
                     qint64(p.y()) + (p.y() < c.y() ? 2 : -2) - OffsetY() + position.y());
}

void TZoneSprite::Render(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas)
{
    // The outline goes first so that the label's black box lies over it.
    DrawOutline(canvas, dibCanvas);
    DrawLabel(canvas, dibCanvas);
}

// A selected zone is drawn with the canvas pen in white, two pixels wide; any other zone is drawn
// on the 8-bit canvas with its own palette index. Both paths draw from point to point and then
// back to the first, as the stored outline is not closed by the drawing itself.
void TZoneSprite::DrawOutline(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas)
{
    const int count = m_zone->PointCount();
    if (count == 0)
        return;
    if (Selected) {
        canvas->Pen.Color = Qt::white;
        canvas->Pen.Width = 2;
        canvas->Pen.Style = Qt::SolidLine;
        const QPoint first = ScreenPoint(0);
        canvas->MoveTo(first.x(), first.y());
        for (int i = 1; i < count; ++i) {
            const QPoint p = ScreenPoint(i);
            canvas->LineTo(p.x(), p.y());
        }
        canvas->LineTo(first.x(), first.y());
        // The pen belongs to the canvas, so the width is put back to 1 for whatever is drawn with
        // it next.
        canvas->Pen.Width = 1;
        return;
    }
    dibCanvas->PenColor = quint16(m_zone->ColorIndex());
    // ScreenPoint's arithmetic, with the centre, the offsets and the position read once.
    const QPoint c = m_zone->Center();
    const QPoint position = GetPosition();
    const qint64 dx = qint64(position.x()) - OffsetX();
    const qint64 dy = qint64(position.y()) - OffsetY();
    auto view = [&](QPoint p) {
        return ViewPoint(qint64(p.x()) + (p.x() < c.x() ? 2 : -2) + dx, qint64(p.y()) + (p.y() < c.y() ? 2 : -2) + dy);
    };
    const std::vector<QPoint> &points = m_zone->PointArray();
    const QPoint first = view(points[0]);
    dibCanvas->MoveTo(first.x(), first.y());
    for (int i = 1; i < count; ++i) {
        const QPoint p = view(points[size_t(i)]);
        dibCanvas->LineTo(p.x(), p.y());
    }
    dibCanvas->LineTo(first.x(), first.y());
}

void TZoneSprite::DrawLabel(OffscreenCanvas *canvas, TDIBCanvas *)
{
    // Sea zones carry no label, and front() below needs at least one outline point.
    if (m_zone->IsSea() != 0 || m_zone->PointCount() == 0)
        return;
    canvas->Brush.Style = Qt::SolidPattern;
    canvas->Brush.Color = Qt::black;
    canvas->Font = MapLabelFont();
    canvas->FontColor = Qt::white;
    // The text starts at the first outline point itself, without the two-pixel inset. The spaces
    // around the name widen the black box beyond the letters.
    const QPoint p = m_zone->PointArray().front();
    const QPoint at = ViewPoint(qint64(p.x()) - OffsetX(), qint64(p.y()) - OffsetY());
    canvas->TextOut(at.x(), at.y(), QLatin1Char(' ') + m_zone->Name() + QLatin1Char(' '));
}

// ---- TZoneSpriteSurface ----

TZoneSpriteSurface::TZoneSpriteSurface()
    : m_backgroundEngine(std::make_unique<TBackgroundEngine>()), m_zoneEngine(std::make_unique<TSpriteEngine>())
{
    m_backgroundEngine->SetPriority(101);
    m_zoneEngine->SetPriority(100);
    m_backgroundEngine->SetSpriteSurface(this);
    m_zoneEngine->SetSpriteSurface(this);
    SetUseVirtualSize(true);
    // The map is drawn again only when something it shows has changed: an idle map view
    // costs next to nothing.
    SetSkipUnchangedFrames(true);
    SetColorIndexLand(62);
    SetColorIndexSea(218);
}

TZoneSpriteSurface::~TZoneSpriteSurface()
{
    // Runs while the engines and factories still exist, so the sprites go in ClearMap's order and
    // not in the order the members are destroyed.
    ClearMap();
}

void TZoneSpriteSurface::SetShowBackground(bool value)
{
    m_showBackground = value;
    // BackgroundCover reads this flag: with the background hidden it reports no cover, and
    // PrepareFrame blanks the whole view.
    m_backgroundEngine->Visible = value;
}

void TZoneSpriteSurface::SetShowZones(bool value)
{
    m_showZones = value;
    m_zoneEngine->Visible = value;
}

// The plain pointers in the element list are dropped before the sprites they point to, and the
// factories go last because the background sprites refer to them.
void TZoneSpriteSurface::ClearMap()
{
    m_elements.clear();
    m_backgroundEngine->Clear();
    m_backgroundEngine->ForgetPicture();
    m_zoneEngine->Clear();
    m_hitIndex.Clear();
    ClearGraph();
    m_factories.clear();
}

void TZoneSpriteSurface::PrepareFrame(TDIBCanvas *dibCanvas)
{
    if (AutoBlank())
        return;
    // Only what the background's elements leave uncovered is cleared: each writes every
    // pixel of its rectangle, and they usually cover the whole view.
    const QRegion bare = QRegion(0, 0, dibCanvas->Width(), dibCanvas->Height()) - BackgroundCover(*dibCanvas);
    if (bare.isEmpty())
        return;
    // Rows can be filled directly only in an 8-bit top-down canvas that has its pixels at hand.
    // Any other canvas is cleared whole.
    if (dibCanvas->BitDepth() != TBitDepth::bd8 || dibCanvas->BottomUp() || !dibCanvas->Bits()) {
        dibCanvas->Clear(AutoBlankColorIndex());
        return;
    }
    const auto index = uchar(AutoBlankColorIndex());
    // The rectangles of a region do not overlap, and bottom() is the last row inside, hence the
    // <=. In an 800 x 600 view whose left 500 columns are covered, the one rectangle starts at 500
    // and each row gets 300 bytes.
    for (const QRect &rect : bare)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::memset(dibCanvas->RowAddress(y) + rect.left(), index, size_t(rect.width()));
}

// Leaving an element out costs only some needless clearing, but counting one that then moves or
// vanishes would leave old pixels on the screen. In doubt the cover is therefore empty or smaller.
QRegion TZoneSpriteSurface::BackgroundCover(const TDIBCanvas &dibCanvas) const
{
    QRegion cover;
    const TSpriteEngine &engine = *m_backgroundEngine;
    // The engines update after this, in a frame drawn without the unchanged-frame test:
    // only elements that update cannot move, hide or remove count.
    if (!engine.Visible || engine.SpriteSurface() != this || engine.SpriteMover() || WrapHorizontal()
        || WrapVertical())
        return cover;
    for (qsizetype i = 0; i < engine.LiveCount(); ++i) {
        const TSprite *sprite = engine.Sprites(i);
        if (sprite->Visible && !sprite->Dead() && !sprite->Mover && sprite->Lifetime == 0 && sprite->Spin == 0)
            cover += sprite->OpaqueScreenRect(dibCanvas);
    }
    return cover;
}

void TZoneSpriteSurface::ZoneAdded(TZone *zone)
{
    // The hook, when set, supplies the sprite in place of the plain one.
    std::unique_ptr<TZoneSprite> sprite = OnCreateZoneSprite ? OnCreateZoneSprite(this, zone)
                                                             : std::make_unique<TZoneSprite>(zone);
    // The pointer is taken before the move below hands the sprite to the engine; after it, the
    // local unique_ptr is null.
    zone->SetSprite(sprite.get());
    m_zoneEngine->AddSprite(std::move(sprite));
}

void TZoneSpriteSurface::ZoneRemoving(TZone *zone)
{
    if (zone->Sprite()) {
        m_zoneEngine->RemoveSprite(zone->Sprite());
        // The zone must not keep a pointer to a sprite the engine has let go.
        zone->SetSprite(nullptr);
    }
    Invalidate();
}

// Grid spots are worked out for the added zones only, while the hit index and the preview are made
// anew. The two work buffers are shared by all zones of the call to save allocations.
void TZoneSpriteSurface::ZonesAddedOrRemoved(const std::vector<TZone *> &added)
{
    if (GridWidth > 0 && GridHeight > 0) {
        std::vector<std::pair<int, int>> spans;
        std::vector<int> scratch;
        for (TZone *zone : added)
            BuildZoneGridPoints(zone, spans, scratch);
    }
    IndexZoneBounds();
    BuildPreview();
    Invalidate();
}

void TZoneSpriteSurface::SetMapSetFile(const QString &fileName)
{
    // Only the last part of each path is compared, so the directory plays no part in deciding that
    // a map is already loaded. A path that is not an existing file leaves the current map alone.
    if (QFileInfo(fileName).fileName() == QFileInfo(m_mapSetFile).fileName() || !QFileInfo(fileName).isFile())
        return;
    SetVirtualWidth(0);
    SetVirtualHeight(0);
    m_mapSetFile = fileName;
    ClearMap();
    try {
        LoadMapSet(fileName);
    } catch (...) {
        // A failed load leaves no map, not the part read before the failing line, and no
        // name: the same file can be loaded again once it is put right.
        ClearMap();
        m_mapSetFile.clear();
        SetVirtualWidth(0);
        SetVirtualHeight(0);
        m_preview = QImage();
        throw;
    }
}

// Reads the whole file into a set, then builds zones and pictures line by line. Errors pass
// through to SetMapSetFile, which clears what was built up to then.
void TZoneSpriteSurface::LoadMapSet(const QString &fileName)
{
    // The set of an earlier load goes first, so a load that fails leaves none to take.
    m_readSet.reset();
    auto read = std::make_unique<TMapSet>(TMapSet::Parse(ReadFileBytes(fileName)));
    const TMapSet &set = *read;
    TMapSetGraphBuilder graph(*this, fileName, OnLoadWarning);
    TMapSetPictureReader pictures(fileName, m_factories);
    for (int i = 0; i < set.LineCount(); ++i) {
        // A true result means the graph builder has used the line, and the picture reader never
        // sees it.
        if (graph.HandleLine(set, i))
            continue;
        TMapSetElement element;
        switch (pictures.HandleLine(set, i, element)) {
        case TMapSetPictureReader::TLine::Bitmap:
            // The preview is drawn from the runs at the end of the load.
            if (ColorPalette())
                ColorPalette()->LoadFromColorTable(m_factories.back()->SpriteFactory->ColorTable());
            RebuildAndRender();
            break;
        case TMapSetPictureReader::TLine::Element: {
            std::unique_ptr<TSprite> sprite = element.Bitmap->SpriteFactory->CreateSprite();
            sprite->SetX(float(element.X));
            sprite->SetY(float(element.Y));
            // FitVirtualSize and BuildPreview cast this pointer back to the compressed factory, so
            // a background sprite must carry a factory of that type or none.
            sprite->Factory = element.Bitmap->SpriteFactory.get();
            m_elements.push_back(m_backgroundEngine->AddSprite(std::move(sprite)));
            break;
        }
        case TMapSetPictureReader::TLine::Other:
            break;
        }
    }
    graph.Finish();

    Render();
    // Must come before the grid spots and the preview: both read the virtual size, the first as
    // the limit of its search and the second as its scale.
    FitVirtualSize();
    BuildGridPoints();
    BuildPreview();
    IndexZoneBounds();
    // Kept only once all steps have succeeded.
    m_readSet = std::move(read);
}

// Hands over ownership: a second call gives null until another map has been loaded.
std::unique_ptr<TMapSet> TZoneSpriteSurface::TakeMapSet()
{
    return std::move(m_readSet);
}

// The size reaches from the origin to the furthest right and bottom edges of the pictures. One 640
// wide at x = 640 gives 1280, and the same one at x = -100 reaches only to 540. Without pictures
// the size stays 0 x 0.
void TZoneSpriteSurface::FitVirtualSize()
{
    SetVirtualWidth(0);
    SetVirtualHeight(0);
    qint32 width = 0;
    qint32 height = 0;
    for (qsizetype i = 0; i < m_backgroundEngine->SpriteCount(); ++i) {
        const TSprite *sprite = m_backgroundEngine->Sprites(i);
        const QPoint p = sprite->GetPosition();
        const auto *factory = static_cast<const TCompressedBitmapSpriteFactory *>(sprite->Factory);
        if (!factory)
            continue;
        width = std::max(width, p.x() + factory->Width());
        height = std::max(height, p.y() + factory->Height());
    }
    SetVirtualWidth(width);
    SetVirtualHeight(height);
}

void TZoneSpriteSurface::BuildGridPoints()
{
    // A grid without a size leaves the zones' spots as they are.
    if (GridWidth <= 0 || GridHeight <= 0)
        return;
    Invalidate();
    // Spots are only searched where they can be drawn: on the map's plane (for a map without
    // a background, within kPlanelessExtent of the origin), and a zone takes no more than
    // MaxGridPoints. The work is then bounded by the drawable area, however large an
    // outline's coordinates are.
    std::vector<std::pair<int, int>> spans;
    std::vector<int> scratch;
    for (int i = 0; i < ZoneCount(); ++i)
        BuildZoneGridPoints(Zones(i), spans, scratch);
}

void TZoneSpriteSurface::BuildZoneGridPoints(TZone *zone, std::vector<std::pair<int, int>> &spans,
                                             std::vector<int> &scratch)
{
    TPointList points;
    CollectGridPoints(zone, points, spans, scratch);
    // Stored even when empty, so that spots from an earlier outline do not remain.
    zone->SetGridPoints(points);
}

void TZoneSpriteSurface::CollectGridPoints(const TZone *zone, TPointList &points,
                                           std::vector<std::pair<int, int>> &spans, std::vector<int> &scratch) const
{
    const qint64 planeRight = VirtualWidth() > 0 ? VirtualWidth() : kPlanelessExtent;
    const qint64 planeBottom = VirtualHeight() > 0 ? VirtualHeight() : kPlanelessExtent;
    // The lower of the surface's own limit and what a zone can hold.
    const qint64 most = std::min<qint64>(MaxGridPoints, TZone::kMaxGridPoints);
    if (zone->PointCount() == 0)
        return;
    const TBounds &b = zone->Bounds();
    // Rows are counted from the first outline point plus the margin, not from the top of the
    // bounds, whereas columns are counted from the left bound.
    const qint64 firstY = qint64(zone->PointArray().front().y()) + GridMarginTop;
    // A grid cell's height is taken off the bottom bound, and its width off the right one below,
    // so that a whole cell starting at a spot fits within the zone's bounds.
    const qint64 endY = std::min<qint64>(qint64(b.Bottom) - GridHeight, planeBottom);
    const qint64 endX = std::min<qint64>(qint64(b.Right) - GridWidth, planeRight);
    // The grid's first row and column as the full search would have them, moved
    // forward by whole grid steps onto the plane.
    auto firstOnPlane = [](qint64 start, qint64 step) {
        // Rounds up to whole steps, so the grid keeps its phase: a start of -25 with step 10 moves
        // by (25 + 9) / 10 * 10 = 30, to 5.
        return start >= 0 ? start : start + (-start + step - 1) / step * step;
    };
    const qint64 firstX = firstOnPlane(b.Left, GridWidth);
    if (firstX >= endX)
        return; // no column of the grid on the plane
    for (qint64 y = firstOnPlane(firstY, GridHeight); y < endY && points.Count() < most; y += GridHeight) {
        // The cast is exact, as y is at least 0 here and below the plane's bottom.
        zone->Region().RowSpans(int(y), spans, scratch);
        for (const auto &[from, to] : spans) {
            // Grid columns x = Left + k * GridWidth inside [from, to).
            const qint64 start = std::max<qint64>(firstX, from);
            // Rounds up to the first column at or after the start. With Left = -25, a width of 10
            // and a span from 12, k = (37 + 9) / 10 = 4 and x = -25 + 40 = 15. The start is never
            // left of the bound, so the division has no negative operand.
            const qint64 k = (start - b.Left + GridWidth - 1) / GridWidth;
            for (qint64 x = b.Left + k * GridWidth; x < to && x < endX && points.Count() < most; x += GridWidth)
                points.Add(QPoint(int(x), int(y)));
        }
    }
}

void TZoneSpriteSurface::ZoneOutlineChanged(TZone *zone)
{
    if (GridWidth > 0 && GridHeight > 0) {
        std::vector<std::pair<int, int>> spans;
        std::vector<int> scratch;
        BuildZoneGridPoints(zone, spans, scratch);
    }
    // Marks just this zone as moved, which is cheaper than a new index while an outline is being
    // edited.
    m_hitIndex.ZoneMoved(IndexOf(zone));
    // Zones tested on their own cost each hit test a visit: past a few, the index is made anew.
    if (m_hitIndex.MovedCount() > 64)
        IndexZoneBounds();
    Invalidate();
}

// Draws a small picture of the background elements, in the colours of the first bitmap. Without a
// virtual size it stays filled with index 0.
void TZoneSpriteSurface::BuildPreview()
{
    if (PreviewWidth <= 0 || PreviewHeight <= 0)
        return;
    QImage preview(PreviewWidth, PreviewHeight, QImage::Format_Indexed8);
    QList<QRgb> colours = m_factories.empty() ? QList<QRgb>() : m_factories.front()->SpriteFactory->ColorTable();
    // Fills a short table up with black, so every 8-bit index has a colour.
    colours.resize(256, qRgb(0, 0, 0));
    preview.setColorTable(colours);
    preview.fill(0);
    if (VirtualWidth() > 0 && VirtualHeight() > 0) {
        const double sx = double(PreviewWidth) / VirtualWidth();
        const double sy = double(PreviewHeight) / VirtualHeight();
        for (qsizetype i = 0; i < m_backgroundEngine->SpriteCount(); ++i) {
            const TSprite *sprite = m_backgroundEngine->Sprites(i);
            const auto *factory = static_cast<const TCompressedBitmapSpriteFactory *>(sprite->Factory);
            if (!factory || factory->Width() <= 0 || factory->Height() <= 0)
                continue;
            const TCompressedBitmap &bitmap = factory->CompressedBitmap();
            const qint64 w = bitmap.Width, h = bitmap.Height;
            const QPoint p = sprite->GetPosition();
            const int left = int(std::nearbyint(p.x() * sx));
            const int top = int(std::nearbyint(p.y() * sy));
            // The extra pixel lets neighbouring pictures overlap instead of showing a gap after
            // rounding. It also keeps the width and height at 1 or more, so the divisions below
            // never divide by zero.
            const int right = left + int(std::nearbyint(w * sx)) + 1;
            const int bottom = top + int(std::nearbyint(h * sy)) + 1;
            // Nearest-neighbour stretch of the palette indices into the rectangle, reading
            // only the rows it samples, from the runs.
            const int firstY = std::max(0, top), endY = std::min(bottom, PreviewHeight);
            const int firstX = std::max(0, left), endX = std::min(right, PreviewWidth);
            if (firstY >= endY || firstX >= endX)
                continue;
            // Stays below h because y - top is less than bottom - top: with h = 600, top = 0 and
            // bottom = 61, the last row 60 reads 36000 / 61 = 590.
            auto sourceRow = [&](int y) { return qint32((y - top) * h / (bottom - top)); };
            std::vector<qint32> rows;
            // Source rows never decrease as y grows, so comparing with the last entry removes
            // every duplicate and leaves the ascending list DecodeRows needs.
            for (int y = firstY; y < endY; ++y)
                if (rows.empty() || rows.back() != sourceRow(y))
                    rows.push_back(sourceRow(y));
            bitmap.DecodeRows(rows, [&](qint32 row, const uchar *src) {
                // When a picture is enlarged, several preview rows share one source row, and each
                // of them is filled here.
                for (int y = firstY; y < endY; ++y) {
                    if (sourceRow(y) != row)
                        continue;
                    uchar *dst = preview.scanLine(y);
                    for (int x = firstX; x < endX; ++x)
                        dst[x] = src[(x - left) * w / (right - left)];
                }
            });
        }
    }
    m_preview = preview;
}

void TZoneSpriteSurface::IndexZoneBounds()
{
    m_hitIndex.Build(*this);
}

TZone *TZoneSpriteSurface::ZoneAt(int mapX, int mapY) const
{
    return m_hitIndex.ZoneAt(*this, mapX, mapY);
}

void TZoneSpriteSurface::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    TSpriteSurface::MouseDown(button, shift, x, y);
    if (!OnZoneClick)
        return;
    // The mouse position is relative to the view; adding the scroll offsets gives map coordinates.
    // A click outside the zones reports nothing.
    if (TZone *zone = ZoneAt(x + OffsetX(), y + OffsetY()))
        OnZoneClick(this, zone);
}

// Reads all pictures of the set into local lists before touching the current ones, so a refused
// line raises its error with the old background still in place. Zone lines are not acted on.
void TZoneSpriteSurface::ReloadBackground(const TMapSet &set)
{
    std::vector<std::unique_ptr<Factory>> factories;
    std::vector<std::unique_ptr<TSprite>> sprites;
    TMapSetPictureReader pictures(m_mapSetFile, factories);
    for (int i = 0; i < set.LineCount(); ++i) {
        TMapSetElement element;
        if (pictures.HandleLine(set, i, element) != TMapSetPictureReader::TLine::Element)
            continue;
        std::unique_ptr<TSprite> sprite = element.Bitmap->SpriteFactory->CreateSprite();
        sprite->SetX(float(element.X));
        sprite->SetY(float(element.Y));
        sprite->Factory = element.Bitmap->SpriteFactory.get();
        sprites.push_back(std::move(sprite));
    }
    // The old sprites go before the factories they were made by.
    m_elements.clear();
    m_backgroundEngine->Clear();
    m_backgroundEngine->ForgetPicture();
    // Moving the list keeps the factories at their addresses, so the pointers stored in the new
    // sprites stay good.
    m_factories = std::move(factories);
    for (std::unique_ptr<TSprite> &sprite : sprites)
        m_elements.push_back(m_backgroundEngine->AddSprite(std::move(sprite)));
    // The last bitmap decides the palette, as in a load.
    if (ColorPalette() && !m_factories.empty())
        ColorPalette()->LoadFromColorTable(m_factories.back()->SpriteFactory->ColorTable());
    RebuildAndRender();
    // The preview is scaled by the virtual size, so the size is fitted first.
    FitVirtualSize();
    BuildPreview();
    Invalidate();
}

// Elements are numbered from 0 in the order of their lines. A number out of range is ignored.
void TZoneSpriteSurface::MoveElement(int element, qint32 x, qint32 y)
{
    if (element < 0 || element >= int(m_elements.size()))
        return;
    m_elements[size_t(element)]->SetX(float(x));
    m_elements[size_t(element)]->SetY(float(y));
    m_backgroundEngine->ForgetPicture();
    // The moved picture may have set the map's right or bottom edge, so the size is measured again
    // before the preview uses it.
    FitVirtualSize();
    BuildPreview();
    Invalidate();
}

QPoint TZoneSpriteSurface::ElementPosition(int element) const
{
    // A number out of range gives 0,0, which is also a valid position, so the result alone does
    // not tell whether the element exists.
    if (element < 0 || element >= int(m_elements.size()))
        return {};
    return m_elements[size_t(element)]->GetPosition();
}

int TZoneSpriteSurface::ElementAt(int mapX, int mapY) const
{
    // Bounds hold their right and bottom pixels. The last element line is drawn first,
    // underneath: the first line that covers the point is the one seen there.
    for (int i = 0; i < int(m_elements.size()); ++i) {
        TRect bounds;
        m_elements[size_t(i)]->GetBounds(bounds);
        if (mapX >= bounds.Left && mapX <= bounds.Right && mapY >= bounds.Top && mapY <= bounds.Bottom)
            return i;
    }
    // No element covers the point.
    return -1;
}
