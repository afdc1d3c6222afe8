#pragma once

#include <QDir>
#include <QString>

// Runs in a folder as the editor and the tool do, and returns to the previous one afterwards.
class InFolder
{
public:
    explicit InFolder(const QString &folder) : m_previous(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~InFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};
