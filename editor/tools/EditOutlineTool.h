#pragma once

#include "editor/tools/MapTool.h"

#include <QPoint>
#include <optional>
#include <vector>

// "Edit Outline": the vertices of the zones under the mouse and of the selected vertices
// show as handles. A press on a handle selects the vertex (Ctrl adds it to the selection or
// takes it out) and a drag moves the selected vertices in every zone that holds them, as one
// edit; the dragged vertex snaps to other vertices and edges within a few pixels unless
// Shift is held. A double click on an edge inserts a vertex there in every zone that has the
// edge; Delete removes the selected vertices from every zone; the arrow keys move them one
// pixel; Escape lets go of them. A move that would make outlines cross is refused, and the
// status bar says why.
class TEditOutlineTool : public TMapTool
{
public:
    // Handles are this many window pixels across; presses and snapping reach as far.
    static constexpr int kReach = 5;

    using TMapTool::TMapTool;

    void Deactivate() override { Finish(); }
    void Cancel() override;
    void Finish() override { m_dragging = false; }
    bool Press(const TMapToolEvent &event) override;
    bool DoubleClick(const TMapToolEvent &event) override;
    bool Move(const TMapToolEvent &event) override;
    bool Release(const TMapToolEvent &event) override;
    bool KeyPress(const QKeyEvent &event) override;
    void Leave() override;
    void PaintOverlay(QPainter &painter) const override;
    Qt::CursorShape Cursor() const override { return Qt::CrossCursor; }

    const std::vector<QPoint> &SelectedVertices() const { return m_selected; }
    bool Dragging() const { return m_dragging; }

    // An edge of an outline near a map point: its end points and the point on it nearest.
    struct TEdgeHit
    {
        QPoint A, B, At;
    };
    std::optional<TEdgeHit> EdgeNear(QPoint map) const;
    std::optional<QPoint> VertexNear(QPoint map, const std::vector<QPoint> &except = {}) const;

private:
    // The reach in map pixels at the page's zoom.
    int Reach() const;
    // Moves the selection by `delta` as a step of drag `drag` (0: an edit of its own).
    void MoveSelection(QPoint delta, int drag);

    std::vector<QPoint> m_selected;
    bool m_dragging = false;
    int m_drag = 0;
    // Where the dragged vertex stands now.
    QPoint m_grabbed;
    std::optional<QPoint> m_hover;
};
