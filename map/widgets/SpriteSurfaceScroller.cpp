/*
 * Scrolls a sprite surface for as long as the mouse is held down on this control, faster the
 * further the pointer is from the control's centre. The mouse handlers only record the pointer and
 * the pressed state. The movement itself happens in FrameStep, which Loaded hooks into the
 * surface's BeforeRender, so SetSpriteSurface must come before Loaded. A double click instead
 * jumps to an edge or corner of the map, or emits OnCenter.
 */
#include "map/widgets/SpriteSurfaceScroller.h"

#include "sprite/SpriteSurface.h"
#include "sprite/widgets/GraphicPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdlib>

TSpriteSurfaceScroller::TSpriteSurfaceScroller(QWidget *parent)
    : QWidget(parent), m_color(palette().color(QPalette::Window))
{
    setCursor(Qt::CrossCursor);
}

TSpriteSurfaceScroller::~TSpriteSurfaceScroller()
{
    Unchain();
}

void TSpriteSurfaceScroller::SetColor(const QColor &value)
{
    m_color = value;
    update();
}

void TSpriteSurfaceScroller::SetGlyph(const QImage &glyph)
{
    // A deep copy, so the control's picture does not depend on pixel memory the caller may own.
    m_glyph = glyph.copy();
    update();
}

void TSpriteSurfaceScroller::SetSpriteSurface(TSpriteSurface *surface)
{
    // The chained surface keeps its notification even when another is assigned, because Unchain
    // still writes to it later and must learn if it is destroyed first.
    if (m_spriteSurface && m_spriteSurface != m_chainedSurface)
        RemoveFreeNotification(m_spriteSurface);
    m_spriteSurface = surface;
    if (surface)
        FreeNotification(surface);
}

void TSpriteSurfaceScroller::Loaded()
{
    // Chaining twice would save our own handler as the old one, and FrameStep would then call
    // itself without end.
    if (!m_spriteSurface || m_chainedSurface)
        return;
    m_chainedSurface = m_spriteSurface;
    m_oldBeforeRender = m_spriteSurface->BeforeRender;
    m_spriteSurface->BeforeRender = [this](TSpriteSurface *sender) { FrameStep(sender); };
}

void TSpriteSurfaceScroller::Unchain()
{
    // The surface would otherwise keep calling into a scroller that is gone.
    if (m_chainedSurface)
        m_chainedSurface->BeforeRender = std::move(m_oldBeforeRender);
    m_chainedSurface = nullptr;
    m_oldBeforeRender = nullptr;
}

void TSpriteSurfaceScroller::Notification(TComponent *component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    // A surface being removed is only forgotten, its handler is not restored. Unchain then finds
    // nothing to do.
    if (component == m_chainedSurface) {
        m_chainedSurface = nullptr;
        m_oldBeforeRender = nullptr;
    }
    if (component == m_spriteSurface)
        m_spriteSurface = nullptr;
}

void TSpriteSurfaceScroller::MouseDown(QPoint position)
{
    m_pressed = true;
    m_pointer = position;
    Q_EMIT OnScrollStart(this);
}

void TSpriteSurfaceScroller::MouseMove(QPoint position)
{
    m_pointer = position;
}

void TSpriteSurfaceScroller::MouseUp(QPoint position)
{
    m_pressed = false;
    m_pointer = position;
    Q_EMIT OnScrollEnd(this);
}

void TSpriteSurfaceScroller::FrameStep(TSpriteSurface *sender)
{
    // The handler that was there before runs first on every frame, whether or not the control is
    // pressed.
    if (m_oldBeforeRender)
        m_oldBeforeRender(sender);
    if (!m_pressed || !m_spriteSurface)
        return;
    const int cx = width() / 2;
    const int cy = height() / 2;
    // A control narrower or lower than 2 pixels has no centre distance on that axis.
    const double fx = cx > 0 ? std::abs(m_pointer.x() - cx) / double(cx) : 0.0;
    const double fy = cy > 0 ? std::abs(m_pointer.y() - cy) / double(cy) : 0.0;
    // Turns the distance from the centre, as a fraction of half the control, into whole pixels per
    // frame. With a maximum of 10 and a control 80 wide, a pointer at x = 10 gives 30 / 40 = 0.75,
    // so 7 pixels, negated below to scroll left. The cap matters when a held pointer is dragged
    // outside the control, where the fraction exceeds 1.
    auto step = [this](double f) {
        const double d = std::trunc(double(m_maxScroll) * f);
        return int(qMin(d, double(m_maxScroll)));
    };
    int dx = step(fx);
    int dy = step(fy);
    if (m_pointer.x() < cx)
        dx = -dx;
    if (m_pointer.y() < cy)
        dy = -dy;
    TSpriteSurface *s = m_spriteSurface;
    // The step is applied first and then pulled back, so a step past the border ends exactly on
    // it.
    s->SetOffsetX(s->OffsetX() + dx);
    s->SetOffsetY(s->OffsetY() + dy);
    if (s->OffsetX() < 0)
        s->SetOffsetX(0);
    if (s->OffsetX() > s->VirtualWidth() - s->Width())
        s->SetOffsetX(s->VirtualWidth() - s->Width());
    if (s->OffsetY() < 0)
        s->SetOffsetY(0);
    if (s->OffsetY() > s->VirtualHeight() - s->Height())
        s->SetOffsetY(s->VirtualHeight() - s->Height());
}

// The outer quarter on each side selects that edge, and the axes are tested separately. On an 80 x
// 80 control, (70, 5) goes to the top right corner, (70, 40) changes only the horizontal offset,
// and (40, 40) touches neither and emits OnCenter.
void TSpriteSurfaceScroller::DoubleClick()
{
    TSpriteSurface *s = m_spriteSurface;
    if (!s)
        return;
    const int w = width();
    const int h = height();
    bool applied = false;
    if (m_pointer.x() > w - w / 4) {
        s->SetOffsetX(s->VirtualWidth() - s->Width());
        applied = true;
    }
    if (m_pointer.x() < w / 4) {
        s->SetOffsetX(0);
        applied = true;
    }
    if (m_pointer.y() > h - h / 4) {
        s->SetOffsetY(s->VirtualHeight() - s->Height());
        applied = true;
    }
    if (m_pointer.y() < h / 4) {
        s->SetOffsetY(0);
        applied = true;
    }
    if (!applied)
        Q_EMIT OnCenter(this);
}

void TSpriteSurfaceScroller::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    MouseDown(event->position().toPoint());
}

void TSpriteSurfaceScroller::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    MouseMove(event->position().toPoint());
}

void TSpriteSurfaceScroller::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    MouseUp(event->position().toPoint());
}

void TSpriteSurfaceScroller::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click acts on the position stored before it; the second press follows.
    DoubleClick();
    // Qt delivers the second press as a double click, so it is passed on here to pair with the
    // release that follows and to let a held second click scroll.
    MouseDown(event->position().toPoint());
}

void TSpriteSurfaceScroller::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A glyph is stretched over the whole control and replaces the drawn frame, diamond and cross.
    if (m_glyph.width() > 0) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_glyph);
        return;
    }
    const int w = width();
    const int h = height();
    const int w2 = w / 2;
    const int h2 = h / 2;
    p.fillRect(rect(), m_color);
    DrawLineExcludingEnd(p, {0, 0}, {w - 1, 0}, m_colorHighlight);
    DrawLineExcludingEnd(p, {w - 1, 0}, {w - 1, h - 1}, m_colorHighlight);
    DrawLineExcludingEnd(p, {w - 1, h - 1}, {0, h - 1}, m_colorShadow);
    DrawLineExcludingEnd(p, {0, h - 1}, {0, 0}, m_colorShadow);
    DrawLineExcludingEnd(p, {0, h2}, {w2, 0}, m_colorHighlight);
    DrawLineExcludingEnd(p, {w2, 0}, {w - 1, h2}, m_colorHighlight);
    DrawLineExcludingEnd(p, {w - 1, h2}, {w2, h - 1}, m_colorShadow);
    DrawLineExcludingEnd(p, {w2, h - 1}, {0, h2}, m_colorShadow);
    DrawLineExcludingEnd(p, {0, h2}, {w - 1, h2}, m_colorShadow);
    DrawLineExcludingEnd(p, {w2, 0}, {w2, h - 1}, m_colorShadow);
}

QImage TSpriteSurfaceScroller::DefaultGlyph()
{
    constexpr int size = 80;
    constexpr double c = size / 2.0;
    QImage glyph(size, size, QImage::Format_ARGB32);
    glyph.fill(QColor(96, 104, 88));
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    // A sunken ring, a raised cross of four arrows, and a knob in the middle.
    p.setPen(QPen(QColor(40, 44, 36), 2));
    p.setBrush(QColor(128, 136, 116));
    p.drawEllipse(QPointF(c, c), 36, 36);
    p.setPen(QPen(QColor(24, 24, 24), 1));
    p.setBrush(QColor(232, 224, 184));
    // One upward arrow is drawn four times, turned by 0, 90, 180 and 270 degrees about the centre.
    // Save and restore keep each turn from adding to the last.
    for (int quarter = 0; quarter < 4; ++quarter) {
        p.save();
        p.translate(c, c);
        p.rotate(90.0 * quarter);
        QPainterPath arrow;
        arrow.moveTo(0, -34);
        arrow.lineTo(11, -20);
        arrow.lineTo(4, -20);
        arrow.lineTo(4, -10);
        arrow.lineTo(-4, -10);
        arrow.lineTo(-4, -20);
        arrow.lineTo(-11, -20);
        arrow.closeSubpath();
        p.drawPath(arrow);
        p.restore();
    }
    // The knob's radius of 7 stays clear of the arrows, which begin 10 from the centre.
    p.setBrush(QColor(176, 56, 40));
    p.drawEllipse(QPointF(c, c), 7, 7);
    return glyph;
}
