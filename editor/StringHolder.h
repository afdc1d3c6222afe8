#pragma once

#include <QObject>
#include <QStringList>

// A non-visual component that owns a list of text lines.
class TStringHolder : public QObject
{
    Q_OBJECT
public:
    explicit TStringHolder(QObject *owner = nullptr) : QObject(owner) {}

    QStringList &Strings() { return m_strings; }
    const QStringList &Strings() const { return m_strings; }
    // Copies the lines of the given list.
    void SetStrings(const QStringList &strings) { m_strings = strings; }

private:
    QStringList m_strings;
};
