#pragma once

#include "map/view/BackgroundEngine.h"
#include "map/view/MapSetPictures.h"
#include "map/ZoneGraph.h"
#include "map/ZoneHitIndex.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteEngine.h"
#include "sprite/SpriteSurface.h"

#include <QImage>
#include <QRegion>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TCompressedBitmapSpriteFactory;
class TMapSet;
class TZoneSpriteSurface;

// The sprite that draws one zone: its outline and its name.
class TZoneSprite : public TSprite
{
public:
    explicit TZoneSprite(TZone *zone);

    TZone *Zone() const { return m_zone; }
    // Drawn as a white highlight.
    TDrawnValue<bool, TSprite> Selected{this, false};

    void GetBounds(TRect &rect) const override;
    void Render(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas) override;
    // The zone's outline, data and marker spots report their changes through its graph, the
    // surface (TZone::Changed, ZoneOutlineChanged, BuildGridPoints).
    // Descendants that draw more must see that what they read reports its changes too.
    bool ReportsChanges() const override { return true; }
    virtual void DrawOutline(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas);
    virtual void DrawLabel(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas);

    // Outline point i in window pixels, drawn 2 pixels inside the zone's border.
    QPoint ScreenPoint(int index) const;
    // A point computed in 64 bits, held within the range of 32-bit coordinates.
    static QPoint ViewPoint(qint64 x, qint64 y);

protected:
    int OffsetX() const;
    int OffsetY() const;

private:
    TZone *m_zone;
};

// The map view: a sprite surface that loads a map set (background bitmaps, zones, links),
// draws the background and one sprite per zone over it, builds a preview of the whole map,
// computes the marker spots inside each zone and reports the zone that was clicked.
class TZoneSpriteSurface : public TSpriteSurface, public TZoneGraph
{
public:
    using TZoneSpriteEvent = std::function<std::unique_ptr<TZoneSprite>(TZoneSpriteSurface *sender, TZone *zone)>;
    using TZoneEvent = std::function<void(TZoneSpriteSurface *sender, TZone *zone)>;

    TZoneSpriteSurface();
    ~TZoneSpriteSurface() override;

    // Assigning loads the map set (nothing happens for the current file name or a file that
    // does not exist). Raises ELoadError naming the file and line when a line fails.
    const QString &MapSetFile() const { return m_mapSetFile; }
    void SetMapSetFile(const QString &fileName);
    // The map set the last load read, for its document to take (once); none before a load or
    // once taken.
    std::unique_ptr<TMapSet> TakeMapSet();
    // Names the map set saved under another name, without a load.
    void RenameMapSetFile(const QString &fileName) { m_mapSetFile = fileName; }

    qint32 GridMarginTop = 16;
    qint32 GridWidth = 20;
    qint32 GridHeight = 26;
    // Marker spots a zone can hold at most: more than its markers can ever use.
    qint32 MaxGridPoints = 256;
    qint32 PreviewWidth = 172;
    qint32 PreviewHeight = 132;
    bool ShowBackground() const { return m_showBackground; }
    void SetShowBackground(bool value);
    bool ShowZones() const { return m_showZones; }
    void SetShowZones(bool value);

    TZoneSpriteEvent OnCreateZoneSprite;
    TZoneEvent OnZoneClick;
    // Problems that do not stop a load (a malformed outline).
    std::function<void(const QString &message)> OnLoadWarning;

    // The largest map: element positions and sizes stay within this many pixels of the
    // origin, where their float positions are exact.
    static constexpr qint32 kMaxMapExtent = TMapSetPictureReader::kMaxMapExtent;
    // A map without background elements has no plane; its marker spots are searched within
    // this many pixels right of and below the origin.
    static constexpr qint32 kPlanelessExtent = 1 << 16;

    TBackgroundEngine &BackgroundEngine() { return *m_backgroundEngine; }
    TSpriteEngine &ZoneEngine() { return *m_zoneEngine; }
    const QImage &Preview() const { return m_preview; }
    int BitmapFactoryCount() const { return int(m_factories.size()); }

    // Reads the background again from the picture lines of `set` (its bitmaps from the
    // working folder), as a load does, the zones kept. The new background is read whole
    // before the old one goes: an error (ELoadError naming the map set's line) leaves it.
    void ReloadBackground(const TMapSet &set);
    // Places the sprite of the element of "Element" line number `element` (counting the
    // element lines from 0) at (x, y) on the map.
    void MoveElement(int element, qint32 x, qint32 y);
    // The element whose bitmap covers the map point, the one drawn on top first: its number
    // among the element lines, -1 for none.
    int ElementAt(int mapX, int mapY) const;
    QPoint ElementPosition(int element) const;

    void FitVirtualSize();
    void BuildGridPoints();
    void ZoneChanged(TZone *) override { Invalidate(); }
    void BuildPreview();
    // The first zone in map order whose bounds and region hold the map point, or none.
    TZone *ZoneAt(int mapX, int mapY) const;
    // Zones came or went by a map set edit (InsertZone, TakeZone): the marker spots of those
    // added, the hit index and the preview follow.
    void ZonesAddedOrRemoved(const std::vector<TZone *> &added);
    // The index the hit test reads, built at the end of each load.
    const TZoneHitIndex &HitIndex() const { return m_hitIndex; }

    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;

protected:
    void ZoneAdded(TZone *zone) override;
    void ZoneRemoving(TZone *zone) override;
    // An edited outline: its marker spots and its place in the hit index follow (its sprite
    // reads the zone's bounds), at the cost of that one zone.
    void ZoneOutlineChanged(TZone *zone) override;
    // Clears the frame to AutoBlankColorIndex, but for the elements' rectangles: where the map's elements do not reach (a map
    // smaller than the view, gaps between elements, the background hidden) no pixel of an
    // earlier frame may stay.
    void PrepareFrame(TDIBCanvas *dibCanvas) override;

private:
    // The window pixels the background's elements are sure to write in this frame.
    QRegion BackgroundCover(const TDIBCanvas &dibCanvas) const;
    using Factory = TMapSetBitmap;
    void LoadMapSet(const QString &fileName);
    void ClearMap();
    void IndexZoneBounds();
    void BuildZoneGridPoints(TZone *zone, std::vector<std::pair<int, int>> &spans, std::vector<int> &scratch);
    void CollectGridPoints(const TZone *zone, TPointList &points, std::vector<std::pair<int, int>> &spans,
                           std::vector<int> &scratch) const;

    QString m_mapSetFile;
    bool m_showBackground = true;
    bool m_showZones = true;
    std::unique_ptr<TBackgroundEngine> m_backgroundEngine;
    std::unique_ptr<TSpriteEngine> m_zoneEngine;
    QImage m_preview;
    std::vector<std::unique_ptr<Factory>> m_factories;
    TZoneHitIndex m_hitIndex;
    std::unique_ptr<TMapSet> m_readSet;
    // The background's sprites in "Element" line order (owned by the background engine).
    std::vector<TSprite *> m_elements;
};
