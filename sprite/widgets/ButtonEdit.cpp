/*
 * Puts a small push button on the right end of a line edit and turns a left click on it into the
 * edit's OnButtonClick signal. Qt's mouse events are passed to MouseDown, MouseLeave, MouseEnter
 * and MouseUp, which track in two flags whether a press is held inside or outside the button. The
 * edit holds the glyph and places the button; the button reads the glyph back when it paints.
 */
#include "sprite/widgets/ButtonEdit.h"

#include "sprite/widgets/GraphicPanel.h"

#include <QMouseEvent>
#include <QPainter>

TButtonEditButton::TButtonEditButton(TButtonEdit *edit) : QWidget(edit), m_edit(edit)
{
    // The button never takes the keyboard focus itself; Click() gives it to the edit.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    move(0, 0);
}

void TButtonEditButton::Click()
{
    if (m_edit->isReadOnly())
        return;
    m_edit->setFocus(Qt::MouseFocusReason);
    Q_EMIT m_edit->OnButtonClick(m_edit);
}

void TButtonEditButton::MouseDown()
{
    m_pressed = true;
    repaint();
}

void TButtonEditButton::MouseUp()
{
    m_pressed = false;
    m_pressedOutside = false;
    repaint();
}

// Turns a held press into an outside press, which MouseEnter() turns back when the pointer
// returns. Without a press neither method changes anything.
void TButtonEditButton::MouseLeave()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    m_pressedOutside = true;
    repaint();
}

void TButtonEditButton::MouseEnter()
{
    if (!m_pressedOutside)
        return;
    m_pressedOutside = false;
    m_pressed = true;
    repaint();
}

void TButtonEditButton::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    MouseDown();
}

void TButtonEditButton::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // While a button is held the pointer is grabbed and no enter or leave events arrive.
    if (event->buttons() == Qt::NoButton)
        return;
    if (rect().contains(event->position().toPoint()))
        MouseEnter();
    else
        MouseLeave();
}

void TButtonEditButton::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    const bool inside = rect().contains(event->position().toPoint());
    // Released before Click(), so the button is already drawn raised while the signal's handlers
    // run. The position was tested first; a release outside cancels the click.
    MouseUp();
    if (inside && event->button() == Qt::LeftButton)
        Click();
}

void TButtonEditButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    MouseEnter();
}

void TButtonEditButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    MouseLeave();
}

void TButtonEditButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor highlight = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    const QColor darkShadow = pal.color(QPalette::Shadow);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), face);
    int offset = 0;
    if (m_pressed) {
        DrawLineExcludingEnd(p, {0, 0}, {w - 1, 0}, shadow);
        DrawLineExcludingEnd(p, {w - 1, 0}, {w - 1, h - 1}, shadow);
        DrawLineExcludingEnd(p, {w - 1, h - 1}, {0, h - 1}, shadow);
        DrawLineExcludingEnd(p, {0, h - 1}, {0, 0}, shadow);
        offset = 1;
    } else {
        DrawLineExcludingEnd(p, {0, h - 1}, {0, 0}, face);
        DrawLineExcludingEnd(p, {0, 0}, {w - 1, 0}, face);
        DrawLineExcludingEnd(p, {w - 1, 0}, {w - 1, h - 1}, darkShadow);
        DrawLineExcludingEnd(p, {w - 1, h - 1}, {0, h - 1}, darkShadow);
        p.fillRect(w - 1, h - 1, 1, 1, darkShadow);
        DrawLineExcludingEnd(p, {1, h - 2}, {1, 1}, highlight);
        DrawLineExcludingEnd(p, {1, 1}, {w - 2, 1}, highlight);
        DrawLineExcludingEnd(p, {w - 2, 1}, {w - 2, h - 2}, shadow);
        DrawLineExcludingEnd(p, {w - 2, h - 2}, {1, h - 2}, shadow);
        p.fillRect(w - 2, h - 2, 1, 1, shadow);
    }
    const QImage &glyph = m_edit->Glyph();
    // A null glyph, or one no wider than it is high, is not taken as two frames and is not drawn.
    if (glyph.width() <= glyph.height())
        return;
    const int fw = glyph.width() / 2;
    const int fh = glyph.height();
    const int source = m_edit->isEnabled() ? 0 : fw;
    // A 20 x 4 glyph in a 16 x 20 button has fw = 10 and lands at (3, 8), or at (4, 9) while
    // pressed.
    p.drawImage(QPoint(offset + (w - fw) / 2, offset + (h - fh) / 2), glyph, QRect(source, 0, fw, fh));
}

TButtonEdit::TButtonEdit(QWidget *parent) : QLineEdit(parent), m_button(new TButtonEditButton(this))
{
    m_button->show();
}

void TButtonEdit::SetGlyph(const QImage &glyph)
{
    m_glyph = glyph.copy();
    m_button->update();
}

void TButtonEdit::SetButtonVisible(bool value)
{
    // Kept apart from the widget's own state, because isVisible() is also false while the edit
    // itself is hidden.
    m_buttonVisible = value;
    m_button->setVisible(value);
}

QRect TButtonEdit::ButtonClientRect() const
{
    return m_button->geometry().translated(-FrameWidth, -FrameWidth);
}

void TButtonEdit::resizeEvent(QResizeEvent *event)
{
    // An edit of 100 x 24 puts the button at (82, 2) with size 16 x 20, leaving 2 pixels free at
    // the right, top and bottom. ButtonClientRect() then starts at (80, 0).
    m_button->setGeometry(FrameWidth + width() - 16 - 4, FrameWidth + 0, 16, height() - 4);
    m_button->repaint();
    QLineEdit::resizeEvent(event);
}

void TButtonEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // An explicit setEnabled(false) on a child outlasts the parent's disabling, so enabling
        // has to be passed on here as well.
        m_button->setEnabled(isEnabled());
        m_button->repaint();
    }
}

QImage TButtonEdit::EllipsisGlyph()
{
    // Two 10 x 4 frames: three 2 x 2 dots, black while enabled, grey while disabled.
    QImage glyph(20, 4, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    for (int frame = 0; frame < 2; ++frame) {
        const QColor dot = frame == 0 ? QColor(Qt::black) : QColor(128, 128, 128);
        // The dots start at x = 1, 4 and 7 in the left frame and at 11, 14 and 17 in the right
        // one.
        for (int d = 0; d < 3; ++d)
            p.fillRect(frame * 10 + 1 + d * 3, 1, 2, 2, dot);
    }
    return glyph;
}
