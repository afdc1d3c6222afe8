#pragma once

#include "sprite/SpriteSurface.h"
#include "sprite/widgets/AnimateThread.h"

#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <memory>

// Adapts a scroll bar of the window to a surface's scroll bar link.
class TScrollBarAdapter : public TScrollBarLink
{
public:
    explicit TScrollBarAdapter(QScrollBar *bar);
    ~TScrollBarAdapter() override;
    int Position() const override;
    void SetPosition(int position) override;
    void SetEnabled(bool enabled) override;
    void SetMax(int maximum) override;
    QScrollBar *Bar() const { return m_bar; }

private:
    QPointer<QScrollBar> m_bar;
    QMetaObject::Connection m_connection;
};

// The window of a sprite surface: shows its frames, passes mouse input on in window pixels
// and paces frames with the animation thread while the surface is Active. The surface
// (the renderer, possibly a descendant such as the zone surface) is owned by the window.
class TSpriteSurfaceView : public QWidget, private TSurfaceHost
{
public:
    explicit TSpriteSurfaceView(std::unique_ptr<TSpriteSurface> surface, QWidget *parent = nullptr);
    ~TSpriteSurfaceView() override;

    TSpriteSurface *Surface() const { return m_surface.get(); }
    // Frames that reached the window.
    int FramesShown() const { return m_framesShown; }
    // Frames drawn on the screen: a frame handed to the window counts once a paint shows it.
    int FramesPainted() const { return m_framesPainted; }
    const QImage &ShownFrame() const { return m_shown; }
    TAnimateThread *AnimateThread() const { return m_thread.get(); }

    // Scale of the picture in percent: at 50 the surface draws a plane twice the window's
    // size and the frame is shrunk onto it; at 200 it draws half and the frame is enlarged.
    // Mouse positions reach the surface in its own pixels. 100 shows frames as drawn.
    int Zoom() const { return m_zoom; }
    void SetZoom(int percent);
    // A window position in the surface's pixels, and back. A virtual plane smaller than the
    // window at this zoom stands centred in it: Margin() is its distance from the window's
    // top left corner (0 on a side where the plane is as large as the window or larger).
    QPoint Margin() const;
    QPoint ToSurface(QPoint windowPoint) const;
    QPoint ToWindow(QPoint surfacePoint) const;
    // The frame as the window shows it at that zoom: shrunk smoothly (so one-pixel lines
    // stay visible) or enlarged pixel by pixel.
    static QImage ZoomedFrame(const QImage &frame, int percent);
    // After the window gave its surface a new size (a resize, a zoom).
    std::function<void()> OnBoundsChanged;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void PresentFrame(TSpriteSurface *surface) override;
    void ActiveChanged(TSpriteSurface *surface, bool active) override;
    void ProcessMessages() override;
    int ThreadFrame();
    // The virtual plane's size in window pixels; empty when the surface has none.
    QSize ShownPlaneSize() const;

    std::unique_ptr<TSpriteSurface> m_surface;
    std::unique_ptr<TAnimateThread> m_thread;
    QImage m_shown;
    int m_framesShown = 0;
    int m_framesPainted = 0;
    int m_zoom = 100;
};
