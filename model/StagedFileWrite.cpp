#include "model/StagedFileWrite.h"

#include "model/Errors.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

std::filesystem::path FsPath(const QString &fileName)
{
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QString CannotWrite(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Cannot write file \"%1\": %2").arg(fileName, reason);
}

// Sets the current content of `fileName` aside under `pending`: a second name for the same
// file where the file system allows it (the commit then gives the file name a new file and
// leaves this one alone), else a copy. Answers an error text, empty on success.
QString SetAside(const QString &fileName, const QString &pending)
{
    // The content lives where a link points; the save writes there too.
    const QString source = QFileInfo(fileName).canonicalFilePath();
    std::error_code ec;
    std::filesystem::remove(FsPath(pending), ec);
    ec.clear();
    std::filesystem::create_hard_link(FsPath(source), FsPath(pending), ec);
    if (!ec)
        return QString();
    QFile original(source);
    if (original.copy(pending))
        return QString();
    return original.errorString();
}

#ifdef Q_OS_UNIX
// Closes a file on a thread of its own. The file system frees the blocks of a file whose last
// name is gone when it is closed, which for a large file takes as long as the rest of a commit.
// The thread of the close before is joined first; the last one when the program ends.
void CloseInBackground(int fd)
{
    static std::mutex mutex;
    static std::jthread closer;
    const std::lock_guard lock(mutex);
    if (closer.joinable())
        closer.join();
    closer = std::jthread([fd] { ::close(fd); });
}
#endif

} // namespace

TStagedFileWrite::TStagedFileWrite(const QString &fileName) : m_fileName(fileName), m_file(fileName) {}

QString TStagedFileWrite::Stage(const QByteArray &bytes)
{
    return Stage(QList<QByteArray>{bytes});
}

QString TStagedFileWrite::Open()
{
    if (m_file.isOpen() || m_file.open(QIODevice::WriteOnly))
        return QString();
    const QString reason = m_file.errorString();
    m_file.cancelWriting();
    return CannotWrite(m_fileName, reason);
}

QString TStagedFileWrite::Stage(const QList<QByteArray> &pieces)
{
    if (const QString error = Open(); !error.isEmpty())
        return error;
    // The data may sit in the device's buffer until commit, and commit does not report a
    // failure to write that buffer out: flush first and check.
    bool written = true;
    for (qsizetype i = 0; written && i < pieces.size(); ++i)
        written = m_file.write(pieces[i]) == pieces[i].size();
    if (!written || !m_file.flush()) {
        const QString reason = m_file.errorString();
        m_file.cancelWriting();
        return CannotWrite(m_fileName, reason);
    }
#ifdef Q_OS_UNIX
    // Waiting for the disk here rather than in the commit lets a caller overlap the wait with
    // its own work. The file's times go with its bytes, so that the commit's own sync finds
    // nothing left to write.
    if (::fsync(m_file.handle()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        m_file.cancelWriting();
        return CannotWrite(m_fileName, reason);
    }
#endif
    m_staged = true;
    return QString();
}

void TStagedFileWrite::Cancel()
{
    m_file.cancelWriting();
    m_staged = false;
}

QString TStagedFileWrite::Commit(const QString &backupFile)
{
    if (!m_staged)
        throw EFileError(CannotWrite(m_fileName, QStringLiteral("nothing was written to commit")));
    m_staged = false;
    // The previous content waits under a name of its own until the new one is committed, and
    // only then becomes the backup.
    QString pending;
    if (!backupFile.isEmpty() && QFileInfo(m_fileName).isFile()) {
        pending = backupFile + QStringLiteral(".new");
        const QString reason = SetAside(m_fileName, pending);
        if (!reason.isEmpty()) {
            QFile::remove(pending);
            m_file.cancelWriting();
            throw EFileError(CannotWrite(m_fileName, QStringLiteral("the previous version could not be kept as \"%1\": %2").arg(backupFile, reason)));
        }
    }
    if (!m_file.commit()) {
        if (!pending.isEmpty())
            QFile::remove(pending);
        throw EFileError(CannotWrite(m_fileName, m_file.errorString()));
    }
    if (pending.isEmpty())
        return QString();
#ifdef Q_OS_UNIX
    // The backup before this one is held open while the new backup takes its name, and let go
    // on another thread: freeing its blocks does not keep the caller waiting.
    const int replacedBackup = ::open(QFile::encodeName(backupFile).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
#endif
    std::error_code ec;
    std::filesystem::rename(FsPath(pending), FsPath(backupFile), ec);
#ifdef Q_OS_UNIX
    if (replacedBackup >= 0)
        CloseInBackground(replacedBackup);
#endif
    if (ec) {
        QFile::remove(pending);
        return QStringLiteral("File \"%1\" was written, but the previous version could not be kept as \"%2\": %3")
            .arg(m_fileName, backupFile, QString::fromLocal8Bit(ec.message().c_str()));
    }
    return QString();
}
