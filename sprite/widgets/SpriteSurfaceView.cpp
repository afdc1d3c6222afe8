#include "sprite/widgets/SpriteSurfaceView.h"

#include "sprite/IndexedFrame.h"
#include "sprite/KitMessages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>

TScrollBarAdapter::TScrollBarAdapter(QScrollBar *bar) : m_bar(bar)
{
    if (!bar)
        return;
    m_connection = QObject::connect(bar, &QScrollBar::actionTriggered, bar, [this](int action) {
        // The action is triggered before the bar takes its new position: read it afterwards.
        if (!m_bar)
            return;
        int position = m_bar->sliderPosition();
        if (OnScroll)
            OnScroll(this, action, position);
    });
}

TScrollBarAdapter::~TScrollBarAdapter()
{
    QObject::disconnect(m_connection);
}

int TScrollBarAdapter::Position() const
{
    return m_bar ? m_bar->sliderPosition() : 0;
}

void TScrollBarAdapter::SetPosition(int position)
{
    if (m_bar)
        m_bar->setValue(position);
}

void TScrollBarAdapter::SetEnabled(bool enabled)
{
    if (m_bar)
        m_bar->setEnabled(enabled);
}

void TScrollBarAdapter::SetMax(int maximum)
{
    if (m_bar)
        m_bar->setMaximum(maximum);
}

TSpriteSurfaceView::TSpriteSurfaceView(std::unique_ptr<TSpriteSurface> surface, QWidget *parent)
    : QWidget(parent), m_surface(std::move(surface))
{
    if (!m_surface)
        m_surface = std::make_unique<TSpriteSurface>();
    m_thread = std::make_unique<TAnimateThread>(this, [this] { return ThreadFrame(); });
    m_surface->SetHost(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(m_surface->Width(), m_surface->Height());
    if (m_surface->Active())
        m_thread->Resume();
}

TSpriteSurfaceView::~TSpriteSurfaceView()
{
    m_surface->SetActive(false);
    m_thread->Terminate();
    m_surface->SetHost(nullptr);
}

int TSpriteSurfaceView::ThreadFrame()
{
    try {
        if (m_surface->Active())
            m_surface->Render();
    } catch (const EBraskError &e) {
        ShowKitMessage(e.Message());
    }
    return m_surface->AnimationInterval();
}

void TSpriteSurfaceView::PresentFrame(TSpriteSurface *surface)
{
    // One block: the frame is converted to the window's colours at once, so a repaint while
    // the next frame is being drawn still shows a whole frame. The usual scales are drawn
    // straight from the indexed frame into the kept image; others go through a scaling.
    const QImage frame = surface->FrameView();
    if (!ConvertIndexedFrame(frame, m_zoom, m_shown)) {
        QImage colours;
        if (!ConvertIndexedFrame(frame, 100, colours))
            colours = frame.convertToFormat(QImage::Format_RGB32);
        m_shown = ZoomedFrame(colours, m_zoom);
    }
    ++m_framesShown;
    // A centred plane is painted with its margins, which a new map or zoom may have moved.
    if (Margin().isNull())
        repaint(QRect(0, 0, m_shown.width(), m_shown.height()));
    else
        repaint();
}

void TSpriteSurfaceView::ActiveChanged(TSpriteSurface *, bool active)
{
    if (active)
        m_thread->Resume();
    else
        m_thread->Suspend();
    update();
}

void TSpriteSurfaceView::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TSpriteSurfaceView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_surface->Active() && !m_shown.isNull()) {
        // A plane smaller than the window stands in its middle: only the plane's part of the
        // frame is drawn there, and the window's colour around it.
        const QPoint margin = Margin();
        QRect drawn(margin, m_shown.size());
        if (!margin.isNull())
            drawn.setSize(drawn.size().boundedTo(ShownPlaneSize()));
        painter.drawImage(drawn.topLeft(), m_shown, QRect(QPoint(0, 0), drawn.size()));
        ++m_framesPainted;
        // Columns cut off by rounding the width down to a multiple of 4, rows a zoomed frame
        // leaves below it, a frame of the size before a zoom change, and the margins.
        const QRegion around = QRegion(rect()).subtracted(drawn);
        for (const QRect &part : around)
            painter.fillRect(part, palette().window());
        return;
    }
    // The placeholder of an inactive surface: white with a thin black outline.
    painter.fillRect(event->rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(QRect(0, 0, m_surface->Width() - 2, m_surface->Height() - 2));
}

QSize TSpriteSurfaceView::ShownPlaneSize() const
{
    if (!m_surface->UseVirtualSize() || m_surface->VirtualWidth() <= 0 || m_surface->VirtualHeight() <= 0)
        return QSize();
    return {m_surface->VirtualWidth() * m_zoom / 100, m_surface->VirtualHeight() * m_zoom / 100};
}

QPoint TSpriteSurfaceView::Margin() const
{
    const QSize plane = ShownPlaneSize();
    if (plane.isEmpty())
        return {};
    return {std::max(0, (width() - plane.width()) / 2), std::max(0, (height() - plane.height()) / 2)};
}

void TSpriteSurfaceView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_surface->SetBounds(x(), y(), width() * 100 / m_zoom, height() * 100 / m_zoom);
    if (OnBoundsChanged)
        OnBoundsChanged();
}

void TSpriteSurfaceView::SetZoom(int percent)
{
    percent = std::clamp(percent, 10, 800);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    m_surface->SetBounds(x(), y(), width() * 100 / m_zoom, height() * 100 / m_zoom);
    if (OnBoundsChanged)
        OnBoundsChanged();
    // The next frame is drawn at the new size even where nothing else changed.
    m_surface->Invalidate();
    update();
}

QPoint TSpriteSurfaceView::ToSurface(QPoint windowPoint) const
{
    const QPoint p = windowPoint - Margin();
    return {p.x() * 100 / m_zoom, p.y() * 100 / m_zoom};
}

QPoint TSpriteSurfaceView::ToWindow(QPoint surfacePoint) const
{
    return QPoint(surfacePoint.x() * m_zoom / 100, surfacePoint.y() * m_zoom / 100) + Margin();
}

QImage TSpriteSurfaceView::ZoomedFrame(const QImage &frame, int percent)
{
    if (percent == 100 || frame.isNull())
        return frame;
    const QSize size(std::max(1, frame.width() * percent / 100), std::max(1, frame.height() * percent / 100));
    return frame.scaled(size, Qt::IgnoreAspectRatio,
                        percent < 100 ? Qt::SmoothTransformation : Qt::FastTransformation);
}

void TSpriteSurfaceView::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    const QPoint p = ToSurface(event->position().toPoint());
    m_surface->MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TSpriteSurfaceView::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    const QPoint p = ToSurface(event->position().toPoint());
    m_surface->MouseMove(event->modifiers(), p.x(), p.y());
}

void TSpriteSurfaceView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    const QPoint p = ToSurface(event->position().toPoint());
    m_surface->MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}
