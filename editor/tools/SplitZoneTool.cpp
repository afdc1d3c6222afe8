/*
 * Collects the two ends of a cut in map points and hands them to the document. An engaged m_from
 * means a line is open; m_mouse follows the pointer for the preview and for Enter. Both ways of
 * ending the line clear m_from before they split.
 */
#include "editor/tools/SplitZoneTool.h"

#include "editor/EditorPrompts.h"
#include "editor/MapPage.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskZone.h"
#include "model/text/Errors.h"

#include <QKeyEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

// Does not repaint by itself; KeyPress calls UpdateOverlay after it.
void TSplitZoneTool::Cancel()
{
    m_from.reset();
    m_mouse.reset();
}

bool TSplitZoneTool::Press(const TMapToolEvent &event)
{
    if (event.button != Qt::LeftButton)
        return false;
    if (!m_from) {
        m_from = event.map;
    } else {
        const QPoint from = *m_from;
        // Cleared before Split, so no line is open while the name is asked for, and a refused name
        // does not bring it back.
        m_from.reset();
        Split(from, event.map);
    }
    UpdateOverlay();
    return true;
}

bool TSplitZoneTool::Move(const TMapToolEvent &event)
{
    // Recorded even with no line open, so Enter has an end point right after the first click.
    m_mouse = event.map;
    if (m_from)
        UpdateOverlay();
    return false;
}

bool TSplitZoneTool::KeyPress(const QKeyEvent &event)
{
    if (!m_from)
        return false;
    if (event.key() == Qt::Key_Escape) {
        Cancel();
    } else if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && m_mouse) {
        const QPoint from = *m_from;
        m_from.reset();
        Split(from, *m_mouse);
    } else {
        return false;
    }
    UpdateOverlay();
    return true;
}

void TSplitZoneTool::Split(QPoint from, QPoint to)
{
    TMapPage &page = Page();
    // The zone the cut crosses holds the middle of the line.
    const QPoint middle = (from + to) / 2;
    TZone *zone = page.Surface()->ZoneAt(middle.x(), middle.y());
    TBraskZone *split = zone ? zone->AsBraskZone() : nullptr;
    page.Prompts().Run([&] {
        if (!split)
            throw EBraskError(u"Draw the cut across a zone, from border to border"_s);
        // A zone named "North" is offered as "North 2"; declining the query leaves the document
        // unchanged.
        QString name = split->Name() + u" 2"_s;
        if (!page.Prompts().Prompts().InputQuery(&page, u"Split Zone"_s, u"Name of the new zone:"_s, name))
            return;
        page.Document().SplitZone(split, from, to, name.trimmed());
    });
}

void TSplitZoneTool::PaintOverlay(QPainter &painter) const
{
    if (!m_from || !m_mouse)
        return;
    painter.setPen(QPen(Qt::yellow, 2, Qt::DashLine));
    // Converted at each paint, so the line keeps its place on the map when the view moves.
    painter.drawLine(Page().MapToWindow(*m_from), Page().MapToWindow(*m_mouse));
}
