/*
 * Holds one process-wide working folder and checks paths against it. Folders are kept with forward
 * slashes and a trailing slash, so the folder part of a path and the working folder can be
 * compared as text. While no folder is set, the process's current folder is looked up anew on each
 * call.
 */
#include "editor/EditorFolder.h"

#include <QDir>
#include <QTemporaryFile>

namespace {

QString &FolderOverride()
{
    static QString folder;
    return folder;
}

QString WithSeparator(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

std::function<bool(const QString &)> &FolderWriteCheck()
{
    static std::function<bool(const QString &)> check;
    return check;
}

} // namespace

QString WorkingFolder()
{
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    return WithSeparator(QDir::currentPath());
}

void SetWorkingFolder(const QString &folder)
{
    FolderOverride() = folder.isEmpty() ? QString() : WithSeparator(folder);
}

QString FolderOfPath(const QString &path)
{
    const QString p = QDir::fromNativeSeparators(path);
    // With no slash lastIndexOf gives -1, so left(0) returns an empty text; "maps/a.txt" gives
    // "maps/".
    return p.left(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString BareFileName(const QString &path)
{
    const QString p = QDir::fromNativeSeparators(path);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

bool PassesFolderRule(const QString &path)
{
    // A bare name fails here: its folder part is empty, the working folder never is.
    return FolderOfPath(path).toUpper() == WorkingFolder().toUpper();
}

bool IsFolderWritable(const QString &folder)
{
    if (FolderWriteCheck())
        return FolderWriteCheck()(folder);
    QTemporaryFile probe(WithSeparator(folder) + QStringLiteral("brask-write-test-XXXXXX"));
    return probe.open();
}

void SetFolderWriteCheck(std::function<bool(const QString &folder)> check)
{
    FolderWriteCheck() = std::move(check);
}
