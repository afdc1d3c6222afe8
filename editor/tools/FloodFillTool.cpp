/*
 * Finds the connected land around a clicked zone and passes the whole list to the page's FloodFill
 * in one call. A click on sea or on no zone gives an empty list.
 */
#include "editor/tools/FloodFillTool.h"

#include "editor/MapPage.h"
#include "editor/PromptService.h"
#include "model/BraskEngine.h"

#include <QSet>

bool TFloodFillTool::Press(const TMapToolEvent &event)
{
    if (event.button != Qt::LeftButton)
        return false;
    TMapPage &page = Page();
    page.Prompts().Run([&] { page.FloodFill(ConnectedArea(page.ZoneAt(event.map))); });
    return true;
}

QList<TBraskZone *> TFloodFillTool::ConnectedArea(TBraskZone *zone)
{
    QList<TBraskZone *> area;
    if (!zone || zone->IsSea() == 1)
        return area;
    // The owner may be null, in which case the area is made of unowned land.
    const TNation *owner = zone->Owner();
    QSet<TZone *> seen{zone};
    area << zone;
    // Breadth first over land neighbours of the same owner; the list is its own queue.
    for (qsizetype i = 0; i < area.size(); ++i)
        for (TZone *next : area.at(i)->NeighborList()) {
            if (seen.contains(next))
                continue;
            // Zones that are turned down are marked too, so each is judged once.
            seen.insert(next);
            TBraskZone *land = next->AsBraskZone();
            if (land && land->IsSea() != 1 && land->Owner() == owner)
                area << land;
        }
    return area;
}
