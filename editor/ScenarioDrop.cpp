/*
 * Finds a scenario file in dragged data and takes over such drags anywhere in one window. An
 * application-wide event filter tests drag events, claims those over its window that carry a
 * scenario, and after the drop passes the path on by signal.
 */
#include "editor/ScenarioDrop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

using namespace Qt::StringLiterals;

QString DroppedScenarioFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(u".brkscen"_s, Qt::CaseInsensitive))
            return url.toLocalFile();
    return QString();
}

TScenarioDropFilter::TScenarioDropFilter(QWidget *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

bool TScenarioDropFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    // The cast holds for all three types: the enter and move events of Qt derive from QDropEvent.
    auto *drop = static_cast<QDropEvent *>(event);
    const QString path = DroppedScenarioFile(drop->mimeData());
    if (path.isEmpty())
        return false;
    // Asking for a copy keeps the drag source from treating the drop as a move and removing its
    // file.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // Opening may ask questions: not while the drag source still waits for the drop.
        QTimer::singleShot(0, this, [this, path] { Q_EMIT ScenarioDropped(path); });
    }
    return true;
}
