#pragma once

#include "editor/tools/MapTool.h"

#include <QPoint>
#include <optional>

class TBraskZone;

// "Link Zones": a click on one zone and then on another adds a link of the two, or removes
// it when they have one; a line from the first zone's centre to the mouse shows the link
// being made. Escape, or a click off the zones, drops the first zone.
class TLinkZonesTool : public TMapTool
{
public:
    using TMapTool::TMapTool;

    void Deactivate() override { Cancel(); }
    void Cancel() override;
    bool Press(const TMapToolEvent &event) override;
    bool Move(const TMapToolEvent &event) override;
    bool KeyPress(const QKeyEvent &event) override;
    void PaintOverlay(QPainter &painter) const override;
    Qt::CursorShape Cursor() const override { return Qt::PointingHandCursor; }

    // The zone clicked first (map index), -1 when none.
    int FirstZone() const { return m_first; }

private:
    int m_first = -1;
    std::optional<QPoint> m_mouse;
};
