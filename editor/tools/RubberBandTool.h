#pragma once

#include "editor/tools/MapTool.h"

// Select many: a drag draws a band, and the release selects the zones whose centres it holds
// (with Ctrl, adds them to the selection). A band smaller than a few pixels is a click and
// selects the zone under it.
class TRubberBandTool : public TMapTool
{
public:
    using TMapTool::TMapTool;

    // Switching tools or replacing the map drops the band and selects nothing.
    void Deactivate() override { Cancel(); }
    void Cancel() override;
    bool Press(const TMapToolEvent &event) override;
    bool Move(const TMapToolEvent &event) override;
    bool Release(const TMapToolEvent &event) override;
    void PaintOverlay(QPainter &painter) const override;

    bool Dragging() const { return m_dragging; }

private:
    void FinishBand(const TMapToolEvent &event);

    bool m_dragging = false;
    // The band's corners in the window's pixels.
    QPoint m_origin;
    QPoint m_corner;
};
