#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

// The scenario file a drag carries: the first local file whose name ends in ".brkscen"
// (letter case ignored), or "" when it carries none.
QString DroppedScenarioFile(const QMimeData *data);

// Lets a scenario file be dropped anywhere on a window, text fields included (which would
// otherwise take the file's address as text). Drags that carry no scenario go on as before.
// The window itself must accept drops, so that drags over its other controls reach it.
class TScenarioDropFilter : public QObject
{
    Q_OBJECT
public:
    // Watches the drags of the whole application that end over `window` or its controls.
    explicit TScenarioDropFilter(QWidget *window);

Q_SIGNALS:
    // Sent after the drop has been taken, once the drag is over.
    void ScenarioDropped(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};
