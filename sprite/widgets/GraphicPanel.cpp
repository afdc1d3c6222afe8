/*
 * Paints a panel with nested frames and a one-line caption, pixel by pixel. The setters go through
 * Assign(), which repaints on a real change, and paintEvent() then draws the border, outer bevel,
 * border width and inner bevel from the outside in. FrameLineCount() adds up the same parts to
 * keep a left or right aligned caption clear of them, so the two must stay in step.
 */
#include "sprite/widgets/GraphicPanel.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <cstdlib>

void DrawLineExcludingEnd(QPainter &painter, QPoint from, QPoint to, const QColor &color)
{
    // Bresenham, stopping before the end point.
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1;
    const int sy = y < to.y() ? 1 : -1;
    // From (0, 0) to (4, 2), err starts at 4 - 2 = 2 and the pixels are (0, 0), (1, 1), (2, 1) and
    // (3, 2). Equal end points draw nothing.
    int err = dx + dy;
    while (x != to.x() || y != to.y()) {
        painter.fillRect(x, y, 1, 1, color);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

namespace {

// One frame line at inset i: left and top in c1, right and bottom in c2.
void FrameLine(QPainter &p, int w, int h, int i, const QColor &c1, const QColor &c2)
{
    // The four lines form a closed loop in which each starts on the pixel the one before left out.
    // The top right and bottom left corners thus take the colour of the line starting there: c2
    // and c1.
    const QPoint bottomLeft(i, h - 1 - i);
    const QPoint topLeft(i, i);
    const QPoint topRight(w - 1 - i, i);
    const QPoint bottomRight(w - 1 - i, h - 1 - i);
    DrawLineExcludingEnd(p, bottomLeft, topLeft, c1);
    DrawLineExcludingEnd(p, topLeft, topRight, c1);
    DrawLineExcludingEnd(p, topRight, bottomRight, c2);
    DrawLineExcludingEnd(p, bottomRight, bottomLeft, c2);
}

// Other bevel kinds are neither drawn nor counted, whatever the bevel width.
bool BevelDraws(TPanelBevel bevel)
{
    return bevel == TPanelBevel::bvLowered || bevel == TPanelBevel::bvRaised;
}

} // namespace

TGraphicPanel::TGraphicPanel(QWidget *parent)
    : QWidget(parent),
      m_colorHighlight(palette().color(QPalette::Light)),
      m_colorShadow(palette().color(QPalette::Dark)),
      m_color(palette().color(QPalette::Window))
{
    resize(185, 41);
}

template <class T>
void TGraphicPanel::Assign(T &member, const T &value)
{
    // An unchanged value costs no repaint. The repaint is immediate, so the member has to be
    // stored before it.
    if (member == value)
        return;
    member = value;
    repaint();
}

void TGraphicPanel::SetAlignment(Qt::Alignment value) { Assign(m_alignment, value); }
void TGraphicPanel::SetBevelInner(TPanelBevel value) { Assign(m_bevelInner, value); }
void TGraphicPanel::SetBevelOuter(TPanelBevel value) { Assign(m_bevelOuter, value); }
void TGraphicPanel::SetBorderStyle(TPanelBorderStyle value) { Assign(m_borderStyle, value); }
void TGraphicPanel::SetBorderWidth(quint32 value) { Assign(m_borderWidth, value); }
void TGraphicPanel::SetColorHighlight(const QColor &value) { Assign(m_colorHighlight, value); }
void TGraphicPanel::SetColorShadow(const QColor &value) { Assign(m_colorShadow, value); }
void TGraphicPanel::SetBevelWidth(quint32 value) { Assign(m_bevelWidth, value); }
void TGraphicPanel::SetCaption(const QString &value) { Assign(m_caption, value); }
void TGraphicPanel::SetColor(const QColor &value) { Assign(m_color, value); }

int TGraphicPanel::FrameLineCount() const
{
    // Summed in 64 bits because the unsigned widths together can exceed an int, then capped at
    // 1048576. A single border, a raised outer bevel of width 2 and a border width of 3 give 1 + 2
    // + 3 = 6.
    qint64 n = m_borderStyle == TPanelBorderStyle::bsSingle ? 1 : 0;
    if (BevelDraws(m_bevelOuter))
        n += m_bevelWidth;
    n += m_borderWidth;
    if (BevelDraws(m_bevelInner))
        n += m_bevelWidth;
    return int(qMin<qint64>(n, 1 << 20));
}

QPoint TGraphicPanel::CaptionOrigin() const
{
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(m_caption);
    const int textHeight = fm.height();
    const int i = FrameLineCount();
    const int y = (height() - textHeight) / 2;
    int x = i + 1;
    // With 6 frame lines, a 50 pixel text in a 185 pixel panel starts at 128 when right aligned,
    // at 67 when centred and at 7 otherwise. Centring ignores the frames, and vertical alignment
    // flags have no effect.
    if (m_alignment & Qt::AlignRight)
        x = width() - textWidth - i - 1;
    else if (m_alignment & Qt::AlignHCenter)
        x = (width() - textWidth) / 2;
    return {x, y};
}

void TGraphicPanel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), m_color);
    const int w = width();
    const int h = height();
    int i = 0;
    // Stop once the frames have filled the panel; more lines would draw nothing new.
    const int limit = (qMin(w, h) + 1) / 2;
    // The inset i is shared by all parts, so each frame continues inside the last one. Past the
    // limit the corners would change sides and the lines run back over outer frames.
    auto frame = [&](const QColor &c1, const QColor &c2) {
        if (i < limit)
            FrameLine(p, w, h, i, c1, c2);
        ++i;
    };
    auto bevel = [&](TPanelBevel kind) {
        if (!BevelDraws(kind))
            return;
        const bool lowered = kind == TPanelBevel::bvLowered;
        for (quint32 n = 0; n < m_bevelWidth && i <= limit; ++n)
            frame(lowered ? m_colorShadow : m_colorHighlight, lowered ? m_colorHighlight : m_colorShadow);
    };
    if (m_borderStyle == TPanelBorderStyle::bsSingle)
        frame(palette().color(QPalette::WindowText), palette().color(QPalette::Base));
    bevel(m_bevelOuter);
    // These lines have the panel's own colour, but they move the inner bevel inwards. The test on
    // i also ends the loop early for very large widths.
    for (quint32 n = 0; n < m_borderWidth && i <= limit; ++n)
        frame(m_color, m_color);
    bevel(m_bevelInner);

    if (m_caption.isEmpty())
        return;
    const QPoint origin = CaptionOrigin();
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    // The text's background is filled with the panel colour, covering any frame lines beneath it.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(m_color);
    // drawText() takes the baseline, while CaptionOrigin() gives the top of the text, hence the
    // added ascent.
    p.drawText(origin.x(), origin.y() + QFontMetrics(font()).ascent(), m_caption);
}
