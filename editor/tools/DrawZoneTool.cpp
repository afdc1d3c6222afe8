/*
 * Collects the corners of a new outline click by click and hands them to the document as one zone.
 * Press appends a snapped point to m_points, Move only records the mouse for the preview line, and
 * Finish, reached from a double click or an Enter key, empties the list and runs the prompt for
 * the name. Snapping borrows the page's outline tool for its search, so both tools snap with the
 * same reach. Points stay in map coordinates and become window pixels only while painting.
 */
#include "editor/tools/DrawZoneTool.h"

#include "editor/EditorPrompts.h"
#include "editor/MapPage.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "editor/tools/EditOutlineTool.h"
#include "model/text/Errors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>

using namespace Qt::StringLiterals;

void TDrawZoneTool::Cancel()
{
    m_points.clear();
    m_mouse.reset();
}

QPoint TDrawZoneTool::Snapped(const TMapToolEvent &event) const
{
    if (event.modifiers & Qt::ShiftModifier)
        return event.map;
    const TEditOutlineTool &outline = Page().EditOutlineTool();
    // Vertices come first: close to a corner the edge search can hit as well, and would give a
    // point beside the corner.
    if (const std::optional<QPoint> vertex = outline.VertexNear(event.map))
        return *vertex;
    if (const std::optional<TEditOutlineTool::TEdgeHit> edge = outline.EdgeNear(event.map))
        return edge->At;
    return event.map;
}

bool TDrawZoneTool::Press(const TMapToolEvent &event)
{
    if (event.button != Qt::LeftButton)
        return false;
    const QPoint p = Snapped(event);
    // Two clicks in a row that land or snap on the same point add it once.
    if (m_points.empty() || m_points.back() != p)
        m_points.push_back(p);
    UpdateOverlay();
    return true;
}

bool TDrawZoneTool::DoubleClick(const TMapToolEvent &event)
{
    if (event.button != Qt::LeftButton)
        return false;
    // The first press of the double click put its point in.
    Finish();
    return true;
}

bool TDrawZoneTool::Move(const TMapToolEvent &event)
{
    m_mouse = event.map;
    if (!m_points.empty())
        UpdateOverlay();
    return false;
}

bool TDrawZoneTool::KeyPress(const QKeyEvent &event)
{
    if (m_points.empty())
        return false;
    switch (event.key()) {
    case Qt::Key_Escape:
        Cancel();
        break;
    case Qt::Key_Backspace:
        // The check at the top guarantees a point to remove here.
        m_points.pop_back();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Finish();
        break;
    default:
        return false;
    }
    UpdateOverlay();
    return true;
}

void TDrawZoneTool::Finish()
{
    // The list is emptied before the prompt, so a cancelled question or too few points drops the
    // outline for good.
    const std::vector<QPoint> points = m_points;
    m_points.clear();
    UpdateOverlay();
    TMapPage &page = Page();
    page.Prompts().Run([&] {
        if (points.size() < 3)
            throw EBraskError(u"A zone needs three points or more: click them, then press Enter or double-click"_s);
        QString name;
        bool isSea = false;
        if (!page.AskNewZone(name, isSea))
            return;
        page.Document().DrawZone(points, name, isSea);
    });
}

void TDrawZoneTool::PaintOverlay(QPainter &painter) const
{
    if (m_points.empty())
        return;
    QPolygon line;
    for (const QPoint p : m_points)
        line << Page().MapToWindow(p);
    if (m_mouse)
        line << Page().MapToWindow(*m_mouse);
    painter.setPen(QPen(Qt::yellow, 2, Qt::DashLine));
    painter.drawPolyline(line);
    painter.setPen(QPen(Qt::yellow, 1));
    for (const QPoint p : m_points)
        painter.drawRect(QRect(Page().MapToWindow(p) - QPoint(2, 2), QSize(5, 5)));
}
