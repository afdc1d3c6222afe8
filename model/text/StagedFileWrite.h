#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

// Writes `size` bytes of `data` to the open file `fd`; answers 0, or the system's error number
// (errno) of the write that failed. The safe write uses the system's write; tests hand in one
// that fails as a full disk does.
using TWriteBytesFunction = std::function<int(int fd, const char *data, qint64 size)>;

// One file of a safe write: its name, its new content, and where the version it replaces is
// kept (one generation; empty keeps none).
struct TFileToWrite
{
    QString FileName;
    QByteArray Bytes;
    QString BackupFile;
};

// Writes files all or nothing, on the calling thread. Names that a file or a backup cannot
// take (a folder of that name) stop the write before anything is written. Each new content
// then goes to a temporary file in its target's folder, flushed and synced to the disk; only
// when every file is ready do they take their names, one after the other, while each version
// they replace waits under a second name. A failure before the last has taken its name puts
// the previous versions back, so every file and every backup stays as it was; only once all
// are in place does a replaced version become its file's backup. Raises EFileError naming the
// file and the system's reason; answers a warning (empty when none) when the files are in
// place but a backup could not take its name.
QString WriteFilesSafely(const QList<TFileToWrite> &files, const TWriteBytesFunction &writeBytes = {});
