#pragma once

#include <QPoint>
#include <Qt>

class QKeyEvent;
class QPainter;
class TMapPage;

// A mouse event over the map as the tools see it.
struct TMapToolEvent
{
    // Where: in map coordinates, and in the pixels of the surface's window.
    QPoint map;
    QPoint window;
    // The button pressed or released (none for a move), the buttons held and the modifier keys.
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};

// One way of working on the map with the mouse: select, paint, fill, and the map set tools.
// The Map page holds the active tool and hands it the mouse and key events of the surface's
// window; zoom and scroll stay with the page. A tool turns a gesture into one edit through
// the page and the document, and shows what the gesture will do on the overlay over the
// map, never in the model.
//
// A handler returns true when the tool took the event. False passes it on: a mouse event to
// the surface (which reports a press on a zone as a zone click), a key to the page.
class TMapTool
{
public:
    explicit TMapTool(TMapPage &page) : m_page(page) {}
    virtual ~TMapTool() = default;
    TMapTool(const TMapTool &) = delete;
    TMapTool &operator=(const TMapTool &) = delete;

    // The page made the tool the active one, or is about to make another tool active; a
    // gesture under way ends there as the tool ends it.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Drops a gesture under way without an edit: the zones it holds are about to be freed
    // or replaced.
    virtual void Cancel() {}
    // Ends a gesture under way as its release would, recording its edit, before the history
    // moves or the scenario is saved; the tool stays the active one.
    virtual void Finish() {}

    virtual bool Press(const TMapToolEvent & /*event*/) { return false; }
    // The second press of a double click: a press, unless the tool tells the two apart.
    virtual bool DoubleClick(const TMapToolEvent &event) { return Press(event); }
    virtual bool Move(const TMapToolEvent & /*event*/) { return false; }
    virtual bool Release(const TMapToolEvent & /*event*/) { return false; }
    virtual bool KeyPress(const QKeyEvent & /*event*/) { return false; }
    // The mouse left the window.
    virtual void Leave() {}

    // Draws the tool's preview over the map, in the window's pixels.
    virtual void PaintOverlay(QPainter & /*painter*/) const {}
    virtual Qt::CursorShape Cursor() const { return Qt::ArrowCursor; }

protected:
    TMapPage &Page() const { return m_page; }
    // The overlay is drawn again at the next paint.
    void UpdateOverlay() const;

private:
    TMapPage &m_page;
};
