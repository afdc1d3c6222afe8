/*
 * Turns a left drag into a zone selection. Press sets both corners, moves drag the second one and
 * repaint the overlay, and release clears m_dragging before it gathers the zones. Without that
 * flag, moves, releases and painting do nothing. The corners stay in window pixels until the
 * selection step converts them to map points.
 */
#include "editor/tools/RubberBandTool.h"

#include "editor/MapPage.h"
#include "editor/PromptService.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QPainter>
#include <QRubberBand>
#include <QStyle>
#include <QStyleOptionRubberBand>

namespace {

// A band smaller than this is a click.
constexpr int kBandClick = 3;

} // namespace

void TRubberBandTool::Cancel()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    UpdateOverlay();
}

bool TRubberBandTool::Press(const TMapToolEvent &event)
{
    if (event.button != Qt::LeftButton)
        return false;
    m_dragging = true;
    m_origin = m_corner = event.window;
    UpdateOverlay();
    return true;
}

bool TRubberBandTool::Move(const TMapToolEvent &event)
{
    if (!m_dragging)
        return false;
    m_corner = event.window;
    UpdateOverlay();
    return true;
}

bool TRubberBandTool::Release(const TMapToolEvent &event)
{
    if (!m_dragging)
        return false;
    m_dragging = false;
    UpdateOverlay();
    FinishBand(event);
    return true;
}

void TRubberBandTool::FinishBand(const TMapToolEvent &event)
{
    TMapPage &page = Page();
    const QRect band = QRect(m_origin, event.window).normalized();
    QList<TBraskZone *> zones;
    if (event.modifiers & Qt::ControlModifier)
        zones = page.Selection();
    // QRect counts both corner pixels, so a press at x 10 released at 11 is 2 wide and can be a
    // click, while 12 makes it 3 wide and a band. Both sides must be small: a flat but long drag
    // is a band.
    if (band.width() < kBandClick && band.height() < kBandClick) {
        zones << page.ZoneAt(event.map);
    } else {
        const QRect area(page.WindowToMap(band.topLeft()), page.WindowToMap(band.bottomRight()));
        TZoneSpriteSurface *surface = page.Surface();
        for (int i = 0; i < surface->ZoneCount(); ++i) {
            TZone *zone = surface->Zones(i);
            if (area.contains(zone->Center()))
                zones << zone->AsBraskZone();
        }
    }
    // Null entries, as from a click that hits no zone, must not reach SelectZones; without Ctrl
    // the list may then be empty.
    zones.removeAll(nullptr);
    page.Prompts().Run([&] { page.SelectZones(zones); });
}

void TRubberBandTool::PaintOverlay(QPainter &painter) const
{
    if (!m_dragging)
        return;
    // Drawn as the style draws a rubber band widget.
    QWidget *view = &Page().SurfaceView();
    QStyleOptionRubberBand option;
    option.initFrom(view);
    option.rect = QRect(m_origin, m_corner).normalized();
    option.shape = QRubberBand::Rectangle;
    option.opaque = true;
    view->style()->drawControl(QStyle::CE_RubberBand, &option, &painter, view);
}
