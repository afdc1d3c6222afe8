#pragma once

#include <QObject>
#include <QStringList>

// For a number of impulses N, builds N rows of N marks "0" or "1" (one mark per impulse);
// row k - 1 spreads about k marks "1" evenly over the N impulses.
class TImpulseAssigner : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    qint32 Impulses() const { return m_impulses; }
    void SetImpulses(qint32 value);
    const QStringList &ImpulseActions() const { return m_impulseActions; }

private:
    qint32 m_impulses = 0;
    QStringList m_impulseActions;
};
