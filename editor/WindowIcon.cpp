/*
 * Paints the editor's window icon in code, so that no image file has to be loaded.
 */
#include "editor/WindowIcon.h"

#include <QPainter>
#include <QPixmap>

QIcon EditorWindowIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(0, 0, 128));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 0), 2));
    p.setBrush(QColor(0, 128, 0));
    p.drawPolygon(QPolygon({QPoint(4, 22), QPoint(10, 8), QPoint(18, 12), QPoint(27, 5), QPoint(28, 26), QPoint(12, 28)}));
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.drawLine(14, 10, 14, 22);
    p.setBrush(QColor(255, 0, 0));
    p.drawRect(14, 10, 7, 5);
    // Painting has to be finished before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}
