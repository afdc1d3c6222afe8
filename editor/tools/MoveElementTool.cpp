/*
 * Drags a background element from an Alt press to the release. Press records the element, its
 * position, the mouse and a drag number, from which Move works out each new position.
 */
#include "editor/tools/MoveElementTool.h"

#include "editor/MapPage.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "map/view/ZoneSpriteSurface.h"

bool TMoveElementTool::Press(const TMapToolEvent &event)
{
    if (event.button != Qt::LeftButton || !(event.modifiers & Qt::AltModifier) || !Page().Document().MapSet())
        return false;
    TZoneSpriteSurface *surface = Page().Surface();
    m_element = surface->ElementAt(event.map.x(), event.map.y());
    if (m_element < 0)
        return false;
    m_start = event.map;
    m_origin = surface->ElementPosition(m_element);
    m_drag = Page().Document().NextMapSetDrag();
    return true;
}

bool TMoveElementTool::Move(const TMapToolEvent &event)
{
    if (m_element < 0)
        return false;
    if (!(event.buttons & Qt::LeftButton)) {
        // The release went elsewhere (outside the window): the drag ends here.
        m_element = -1;
        return false;
    }
    const int element = m_element;
    // Measured from the press, not the last step: pressed at (100,50) on an element at (90,40), a
    // mouse at (105,50) puts it at (95,40).
    const QPoint to = m_origin + (event.map - m_start);
    Page().Prompts().Run([&] { Page().Document().MoveElement(element, to, m_drag); });
    return true;
}

bool TMoveElementTool::Release(const TMapToolEvent &event)
{
    if (m_element < 0 || event.button != Qt::LeftButton)
        return false;
    // The left button is passed as held, since Move would otherwise end the drag without this last
    // step.
    Move({event.map, event.window, Qt::NoButton, Qt::LeftButton, event.modifiers});
    m_element = -1;
    return true;
}
