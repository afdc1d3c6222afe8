/*
 * Loads a map set into two sprite engines, one for background pictures and one for zones, and
 * turns mouse clicks into zones. SetMapSetFile drives it: it clears the old map, offers each line
 * to the graph builder and then to its own picture handling, and afterwards derives the virtual
 * size, grid points, preview and hit rows. The engines own the sprites, which hold plain pointers
 * to zones and factories, so ClearMap drops the sprites first. Drawing subtracts the surface
 * offset from map coordinates, and MouseDown adds it back.
 */
#include "map/ZoneSpriteSurface.h"

#include "map/CompressedBitmapSprite.h"
#include "map/MapFonts.h"
#include "map/MapSetFile.h"
#include "model/StringUtils.h"
#include "sprite/OffscreenCanvas.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

// ---- TZoneSprite ----

TZoneSprite::TZoneSprite(TZone *zone) : m_zone(zone) {}

void TZoneSprite::GetBounds(TRect &rect) const
{
    const TBounds &b = m_zone->Bounds();
    rect = {b.Left, b.Top, b.Right, b.Bottom};
}

int TZoneSprite::OffsetX() const { return Surface ? Surface->OffsetX() : 0; }
int TZoneSprite::OffsetY() const { return Surface ? Surface->OffsetY() : 0; }

// Pulls the point two pixels towards the zone's centre on each axis before scrolling it. With the
// centre at x 50, a point at 10 moves to 12 and one at 90 to 88; a point level with the centre
// takes the -2 branch. `index` must be below PointCount, as nothing checks it here.
QPoint TZoneSprite::ScreenPoint(int index) const
{
    QPoint p = m_zone->PointArray()[size_t(index)];
    const QPoint c = m_zone->Center();
    p.rx() += p.x() < c.x() ? 2 : -2;
    p.ry() += p.y() < c.y() ? 2 : -2;
    const QPoint position = GetPosition();
    return {p.x() - OffsetX() + position.x(), p.y() - OffsetY() + position.y()};
}

void TZoneSprite::Render(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas)
{
    DrawOutline(canvas, dibCanvas);
    DrawLabel(canvas, dibCanvas);
}

void TZoneSprite::DrawOutline(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas)
{
    const int count = m_zone->PointCount();
    // ScreenPoint(0) below would read past the end of an empty point list.
    if (count == 0)
        return;
    // A selected zone is drawn with the canvas's true-colour pen, the others with a palette index
    // on the DIB canvas. The point list is not closed, so both branches end with a line back to
    // the first point.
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
        // The canvas is passed in from outside, so the wide pen must not stay set for whatever
        // draws on it next.
        canvas->Pen.Width = 1;
        return;
    }
    dibCanvas->PenColor = quint16(m_zone->ColorIndex());
    const QPoint first = ScreenPoint(0);
    dibCanvas->MoveTo(first.x(), first.y());
    for (int i = 1; i < count; ++i) {
        const QPoint p = ScreenPoint(i);
        dibCanvas->LineTo(p.x(), p.y());
    }
    dibCanvas->LineTo(first.x(), first.y());
}

void TZoneSprite::DrawLabel(OffscreenCanvas *canvas, TDIBCanvas *)
{
    // Sea zones get no label. The point test also guards the front() call below.
    if (m_zone->IsSea() != 0 || m_zone->PointCount() == 0)
        return;
    canvas->Brush.Style = Qt::SolidPattern;
    canvas->Brush.Color = Qt::black;
    canvas->Font = MapLabelFont();
    canvas->FontColor = Qt::white;
    // The label hangs on the first outline point as stored, without the two-pixel pull or the
    // sprite position that ScreenPoint adds.
    const QPoint p = m_zone->PointArray().front();
    canvas->TextOut(p.x() - OffsetX(), p.y() - OffsetY(), QLatin1Char(' ') + m_zone->Name() + QLatin1Char(' '));
}

// ---- TZoneSpriteSurface ----

// A "Bitmap" line's factory, with the picture it was made from while the load runs.
struct TZoneSpriteSurface::Factory
{
    // The text of the "Bitmap" line, which "Element" lines use as their key.
    QString FileName;
    std::unique_ptr<TCompressedBitmapSpriteFactory> SpriteFactory;
    QImage Picture;
};

TZoneSpriteSurface::TZoneSpriteSurface()
    : m_backgroundEngine(std::make_unique<TSpriteEngine>()), m_zoneEngine(std::make_unique<TSpriteEngine>())
{
    m_backgroundEngine->SetPriority(101);
    m_zoneEngine->SetPriority(100);
    m_backgroundEngine->SetSpriteSurface(this);
    m_zoneEngine->SetSpriteSurface(this);
    SetUseVirtualSize(true);
    SetColorIndexLand(62);
    SetColorIndexSea(218);
}

TZoneSpriteSurface::~TZoneSpriteSurface()
{
    ClearMap();
}

void TZoneSpriteSurface::SetShowBackground(bool value)
{
    m_showBackground = value;
    m_backgroundEngine->Visible = value;
}

// MouseDown still reports clicks on hidden zones, since ZoneAt tests the zones themselves and not
// the engine's Visible flag.
void TZoneSpriteSurface::SetShowZones(bool value)
{
    m_showZones = value;
    m_zoneEngine->Visible = value;
}

// Sprites go before what they point to: zone sprites keep a raw TZone pointer, and background
// sprites a raw pointer to a factory in m_factories.
void TZoneSpriteSurface::ClearMap()
{
    m_backgroundEngine->Clear();
    m_zoneEngine->Clear();
    m_hitRows.clear();
    ClearGraph();
    m_factories.clear();
}

void TZoneSpriteSurface::ZoneAdded(TZone *zone)
{
    std::unique_ptr<TZoneSprite> sprite = OnCreateZoneSprite ? OnCreateZoneSprite(this, zone)
                                                             : std::make_unique<TZoneSprite>(zone);
    // The zone gets a non-owning pointer, taken before the move because `sprite` is null
    // afterwards. The engine becomes the owner.
    zone->SetSprite(sprite.get());
    m_zoneEngine->AddSprite(std::move(sprite));
}

void TZoneSpriteSurface::SetMapSetFile(const QString &fileName)
{
    if (QFileInfo(fileName).fileName() == QFileInfo(m_mapSetFile).fileName() || !QFileInfo(fileName).isFile())
        return;
    SetVirtualWidth(0);
    SetVirtualHeight(0);
    m_mapSetFile = fileName;
    ClearMap();

    TMapSetGraphBuilder graph(*this, fileName, OnLoadWarning);
    ReadMapSetLines(fileName, [&](QStringView keyword, const QString &value, int lineNumber) {
        // Lines the graph builder takes end here; the rest are tried as picture lines, and other
        // keywords are ignored.
        if (graph.HandleLine(keyword, value, lineNumber))
            return;
        try {
            if (keyword == QLatin1String("Bitmap")) {
                auto factory = std::make_unique<Factory>();
                factory->FileName = value;
                QFile file(value);
                if (!file.open(QIODevice::ReadOnly))
                    throw EFileError(QStringLiteral("Cannot open file \"%1\": %2").arg(value, file.errorString()));
                const QByteArray bytes = file.readAll();
                factory->SpriteFactory = std::make_unique<TCompressedBitmapSpriteFactory>();
                factory->SpriteFactory->LoadBitmapBytes(bytes, value);
                // The same bytes are decoded a second time into a plain image, which supplies the
                // palette and the source for BuildPreview. Data that cannot be decoded gives a
                // null image, whose format also fails the test below.
                factory->Picture = QImage::fromData(bytes, "BMP");
                if (factory->Picture.format() != QImage::Format_Indexed8)
                    throw EBraskError(QStringLiteral("Only 256 color bitmaps are supported"));
                if (ColorPalette())
                    ColorPalette()->LoadFromBitmap(factory->Picture);
                m_factories.push_back(std::move(factory));
                RebuildAndRender();
            } else if (keyword == QLatin1String("Element")) {
                // The value reads as key:x,y, so "hills.bmp:120,40" places the picture of
                // "hills.bmp" at x 120, y 40. The factory must already be in m_factories, so its
                // "Bitmap" line has to come earlier.
                QStringView rest(value);
                const QStringView key = NextToken(rest, QLatin1Char(':'));
                const int x = NextTokenInt(rest, QLatin1Char(','));
                const int y = NextTokenInt(rest, QLatin1Char(','));
                Factory *found = nullptr;
                for (const std::unique_ptr<Factory> &f : m_factories)
                    if (key.compare(f->FileName, Qt::CaseInsensitive) == 0) {
                        found = f.get();
                        break;
                    }
                if (!found)
                    throw EBraskError(QStringLiteral("No \"Bitmap\" line before this element names %1").arg(key));
                std::unique_ptr<TSprite> sprite = found->SpriteFactory->CreateSprite();
                sprite->SetX(float(x));
                sprite->SetY(float(y));
                sprite->Factory = found->SpriteFactory.get();
                m_backgroundEngine->AddSprite(std::move(sprite));
            }
        } catch (const ELoadError &) {
            // Already names its file and line, so it passes unchanged instead of being wrapped
            // again by the next handler.
            throw;
        } catch (const EBraskError &e) {
            throw ELoadError(fileName, lineNumber, keyword.toString(), e.Message());
        }
    });
    graph.Finish();

    Render();
    // The order matters: BuildPreview scales by the virtual size and IndexZoneBounds takes its row
    // count from it, so both follow FitVirtualSize. The pictures can be released only after
    // BuildPreview has read them.
    FitVirtualSize();
    BuildGridPoints();
    BuildPreview();
    IndexZoneBounds();
    for (const std::unique_ptr<Factory> &f : m_factories)
        f->Picture = QImage(); // the pictures are only needed while loading
}

// The map reaches as far as the furthest right and bottom edges of the background pictures. Two
// pictures 640 wide at x 0 and x 640 give a width of 1280; without pictures both sizes stay 0.
void TZoneSpriteSurface::FitVirtualSize()
{
    SetVirtualWidth(0);
    SetVirtualHeight(0);
    qint32 width = 0;
    qint32 height = 0;
    for (qsizetype i = 0; i < m_backgroundEngine->SpriteCount(); ++i) {
        const TSprite *sprite = m_backgroundEngine->Sprites(i);
        const QPoint p = sprite->GetPosition();
        // The cast holds because SetMapSetFile gives its background sprites only factories of this
        // type.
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
    // A step of zero or less would keep the loops below from ever ending.
    if (GridWidth <= 0 || GridHeight <= 0)
        return;
    for (int i = 0; i < ZoneCount(); ++i) {
        TZone *zone = Zones(i);
        TPointList &points = zone->EnsureGridPoints();
        points.Clear();
        if (zone->PointCount() == 0)
            continue;
        const TBounds &b = zone->Bounds();
        // Rows start at the first outline point plus the margin, not at the top of the bounds.
        // With Left 10, Right 50 and GridWidth 10, the columns are 10, 20 and 30, as x must stay
        // below 40. Only the cell's top left corner is tested against the region. The 64-bit
        // counters cannot overflow near the int limits.
        for (qint64 y = qint64(zone->PointArray().front().y()) + GridMarginTop; y < qint64(b.Bottom) - GridHeight; y += GridHeight)
            for (qint64 x = b.Left; x < qint64(b.Right) - GridWidth; x += GridWidth)
                if (zone->Region().Contains(int(x), int(y)))
                    points.Add(QPoint(int(x), int(y)));
    }
}

void TZoneSpriteSurface::BuildPreview()
{
    if (PreviewWidth <= 0 || PreviewHeight <= 0)
        return;
    QImage preview(PreviewWidth, PreviewHeight, QImage::Format_Indexed8);
    QList<QRgb> colours = m_factories.empty() ? QList<QRgb>(256, qRgb(0, 0, 0)) : m_factories.front()->Picture.colorTable();
    // Padded to 256 entries so that each possible pixel byte has a colour.
    while (colours.size() < 256)
        colours.append(qRgb(0, 0, 0));
    preview.setColorTable(colours);
    preview.fill(0);
    if (VirtualWidth() > 0 && VirtualHeight() > 0) {
        const double sx = double(PreviewWidth) / VirtualWidth();
        const double sy = double(PreviewHeight) / VirtualHeight();
        for (qsizetype i = 0; i < m_backgroundEngine->SpriteCount(); ++i) {
            const TSprite *sprite = m_backgroundEngine->Sprites(i);
            const Factory *factory = nullptr;
            for (const std::unique_ptr<Factory> &f : m_factories)
                if (f->SpriteFactory.get() == sprite->Factory)
                    factory = f.get();
            if (!factory || factory->Picture.isNull())
                continue;
            const QImage &picture = factory->Picture;
            const QPoint p = sprite->GetPosition();
            const int left = int(std::nearbyint(p.x() * sx));
            const int top = int(std::nearbyint(p.y() * sy));
            // The extra pixel covers gaps left by rounding and keeps the divisors below from being
            // zero for tiny pictures. For a 1000 wide map and a 200 wide preview, a picture 500
            // wide at x 500 spans 100 to 201 and is clipped at 200.
            const int right = left + int(std::nearbyint(picture.width() * sx)) + 1;
            const int bottom = top + int(std::nearbyint(picture.height() * sy)) + 1;
            // Nearest-neighbour stretch of the palette indices into the rectangle.
            for (int y = std::max(0, top); y < std::min(bottom, PreviewHeight); ++y) {
                // Since y stays below `bottom`, the result stays below the picture's height: row
                // 30 of 61 in a picture 300 high reads source row 147. Bytes can be copied as they
                // are because loading accepts only 8-bit indexed pictures.
                const int srcY = int(qint64(y - top) * picture.height() / (bottom - top));
                const uchar *src = picture.constScanLine(srcY);
                uchar *dst = preview.scanLine(y);
                for (int x = std::max(0, left); x < std::min(right, PreviewWidth); ++x)
                    dst[x] = src[qint64(x - left) * picture.width() / (right - left)];
            }
        }
    }
    m_preview = preview;
}

// Lists each zone in the horizontal strips its bounds touch. If a strip were 32 high, bounds from
// 40 to 100 would go into strips 1 to 3. Clamping keeps zones that stick out of the map within the
// table, and a surplus entry does no harm because ZoneAt tests the exact bounds. Without a virtual
// height there are no strips, and ZoneAt walks the zones.
void TZoneSpriteSurface::IndexZoneBounds()
{
    m_hitRows.clear();
    const int rows = VirtualHeight() > 0 ? VirtualHeight() / m_hitRowHeight + 1 : 0;
    m_hitRows.resize(size_t(rows));
    for (int i = 0; i < ZoneCount(); ++i) {
        const TBounds &b = Zones(i)->Bounds();
        if (b.Bottom < b.Top)
            continue;
        const int first = std::max(0, b.Top / m_hitRowHeight);
        const int last = std::min(rows - 1, b.Bottom / m_hitRowHeight);
        for (int r = first; r <= last; ++r)
            m_hitRows[size_t(r)].push_back(i);
    }
}

TZone *TZoneSpriteSurface::ZoneAt(int mapX, int mapY) const
{
    auto hit = [mapX, mapY](const TZone *zone) {
        const TBounds &b = zone->Bounds();
        return mapX >= b.Left && mapX < b.Right && mapY >= b.Top && mapY < b.Bottom
            && zone->Region().Contains(mapX, mapY);
    };
    // Integer division rounds towards zero, so a small negative y would otherwise land in strip 0.
    const int row = mapY >= 0 ? mapY / m_hitRowHeight : -1;
    if (row >= 0 && size_t(row) < m_hitRows.size()) {
        // Every zone whose bounds reach this row is listed in it, in map order, so the first
        // hit is the first zone of the map.
        for (int index : m_hitRows[size_t(row)])
            if (hit(Zones(index)))
                return Zones(index);
        return nullptr;
    }
    // Reached for points above or below the strips, where zones may still lie outside the
    // pictures' area.
    for (int i = 0; i < ZoneCount(); ++i)
        if (hit(Zones(i)))
            return Zones(i);
    return nullptr;
}

void TZoneSpriteSurface::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    TSpriteSurface::MouseDown(button, shift, x, y);
    if (!OnZoneClick)
        return;
    // ZoneAt expects map coordinates, so the scroll offset is added: a click at x 30 with an
    // offset of 200 looks up x 230. A click outside the zones raises no event.
    if (TZone *zone = ZoneAt(x + OffsetX(), y + OffsetY()))
        OnZoneClick(this, zone);
}
