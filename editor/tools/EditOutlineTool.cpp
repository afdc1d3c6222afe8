/*
 * Edits zone outlines by their vertices, and offers a search for the nearest vertex or edge that
 * other tools can call. Press fills m_selected and starts a drag, Move snaps the mouse and sends
 * each step through MoveSelection, and Release only clears the drag flag, since the steps have
 * already gone to the document. The arrow keys share MoveSelection but belong to no drag. The
 * selection is a list of map positions, not of indexes, so it has to change together with the
 * outlines.
 */
#include "editor/tools/EditOutlineTool.h"

#include "editor/MapPage.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "map/MapSet.h"
#include "map/MapSetEditing.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/text/Errors.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The point of segment a-b nearest to p, rounded to the pixel, and its squared distance.
std::pair<QPoint, double> NearestOnSegment(QPoint a, QPoint b, QPoint p)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = dx * dx + dy * dy;
    // t is where p projects on the line, 0 at a and 1 at b, and the clamp keeps it on the segment.
    // An edge of no length takes 0, which avoids dividing by zero. With a (0,0), b (10,0) and p
    // (4,3), t is 40 / 100 = 0.4, the point is (4,0) and the squared distance 9.
    double t = length == 0 ? 0 : ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length;
    t = std::clamp(t, 0.0, 1.0);
    const double x = a.x() + t * dx, y = a.y() + t * dy;
    // The distance is measured to the exact point, before rounding.
    return {QPoint(int(std::lround(x)), int(std::lround(y))), (x - p.x()) * (x - p.x()) + (y - p.y()) * (y - p.y())};
}

} // namespace

int TEditOutlineTool::Reach() const
{
    // At zoom 100 the reach is 5 map pixels, at 50 it is 10 and at 200 it is 500 / 200 = 2. The
    // inner max keeps a zoom of 0 from dividing by zero, the outer one keeps a reach of 1 when
    // zoomed in far.
    return std::max(1, kReach * 100 / std::max(1, Page().Zoom()));
}

std::optional<QPoint> TEditOutlineTool::VertexNear(QPoint map, const std::vector<QPoint> &except) const
{
    const TMapSetEditing *editing = Page().Document().MapSetEditing();
    return editing ? editing->VertexNear(map, Reach(), except) : std::nullopt;
}

std::optional<TEditOutlineTool::TEdgeHit> TEditOutlineTool::EdgeNear(QPoint map) const
{
    const TMapSet *set = Page().Document().MapSet();
    const TZoneSpriteSurface *surface = Page().Surface();
    // Indexes from the surface are used on the set below, so nothing is searched while their zone
    // counts differ.
    if (!set || !surface || surface->ZoneCount() != set->ZoneCount())
        return std::nullopt;
    // An edge near the point borders a zone that holds the point or one within reach of it.
    const int r = Reach();
    std::vector<int> zones;
    for (const QPoint offset : {QPoint(0, 0), QPoint(-r, 0), QPoint(r, 0), QPoint(0, -r), QPoint(0, r)})
        if (const TZone *zone = surface->ZoneAt(map.x() + offset.x(), map.y() + offset.y())) {
            const int index = surface->IndexOf(zone);
            // Several probes can fall in one zone, whose edges need only one pass.
            if (std::find(zones.begin(), zones.end(), index) == zones.end())
                zones.push_back(index);
        }
    std::optional<TEdgeHit> best;
    // Distances are compared squared, without a root. An edge exactly at the reach still counts,
    // and of two equally near edges the later one wins.
    double bestDistance = double(r) * r;
    for (int index : zones) {
        const std::vector<QPoint> &points = set->Zone(index).Points;
        for (size_t i = 0; i < points.size(); ++i) {
            // The modulo closes the outline by joining the last vertex to the first.
            const QPoint a = points[i], b = points[(i + 1) % points.size()];
            const auto [at, distance] = NearestOnSegment(a, b, map);
            if (distance <= bestDistance) {
                best = TEdgeHit{a, b, at};
                bestDistance = distance;
            }
        }
    }
    return best;
}

void TEditOutlineTool::Cancel()
{
    m_dragging = false;
    m_selected.clear();
    m_hover.reset();
}

bool TEditOutlineTool::Press(const TMapToolEvent &event)
{
    if (event.button != Qt::LeftButton || !Page().Document().MapSetEditing())
        return false;
    const std::optional<QPoint> vertex = VertexNear(event.map);
    if (!vertex) {
        if (!(event.modifiers & Qt::ControlModifier))
            m_selected.clear();
        UpdateOverlay();
        // A press off the vertices selects the zone there, as ever.
        return false;
    }
    const auto at = std::find(m_selected.begin(), m_selected.end(), *vertex);
    if (event.modifiers & Qt::ControlModifier) {
        if (at != m_selected.end()) {
            m_selected.erase(at);
            UpdateOverlay();
            return true;
        }
        m_selected.push_back(*vertex);
    } else if (at == m_selected.end()) {
        // A plain press on an unselected vertex makes it the whole selection. On a selected one
        // the selection stays as it is, so that the drag moves all of it.
        m_selected = {*vertex};
    }
    m_dragging = true;
    // Each press that starts a drag takes a number of its own, which its steps pass on to
    // MoveVertices.
    m_drag = Page().Document().NextMapSetDrag();
    m_grabbed = *vertex;
    UpdateOverlay();
    return true;
}

bool TEditOutlineTool::DoubleClick(const TMapToolEvent &event)
{
    if (event.button != Qt::LeftButton || !Page().Document().MapSetEditing())
        return false;
    // On a vertex the second press counts as a press of its own, so a Ctrl double click toggles
    // the vertex twice.
    if (VertexNear(event.map))
        return Press(event);
    const std::optional<TEdgeHit> edge = EdgeNear(event.map);
    if (!edge)
        return false;
    m_dragging = false;
    TMapPage &page = Page();
    page.Prompts().Run([&] {
        // The new vertex becomes the selection only when the document reports that it was
        // inserted.
        if (page.Document().InsertVertex(edge->A, edge->B, edge->At))
            m_selected = {edge->At};
    });
    UpdateOverlay();
    return true;
}

void TEditOutlineTool::MoveSelection(QPoint delta, int drag)
{
    if (delta.isNull() || m_selected.empty())
        return;
    std::vector<std::pair<QPoint, QPoint>> moves;
    moves.reserve(m_selected.size());
    for (const QPoint p : m_selected)
        moves.emplace_back(p, p + delta);
    TMapPage &page = Page();
    bool moved = false;
    try {
        moved = page.Document().MoveVertices(moves, drag);
    } catch (const EBraskError &error) {
        // A refused step of a drag stops the vertices where they are and says why, without a
        // box in the middle of the drag.
        Q_EMIT page.StatusTextRequested(1, error.Message());
        return;
    }
    if (!moved)
        return;
    // Reached only after the document has moved the vertices. After a refusal the old positions
    // stay, and still match the outlines.
    for (QPoint &p : m_selected)
        p += delta;
    m_grabbed += delta;
}

bool TEditOutlineTool::Move(const TMapToolEvent &event)
{
    if (!m_dragging) {
        m_hover = event.map;
        UpdateOverlay();
        return false;
    }
    // The button was let go without a release reaching the tool, so the drag ends without another
    // step.
    if (!(event.buttons & Qt::LeftButton)) {
        m_dragging = false;
        return false;
    }
    QPoint target = event.map;
    // An edge with a selected end moves with the drag, so it is no target for snapping. When the
    // nearest edge is such a one, no farther edge is tried and the mouse position stands.
    if (!(event.modifiers & Qt::ShiftModifier)) {
        // Snapping looks at the map as it stands, but for the vertices being moved.
        if (const std::optional<QPoint> vertex = VertexNear(target, m_selected))
            target = *vertex;
        else if (const std::optional<TEdgeHit> edge = EdgeNear(target);
                 edge && std::find(m_selected.begin(), m_selected.end(), edge->A) == m_selected.end()
                 && std::find(m_selected.begin(), m_selected.end(), edge->B) == m_selected.end())
            target = edge->At;
    }
    // The step runs from where the grabbed vertex stands now, not from the press, so the next step
    // makes up for a refused one. With the vertex at (10,10) and a target of (13,12) it is (3,2);
    // if that is refused, a target of (14,12) gives (4,2).
    MoveSelection(target - m_grabbed, m_drag);
    m_hover = event.map;
    UpdateOverlay();
    return true;
}

bool TEditOutlineTool::Release(const TMapToolEvent &event)
{
    if (event.button != Qt::LeftButton || !m_dragging)
        return false;
    m_dragging = false;
    return true;
}

bool TEditOutlineTool::KeyPress(const QKeyEvent &event)
{
    if (m_selected.empty())
        return false;
    switch (event.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        TMapPage &page = Page();
        page.Prompts().Run([&] {
            // When nothing was deleted the selection is kept.
            if (page.Document().DeleteVertices(m_selected))
                m_selected.clear();
        });
        UpdateOverlay();
        return true;
    }
    case Qt::Key_Escape:
        m_selected.clear();
        UpdateOverlay();
        return true;
    case Qt::Key_Left: MoveSelection({-1, 0}, 0); break;
    case Qt::Key_Right: MoveSelection({1, 0}, 0); break;
    case Qt::Key_Up: MoveSelection({0, -1}, 0); break;
    case Qt::Key_Down: MoveSelection({0, 1}, 0); break;
    default: return false;
    }
    UpdateOverlay();
    return true;
}

void TEditOutlineTool::Leave()
{
    m_hover.reset();
    UpdateOverlay();
}

void TEditOutlineTool::PaintOverlay(QPainter &painter) const
{
    const TMapSet *set = Page().Document().MapSet();
    const TMapSetEditing *editing = Page().Document().MapSetEditing();
    const TZoneSpriteSurface *surface = Page().Surface();
    if (!set || !editing || !surface || surface->ZoneCount() != set->ZoneCount())
        return;
    // The zones whose vertices show: the one under the mouse and those of the selection.
    std::vector<int> zones;
    auto add = [&](int index) {
        if (index >= 0 && std::find(zones.begin(), zones.end(), index) == zones.end())
            zones.push_back(index);
    };
    if (m_hover)
        if (const TZone *zone = surface->ZoneAt(m_hover->x(), m_hover->y()))
            add(surface->IndexOf(zone));
    for (const QPoint p : m_selected)
        for (TMapSetZoneId id : editing->ZonesAt(p))
            add(set->ZoneIndex(id));
    // The outline pen adds a pixel to a rectangle's size, so a side of kReach - 1 = 4 covers 5
    // pixels, and a half of 5 / 2 = 2 centres it on the vertex.
    const int half = kReach / 2;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    for (int index : zones)
        for (const QPoint p : set->Zone(index).Points) {
            const QPoint w = Page().MapToWindow(p);
            painter.drawRect(w.x() - half, w.y() - half, kReach - 1, kReach - 1);
        }
    // The selected handles come last, so that red covers the white ones drawn at the same places.
    painter.setBrush(QColor(255, 0, 0));
    for (const QPoint p : m_selected) {
        const QPoint w = Page().MapToWindow(p);
        painter.drawRect(w.x() - half, w.y() - half, kReach - 1, kReach - 1);
    }
}
