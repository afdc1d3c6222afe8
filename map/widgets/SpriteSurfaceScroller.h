#pragma once

#include "sprite/Component.h"
#include "sprite/Kitesprite.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

class TSpriteSurface;

// A small square joystick for a sprite surface: while a mouse button is held on it, the
// surface scrolls every frame toward the pointer, faster the farther the pointer is from
// the centre. A double click in a border quarter jumps to that edge of the map; one in the
// middle fires OnCenter.
class TSpriteSurfaceScroller : public QWidget, public TComponent
{
    Q_OBJECT
public:
    explicit TSpriteSurfaceScroller(QWidget *parent = nullptr);
    ~TSpriteSurfaceScroller() override;

    QColor Color() const { return m_color; }
    void SetColor(const QColor &value);
    QColor ColorHighlight() const { return m_colorHighlight; }
    void SetColorHighlight(const QColor &value) { m_colorHighlight = value; }
    QColor ColorShadow() const { return m_colorShadow; }
    void SetColorShadow(const QColor &value) { m_colorShadow = value; }
    const QImage &Glyph() const { return m_glyph; }
    void SetGlyph(const QImage &glyph);
    qint32 MaxScroll() const { return m_maxScroll; }
    void SetMaxScroll(qint32 value) { m_maxScroll = value; }
    TSpriteSurface *SpriteSurface() const { return m_spriteSurface; }
    void SetSpriteSurface(TSpriteSurface *surface);

    // After the form is built: chains the frame step into the surface's BeforeRender.
    void Loaded() override;

    // The mouse actions at control coordinates, also reached through the widget's events.
    void MouseDown(QPoint position);
    void MouseMove(QPoint position);
    void MouseUp(QPoint position);
    void DoubleClick();

    bool IsPressed() const { return m_pressed; }
    QPoint PointerPosition() const { return m_pointer; }

    // The step run before every frame of the surface.
    void FrameStep(TSpriteSurface *sender);

    // The editor's 80 x 80 scroller face: a compass of four arrows around a centre dot.
    static QImage DefaultGlyph();

Q_SIGNALS:
    void OnCenter(TSpriteSurfaceScroller *sender);
    void OnScrollStart(TSpriteSurfaceScroller *sender);
    void OnScrollEnd(TSpriteSurfaceScroller *sender);

protected:
    void Notification(TComponent *component, TOperation operation) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void Unchain();

    QColor m_color;
    QColor m_colorHighlight = Qt::black;
    QColor m_colorShadow = Qt::black;
    QImage m_glyph;
    qint32 m_maxScroll = 100;
    TSpriteSurface *m_spriteSurface = nullptr;
    QPoint m_pointer;
    bool m_pressed = false;
    // The surface the frame step is chained into, and the handler it replaced there.
    TSpriteSurface *m_chainedSurface = nullptr;
    TNotifyEvent m_oldBeforeRender;
};
