#pragma once

#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskZone.h"
#include "sprite/OffscreenCanvas.h"

#include <vector>

class QImage;

// The game's drawing of one scenario zone: outline in the owner's colour, boxes along
// defended borders, the label (capital flag, name, value, resources) and a grid of markers
// with their counts, cut off with "[more]".
class TBraskZoneSprite : public TZoneSprite
{
public:
    explicit TBraskZoneSprite(TBraskZone *zone);

    // The zone it was made for, which the sprite does not hold twice.
    TBraskZone *BraskZone() const { return static_cast<TBraskZone *>(Zone()); }

    void DrawOutline(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas) override;
    void DrawLabel(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas) override;

    // The seven pictures (8-bit, widths multiples of 4): factory, resource, the 320 x 128
    // unit strip, capital flag, port, airfield, rocket.
    static void SetZoneIcons(const QImage &factory, const QImage &resource, const QImage &units,
                             const QImage &capitalFlag, const QImage &port, const QImage &airfield,
                             const QImage &rocket);
    // When true every zone shows its rockets, units and resources.
    static TDrawnValue<bool, TSharedDrawing> RevealAll;

private:
    // The edges of this zone that a neighbour's outline shares, by index, one entry per
    // matching edge of the neighbour.
    std::vector<int> SharedEdges(const TZone *neighbor) const;
};
