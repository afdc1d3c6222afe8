#pragma once

#include "map/ZoneSpriteSurface.h"
#include "model/BraskZone.h"
#include "sprite/OffscreenCanvas.h"

#include <utility>
#include <vector>

class QImage;

// The game's drawing of one scenario zone: outline in the owner's colour, boxes along
// defended borders, the label (capital flag, name, value, resources) and a grid of markers
// with their counts, cut off with "[more]".
class TBraskZoneSprite : public TZoneSprite
{
public:
    explicit TBraskZoneSprite(TBraskZone *zone);

    TBraskZone *BraskZone() const { return m_braskZone; }

    void DrawOutline(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas) override;
    void DrawLabel(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas) override;
    // What the sprite keeps while drawing (label memos, shared edges) is kept per lane of the
    // canvas; its rows reach below the outline by the label's height and down to the counts
    // and "[more]" under its marker spots.
    bool LaneRows(qint32 &top, qint32 &bottom) const override;

    // The seven pictures (8-bit, widths multiples of 4): factory, resource, the 320 x 128
    // unit strip, capital flag, port, airfield, rocket.
    static void SetZoneIcons(const QImage &factory, const QImage &resource, const QImage &units,
                             const QImage &capitalFlag, const QImage &port, const QImage &airfield,
                             const QImage &rocket);
    // When true every zone shows its rockets, units and resources.
    static TDrawnValue<bool, TSharedDrawing> RevealAll;

private:
    // The edges of this zone that a neighbour's outline shares, by index, one entry per
    // matching edge of the neighbour. Outlines never change, so each neighbour's list is
    // found once, when a defended border with it is first drawn.
    const std::vector<int> &SharedEdges(int lane, const TZone *neighbor);

    TBraskZone *m_braskZone;

    // What the label's texts showed when last drawn, with their memos: a text whose value
    // is unchanged is drawn without being built or looked up again.
    struct LabelMemos
    {
        OffscreenCanvas::TTextMemo Name, Value, Resources, More;
        QString NameShown; // shares the zone's name while it is unchanged
        bool NamePlain = false;
        qint32 ValueShown = 0;
        qint32 ResourcesShown = 0;
        // Per marker spot: the count shown there.
        std::vector<std::pair<qint64, OffscreenCanvas::TTextMemo>> Counts;
    };
    // What one lane of drawing keeps: each lane is drawn by one thread at a time.
    struct Lane
    {
        LabelMemos Memos;
        std::vector<std::pair<const TZone *, std::vector<int>>> SharedEdges;
    };
    Lane m_lanes[OffscreenCanvas::kLanes];
};
