#pragma once

#include "editor/tools/FloodFillTool.h"
#include "editor/tools/MapTool.h"

#include <QHash>
#include <QList>
#include <utility>

class TBraskZone;
class TNation;

// The ownership brush: a click or drag gives the zones under it to the brush's nation (and,
// with "Original too", makes it their original owner). The drag shows at once and is
// recorded as one edit at release. Shift-click fills the connected area instead; Escape
// leaves the brush.
class TPaintTool : public TMapTool
{
public:
    explicit TPaintTool(TMapPage &page) : TMapTool(page), m_fill(page) {}

    // Switching tools ends a drag as its release would: one edit.
    void Deactivate() override { Finish(); }
    void Cancel() override;
    void Finish() override;
    bool Press(const TMapToolEvent &event) override;
    bool Move(const TMapToolEvent &event) override;
    bool Release(const TMapToolEvent &event) override;
    bool KeyPress(const QKeyEvent &event) override;
    Qt::CursorShape Cursor() const override { return Qt::CrossCursor; }

    bool Painting() const { return m_painting; }

private:
    void StrokeAt(QPoint at);
    void FinishStroke();

    TFloodFillTool m_fill;
    // The zones painted so far with the owners they had, and the last window point.
    bool m_painting = false;
    QList<TBraskZone *> m_strokeZones;
    QHash<TBraskZone *, std::pair<TNation *, TNation *>> m_strokeBefore;
    QPoint m_strokeLast;
};
