#pragma once

#include "editor/tools/MapTool.h"
#include "editor/tools/RubberBandTool.h"

// Selecting: a click selects the zone under it (the surface reports it as a zone click),
// Ctrl-click adds a zone to the selection or takes it out, and a Shift-drag selects many
// with the rubber band.
class TSelectTool : public TMapTool
{
public:
    explicit TSelectTool(TMapPage &page) : TMapTool(page), m_band(page) {}

    void Deactivate() override { m_band.Deactivate(); }
    void Cancel() override { m_band.Cancel(); }
    bool Press(const TMapToolEvent &event) override;
    bool Move(const TMapToolEvent &event) override { return m_band.Move(event); }
    bool Release(const TMapToolEvent &event) override { return m_band.Release(event); }
    void PaintOverlay(QPainter &painter) const override { m_band.PaintOverlay(painter); }

    const TRubberBandTool &Band() const { return m_band; }

private:
    TRubberBandTool m_band;
};
