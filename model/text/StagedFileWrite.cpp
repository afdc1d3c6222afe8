#include "model/text/StagedFileWrite.h"

#include "model/text/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#ifdef Q_OS_UNIX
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

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int SystemWrite(int fd, const char *data, qint64 size)
{
#ifdef Q_OS_UNIX
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
#else
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) || file.write(data, size) != size || !file.flush())
        return EIO;
    return 0;
#endif
}

// Why no file can take the name (a folder has it); empty when a file can.
QString NameTakenBy(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.isDir())
        return QStringLiteral("a folder has that name");
    if (info.exists() && !info.isFile())
        return QStringLiteral("something that is not a file has that name");
    return QString();
}

// Where a file's content lives: the target of a link, which the save writes too.
QString ContentPath(const QString &fileName)
{
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    return canonical.isEmpty() ? fileName : canonical;
}

// Sets the current content of `fileName` aside under `pending`: a second name for the same
// file where the file system allows it (the new file then takes the name and leaves this one
// alone), else a copy. Answers an error text, empty on success.
QString SetAside(const QString &fileName, const QString &pending)
{
    const QString source = ContentPath(fileName);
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

// One file on its way: the temporary file with its new content, and the name its previous
// version waits under (empty when there was none, or none is needed).
struct TStaged
{
    const TFileToWrite *File = nullptr;
    std::unique_ptr<QSaveFile> Save;
    QString Target;
    bool Existed = false;
    QString Pending;
};

void PutBack(const TStaged &staged)
{
    if (!staged.Existed) {
        QFile::remove(staged.Target);
        return;
    }
    if (staged.Pending.isEmpty())
        return;
    std::error_code ec;
    std::filesystem::rename(FsPath(staged.Pending), FsPath(staged.Target), ec);
    if (ec) {
        // Another file system than the target's: the copy goes back.
        std::filesystem::copy_file(FsPath(staged.Pending), FsPath(staged.Target),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        QFile::remove(staged.Pending);
    }
}

// Removes every pending name that is left when the write does not get through.
struct TPendingNames
{
    std::vector<TStaged> *Staged;
    bool Released = false;
    ~TPendingNames()
    {
        if (Released)
            return;
        for (const TStaged &staged : *Staged)
            if (!staged.Pending.isEmpty())
                QFile::remove(staged.Pending);
    }
};

} // namespace

QString WriteFilesSafely(const QList<TFileToWrite> &files, const TWriteBytesFunction &writeBytes)
{
    const TWriteBytesFunction writeAll = writeBytes ? writeBytes : TWriteBytesFunction(SystemWrite);
    for (const TFileToWrite &file : files) {
        if (const QString taken = NameTakenBy(file.FileName); !taken.isEmpty())
            throw EFileError(CannotWrite(file.FileName, taken));
        if (const QString taken = file.BackupFile.isEmpty() ? QString() : NameTakenBy(file.BackupFile); !taken.isEmpty())
            throw EFileError(CannotWrite(file.FileName, QStringLiteral("the previous version could not be kept as \"%1\": %2")
                                                            .arg(file.BackupFile, taken)));
    }

    // Every new content is written and synced before any file changes. A temporary file that
    // is not committed is removed with its QSaveFile.
    std::vector<TStaged> staged(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const TFileToWrite &file = files[i];
        TStaged &s = staged[size_t(i)];
        s.File = &file;
        s.Target = ContentPath(file.FileName);
        s.Existed = QFileInfo(file.FileName).isFile();
        s.Save = std::make_unique<QSaveFile>(file.FileName);
        if (!s.Save->open(QIODevice::WriteOnly))
            throw EFileError(CannotWrite(file.FileName, s.Save->errorString()));
        if (const int error = writeAll(int(s.Save->handle()), file.Bytes.constData(), file.Bytes.size()); error != 0)
            throw EFileError(CannotWrite(file.FileName, SystemReason(error)));
#ifdef Q_OS_UNIX
        if (::fsync(s.Save->handle()) != 0)
            throw EFileError(CannotWrite(file.FileName, SystemReason(errno)));
#endif
    }

    // The versions to be replaced wait under a second name: a backup's, or for putting them
    // back when a later file cannot take its name. The last file without a backup needs none.
    TPendingNames pendingNames{&staged};
    for (size_t i = 0; i < staged.size(); ++i) {
        TStaged &s = staged[i];
        const bool backup = !s.File->BackupFile.isEmpty();
        if (!s.Existed || (!backup && i + 1 == staged.size()))
            continue;
        const QString pending = (backup ? s.File->BackupFile : s.File->FileName) + QStringLiteral(".new");
        if (const QString reason = SetAside(s.File->FileName, pending); !reason.isEmpty()) {
            QFile::remove(pending);
            throw EFileError(CannotWrite(s.File->FileName, backup ? QStringLiteral("the previous version could not be kept as \"%1\": %2")
                                                                           .arg(s.File->BackupFile, reason)
                                                                     : QStringLiteral("the previous version could not be set aside as \"%1\": %2")
                                                                           .arg(pending, reason)));
        }
        s.Pending = pending;
    }

    // The files take their names in order; when one cannot, those before it get their
    // previous versions back.
    for (size_t i = 0; i < staged.size(); ++i) {
        if (staged[i].Save->commit())
            continue;
        const QString reason = staged[i].Save->errorString();
        for (size_t k = 0; k < i; ++k)
            PutBack(staged[k]);
        throw EFileError(CannotWrite(staged[i].File->FileName, reason));
    }
    pendingNames.Released = true;

    // Everything is in place: the replaced versions become the backups.
    QString warning;
    for (const TStaged &s : staged) {
        if (s.Pending.isEmpty())
            continue;
        if (s.File->BackupFile.isEmpty()) {
            QFile::remove(s.Pending);
            continue;
        }
        std::error_code ec;
        std::filesystem::rename(FsPath(s.Pending), FsPath(s.File->BackupFile), ec);
        if (ec) {
            QFile::remove(s.Pending);
            warning = QStringLiteral("File \"%1\" was written, but the previous version could not be kept as \"%2\": %3")
                          .arg(s.File->FileName, s.File->BackupFile, QString::fromLocal8Bit(ec.message().c_str()));
        }
    }
    return warning;
}
