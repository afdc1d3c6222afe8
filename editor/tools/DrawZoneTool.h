#pragma once

#include "editor/tools/MapTool.h"

#include <QPoint>
#include <optional>
#include <vector>

// "Draw Zone": each click adds a point of a new zone's outline, snapped to a vertex or an
// edge within reach (Shift turns snapping off); Enter or a double click ends the outline,
// Backspace takes back the last point and Escape drops them all. The new zone asks for its
// name and land or sea, and is cut against the zones it would overlap.
class TDrawZoneTool : public TMapTool
{
public:
    using TMapTool::TMapTool;

    void Deactivate() override { Cancel(); }
    void Cancel() override;
    bool Press(const TMapToolEvent &event) override;
    bool DoubleClick(const TMapToolEvent &event) override;
    bool Move(const TMapToolEvent &event) override;
    bool KeyPress(const QKeyEvent &event) override;
    void PaintOverlay(QPainter &painter) const override;
    Qt::CursorShape Cursor() const override { return Qt::CrossCursor; }

    // The points clicked so far, in map coordinates.
    const std::vector<QPoint> &Points() const { return m_points; }

private:
    QPoint Snapped(const TMapToolEvent &event) const;
    // Makes the zone of the points clicked, asking for its name and land or sea.
    void Finish();

    std::vector<QPoint> m_points;
    std::optional<QPoint> m_mouse;
};
