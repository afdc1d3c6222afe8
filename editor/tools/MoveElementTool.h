#pragma once

#include "editor/tools/MapTool.h"

#include <QPoint>

// Moves a background element by dragging it with Alt held, whatever tool is active: the
// page hands it every press, move and release first. The element under the press (the one
// drawn on top) follows the mouse; its "Element" line's X and Y change, one command for the
// whole drag.
class TMoveElementTool : public TMapTool
{
public:
    using TMapTool::TMapTool;

    void Cancel() override { m_element = -1; }
    bool Press(const TMapToolEvent &event) override;
    bool Move(const TMapToolEvent &event) override;
    bool Release(const TMapToolEvent &event) override;

    // The element being dragged (its number among the element lines), -1 when none.
    int Element() const { return m_element; }

private:
    int m_element = -1;
    int m_drag = 0;
    QPoint m_start;
    QPoint m_origin;
};
