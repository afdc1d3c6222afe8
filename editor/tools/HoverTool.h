#pragma once

#include "editor/tools/MapTool.h"

#include <QString>

class TBraskZone;

// The zone under the mouse, in the status bar and the window's tooltip. The page hands it
// every move whatever tool is active; it takes none and selects nothing.
class THoverTool : public TMapTool
{
public:
    using TMapTool::TMapTool;

    // Forgets the zone, so that the next move reports again.
    void Cancel() override { m_hovered = nullptr; }
    bool Move(const TMapToolEvent &event) override;
    void Leave() override;

    TBraskZone *Hovered() const { return m_hovered; }
    // What the status bar and the tooltip say about a zone.
    static QString HoverText(TBraskZone *zone);

private:
    void Show(TBraskZone *zone, QPoint at);

    TBraskZone *m_hovered = nullptr;
};
