/*
 * Scales the children of a panel in proportion to its size. Loaded() stores their bounds by object
 * name and fixes the reference size; after that each resize runs Rescale(), which looks up every
 * named child and computes its place from the stored bounds. Because the current geometry is not
 * the source for a scaled direction, rounding errors do not add up over many resizes.
 */
#include "sprite/widgets/ElasticPanel.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <cmath>

namespace {

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value)
{
    // floor() keeps the fraction in 0 to 1 for negative values too: 2.5 gives 2, 3.5 gives 4 and
    // -2.5 gives -2.
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0.0))
        return int(down) + 1;
    return int(down);
}

bool IsEditControl(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

} // namespace

TElasticPanel::TElasticPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void TElasticPanel::Loaded()
{
    m_designRects.clear();
    const QObjectList &kids = children();
    for (QObject *child : kids) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        const QRect g = w->geometry();
        // Right and Bottom are one past the last pixel, unlike QRect::right(), so that Right -
        // Left is the full width.
        m_designRects.append({w->objectName(), {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}});
    }
    // The divisors are fixed here; a later SetDTWidth() or SetDTHeight() has no effect on scaling
    // until Loaded() runs again.
    m_scaleWidth = m_dtWidth;
    m_scaleHeight = m_dtHeight;
    m_loaded = true;
}

void TElasticPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Rescale();
}

void TElasticPanel::Rescale()
{
    if (m_designing) {
        m_dtWidth = width();
        m_dtHeight = height();
        return;
    }
    if (!m_loaded)
        return;
    // A design size of 0 gives no scale factor: that direction is left alone.
    const bool horizontal = m_elasticHorizontal && m_scaleWidth != 0;
    const bool vertical = m_elasticVertical && m_scaleHeight != 0;
    // With a design width of 200 and a current width of 300 the factor is 1.5: a child at left 10
    // with width 45 goes to left 15 with width 68 (67.5 rounded to even).
    const double fx = horizontal ? double(width()) / double(m_scaleWidth) : 1.0;
    const double fy = vertical ? double(height()) / double(m_scaleHeight) : 1.0;

    const QObjectList &kids = children();
    for (QObject *child : kids) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        if (w->objectName().isEmpty())
            continue; // never recorded by name: a control added later
        // The first record with the name wins, so children sharing a name would all get the same
        // rectangle.
        const TRectHolder *r = nullptr;
        for (const TDesignRect &d : std::as_const(m_designRects))
            if (d.Name == w->objectName()) {
                r = &d.Rect;
                break;
            }
        if (!r)
            continue;
        // A direction that is not scaled keeps the child's present values, not the recorded ones.
        int left = w->x();
        int top = w->y();
        int widthNow = w->width();
        int heightNow = w->height();
        if (horizontal) {
            left = RoundHalfEven(fx * r->Left);
            widthNow = RoundHalfEven(fx * (r->Right - r->Left));
        }
        if (vertical) {
            top = RoundHalfEven(fy * r->Top);
            // Only the height is held back; the top set above still moves.
            const bool keepHeight = w->property("Tag").toInt() == -1
                                    || (IsEditControl(w) && !m_resizeEditHeights);
            if (!keepHeight)
                heightNow = RoundHalfEven(fy * (r->Bottom - r->Top));
        }
        const QRect target(left, top, widthNow, heightNow);
        if ((m_elasticHorizontal || m_elasticVertical) && target != w->geometry())
            w->setGeometry(target);
    }
}
