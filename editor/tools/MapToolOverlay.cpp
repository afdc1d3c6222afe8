/*
 * Lays a transparent widget over the view and paints it through the OnPaint callback, or not at
 * all while none is set.
 */
#include "editor/tools/MapToolOverlay.h"

#include <QEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

TMapToolOverlay::TMapToolOverlay(QWidget *view)
    : QWidget(view)
{
    setObjectName(u"toolOverlay"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(view->rect());
    // A child widget does not follow its parent's size by itself, so the parent's resize events
    // are watched.
    view->installEventFilter(this);
}

bool TMapToolOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void TMapToolOverlay::paintEvent(QPaintEvent *)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    OnPaint(painter);
}
