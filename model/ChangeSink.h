#pragma once

#include <QObject>
#include <QString>

// Receiver of the scenario engine's change reports: the real-time order engine of a
// multiplayer game implements it. The engine only reports while the receiver says it is the
// active hosting side of its session.
class TChangeSink : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool AcceptsChanges() const = 0;
    virtual void AddChange(const QString &change) = 0;
};
