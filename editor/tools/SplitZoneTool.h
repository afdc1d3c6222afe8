#pragma once

#include "editor/tools/MapTool.h"

#include <QPoint>
#include <optional>

// "Split Zone": a click on each side of a zone draws the cut across it (the first click
// starts the line, the second ends it; Enter ends it at the mouse); the zone becomes two
// zones that share the cut, and the new one asks for its name. Escape drops the line.
class TSplitZoneTool : public TMapTool
{
public:
    using TMapTool::TMapTool;

    void Deactivate() override { Cancel(); }
    void Cancel() override;
    bool Press(const TMapToolEvent &event) override;
    bool Move(const TMapToolEvent &event) override;
    bool KeyPress(const QKeyEvent &event) override;
    void PaintOverlay(QPainter &painter) const override;
    Qt::CursorShape Cursor() const override { return Qt::CrossCursor; }

    // Where the cut starts (map point), none before the first click.
    const std::optional<QPoint> &From() const { return m_from; }

private:
    // Splits the zone the cut crosses, asking for the new zone's name.
    void Split(QPoint from, QPoint to);

    std::optional<QPoint> m_from;
    std::optional<QPoint> m_mouse;
};
