/*
 * Turns two clicks on zones into one ToggleLink call on the document. Between the clicks m_first
 * holds the index of the first zone, and PaintOverlay draws the pending line from it to m_mouse.
 */
#include "editor/tools/LinkZonesTool.h"

#include "editor/MapPage.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "map/view/ZoneSpriteSurface.h"

#include <QKeyEvent>
#include <QPainter>

void TLinkZonesTool::Cancel()
{
    m_first = -1;
    m_mouse.reset();
}

bool TLinkZonesTool::Press(const TMapToolEvent &event)
{
    if (event.button != Qt::LeftButton)
        return false;
    TMapPage &page = Page();
    const TZone *zone = page.Surface()->ZoneAt(event.map.x(), event.map.y());
    const int index = zone ? page.Surface()->IndexOf(zone) : -1;
    // A second click on the first zone drops it as well, so a zone is never linked to itself.
    if (index < 0 || index == m_first) {
        m_first = -1;
    } else if (m_first < 0) {
        m_first = index;
    } else {
        const int first = m_first;
        // Cleared before the edit runs, so the next click starts a new pair whether or not the
        // link was changed.
        m_first = -1;
        page.Prompts().Run([&] { page.Document().ToggleLink(first, index); });
    }
    UpdateOverlay();
    return true;
}

bool TLinkZonesTool::Move(const TMapToolEvent &event)
{
    m_mouse = event.map;
    if (m_first >= 0)
        UpdateOverlay();
    return false;
}

bool TLinkZonesTool::KeyPress(const QKeyEvent &event)
{
    if (event.key() != Qt::Key_Escape || m_first < 0)
        return false;
    Cancel();
    UpdateOverlay();
    return true;
}

void TLinkZonesTool::PaintOverlay(QPainter &painter) const
{
    const TZoneSpriteSurface *surface = Page().Surface();
    // The index is checked against the surface's present zone count before it is used.
    if (m_first < 0 || m_first >= surface->ZoneCount() || !m_mouse)
        return;
    painter.setPen(QPen(Qt::yellow, 2, Qt::DashLine));
    painter.drawLine(Page().MapToWindow(surface->Zones(m_first)->Center()), Page().MapToWindow(*m_mouse));
}
