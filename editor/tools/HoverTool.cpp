/*
 * Follows the zone under the mouse and publishes its description as the view's tooltip and through
 * HoverTextChanged. Move and Leave both go through Show, which does nothing until the zone differs
 * from the last one.
 */
#include "editor/tools/HoverTool.h"

#include "editor/MapPage.h"
#include "model/BraskEngine.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QToolTip>

using namespace Qt::StringLiterals;

bool THoverTool::Move(const TMapToolEvent &event)
{
    Show(Page().ZoneAt(event.map), event.window);
    return false;
}

void THoverTool::Leave()
{
    // Outside the window no zone is under the mouse, whatever lies beyond the view's edge.
    Show(nullptr, QPoint(-1, -1));
}

void THoverTool::Show(TBraskZone *zone, QPoint at)
{
    if (zone == m_hovered)
        return;
    m_hovered = zone;
    const QString text = HoverText(zone);
    QWidget *view = &Page().SurfaceView();
    view->setToolTip(text);
    // setToolTip does not change a tip already on screen, so that one is shown again with the new
    // text. The empty text for no zone hides it.
    if (QToolTip::isVisible())
        QToolTip::showText(view->mapToGlobal(at), text, view);
    Q_EMIT Page().HoverTextChanged(text);
}

QString THoverTool::HoverText(TBraskZone *zone)
{
    if (!zone)
        return QString();
    const TNation *owner = zone->Owner();
    const QString ownerText = owner ? owner->Name() : u"Unowned"_s;
    if (zone->IsSea() == 1)
        return u"%1 (sea): %2"_s.arg(zone->Name(), ownerText);
    return u"%1: %2, value %3, terrain defense %4"_s.arg(zone->Name(), ownerText)
        .arg(zone->Value())
        .arg(zone->TerrainDefense());
}
