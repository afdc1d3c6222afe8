#include "editor/tools/PaintTool.h"

#include "editor/MapPage.h"
#include "editor/PromptService.h"
#include "model/BraskEngine.h"

#include <QKeyEvent>
#include <algorithm>

void TPaintTool::Finish()
{
    if (m_painting)
        FinishStroke();
}

bool TPaintTool::Press(const TMapToolEvent &event)
{
    if (event.button != Qt::LeftButton)
        return false;
    if (event.modifiers & Qt::ShiftModifier)
        return m_fill.Press(event);
    m_painting = true;
    m_strokeLast = event.window;
    StrokeAt(event.window);
    return true;
}

bool TPaintTool::Move(const TMapToolEvent &event)
{
    if (!m_painting)
        return false;
    StrokeAt(event.window);
    return true;
}

bool TPaintTool::Release(const TMapToolEvent &event)
{
    if (!m_painting)
        return false;
    StrokeAt(event.window);
    FinishStroke();
    return true;
}

bool TPaintTool::KeyPress(const QKeyEvent &event)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || event.key() != Qt::Key_Escape)
        return false;
    Page().SetPaintMode(false);
    return true;
}

void TPaintTool::StrokeAt(QPoint at)
{
    TMapPage &page = Page();
    // A fast drag skips pixels: the zones between the last point and this one are painted too.
    const QPoint from = m_strokeLast;
    const int steps = std::max(1, (at - from).manhattanLength() / 4);
    TNation *owner = page.BrushOwner();
    const bool setOriginal = page.BrushSetsOriginal();
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (at - from) * i / steps;
        TBraskZone *zone = page.ZoneAtWindow(p);
        if (!zone || zone->IsSea() == 1 || m_strokeBefore.contains(zone))
            continue;
        // Shown live; recorded as one edit at release.
        m_strokeBefore.insert(zone, {zone->Owner(), zone->OriginalOwner()});
        m_strokeZones << zone;
        zone->SetOwner(owner);
        if (setOriginal)
            zone->SetOriginalOwner(owner);
    }
    m_strokeLast = at;
}

void TPaintTool::Cancel()
{
    for (auto it = m_strokeBefore.cbegin(); it != m_strokeBefore.cend(); ++it) {
        it.key()->SetOwner(it.value().first);
        it.key()->SetOriginalOwner(it.value().second);
    }
    m_strokeBefore.clear();
    m_strokeZones.clear();
    m_painting = false;
}

void TPaintTool::FinishStroke()
{
    const QList<TBraskZone *> zones = m_strokeZones;
    // The zones go back to their owners and take the brush again inside one edit, so that
    // the history holds the drag as one command.
    Cancel();
    TMapPage &page = Page();
    page.Prompts().Run([&] { page.PaintZones(zones); });
}
