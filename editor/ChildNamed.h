#pragma once

#include <QObject>
#include <QString>

// The child of `parent`, at any depth, with the object name `name` and the type W; null when
// there is none. Controls are found this way from outside the page that builds them (tests,
// benchmarks, the screenshot program), since pages keep their widgets private.
template <class W>
W *ChildNamed(const QObject &parent, const QString &name)
{
    for (QObject *object : parent.findChildren<QObject *>(name))
        if (auto *child = dynamic_cast<W *>(object))
            return child;
    return nullptr;
}
