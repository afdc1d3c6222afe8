#pragma once

#include "editor/tools/MapTool.h"

#include <QList>

class TBraskZone;

// Flood fill: a click gives the brush's nation the whole land area of the clicked zone's
// owner that hangs together over land links, as one edit.
class TFloodFillTool : public TMapTool
{
public:
    using TMapTool::TMapTool;

    bool Press(const TMapToolEvent &event) override;
    Qt::CursorShape Cursor() const override { return Qt::CrossCursor; }

    // The land zones reached from `zone` over land links through zones of its owner.
    static QList<TBraskZone *> ConnectedArea(TBraskZone *zone);
};
