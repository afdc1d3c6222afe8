#pragma once

#include <QByteArray>
#include <QList>
#include <QSaveFile>
#include <QString>

// Replaces a file's content in two steps. Stage writes the new bytes to a temporary file beside
// it and waits until they are on the disk; nothing visible changes. Commit then puts the
// temporary file in place of the old one, keeping the old content as a backup if asked. A write
// that is never committed (Cancel, or the object going away) leaves the file and its backup
// exactly as they were. Stage may run on another thread than the one that made the object, so
// that the wait for the disk overlaps other work; the two must not run at the same time.
class TStagedFileWrite
{
public:
    explicit TStagedFileWrite(const QString &fileName);

    // Makes the temporary file, which Stage does too when it was not made before: a caller
    // may make it while the bytes are still being made. Answers an error text naming the
    // file, empty on success.
    QString Open();
    // Answers an error text naming the file, empty on success.
    QString Stage(const QByteArray &bytes);
    // The same for bytes in pieces, written one after the other.
    QString Stage(const QList<QByteArray> &pieces);
    // Raises EFileError naming the file when the content could not be put in place or the
    // previous content could not be set aside before; answers a warning (empty when none)
    // when the new content is in place but the backup could not take its name afterwards.
    // An empty `backupFile` keeps no backup.
    QString Commit(const QString &backupFile);
    void Cancel();

private:
    QString m_fileName;
    QSaveFile m_file;
    bool m_staged = false;
};
