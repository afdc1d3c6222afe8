/*
 * Routes left presses by modifier to the rubber band, to a toggle or back to the caller.
 */
#include "editor/tools/SelectTool.h"

#include "editor/MapPage.h"
#include "editor/PromptService.h"

bool TSelectTool::Press(const TMapToolEvent &event)
{
    if (event.button != Qt::LeftButton)
        return false;
    // Tested before Ctrl, so Ctrl+Shift starts a band.
    if (event.modifiers & Qt::ShiftModifier)
        return m_band.Press(event);
    if (event.modifiers & Qt::ControlModifier) {
        TMapPage &page = Page();
        page.Prompts().Run([&] { page.ToggleZone(page.ZoneAt(event.map)); });
        return true;
    }
    // A plain click is the surface's zone click.
    return false;
}
