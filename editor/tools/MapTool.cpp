/*
 * Passes a tool's request for a repaint on to the page.
 */
#include "editor/tools/MapTool.h"

#include "editor/MapPage.h"

void TMapTool::UpdateOverlay() const
{
    m_page.UpdateToolOverlay();
}
