#include "editor/CrashCopy.h"

#include <QFile>
#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// One publication: every path and byte the handler needs, made before any signal comes.
struct TCrashSlot
{
    QByteArray CopyPath, CopyTemp, Copy;
    QByteArray NotePath, NoteTemp, Note;
};

// Two slots: a new publication fills the one the handler does not look at, then swaps.
TCrashSlot g_slots[2];
std::atomic<TCrashSlot *> g_active{nullptr};
std::atomic<const void *> g_owner{nullptr};

#ifdef Q_OS_UNIX
// Writes the bytes to a temporary file beside the target and renames it over the target, so
// a copy written before is replaced only by a whole one.
void WriteWhole(const QByteArray &path, const QByteArray &temp, const QByteArray &bytes)
{
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const char *data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            ::unlink(temp.constData());
            return;
        }
        data += written;
        left -= size_t(written);
    }
    ::close(fd);
    ::rename(temp.constData(), path.constData());
}

void OnCrashSignal(int signalNumber)
{
    // Taken once: a second signal while writing finds nothing to write.
    if (const TCrashSlot *slot = g_active.exchange(nullptr)) {
        WriteWhole(slot->NotePath, slot->NoteTemp, slot->Note);
        WriteWhole(slot->CopyPath, slot->CopyTemp, slot->Copy);
    }
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}
#endif

} // namespace

void PublishCrashCopy(const void *owner, const QString &copyPath, const QByteArray &copy, const QString &notePath,
                      const QByteArray &note)
{
    TCrashSlot *slot = g_active.load() == &g_slots[0] ? &g_slots[1] : &g_slots[0];
    slot->CopyPath = QFile::encodeName(copyPath);
    slot->CopyTemp = slot->CopyPath + ".crash";
    slot->Copy = copy;
    slot->NotePath = QFile::encodeName(notePath);
    slot->NoteTemp = slot->NotePath + ".crash";
    slot->Note = note;
    g_owner.store(owner);
    g_active.store(slot);
}

void WithdrawCrashCopy(const void *owner)
{
    if (g_owner.load() != owner)
        return;
    g_active.store(nullptr);
    g_owner.store(nullptr);
}

bool HoldsCrashCopy(const void *owner)
{
    return g_owner.load() == owner && g_active.load() != nullptr;
}

void InstallCrashCopyHandlers()
{
#ifdef Q_OS_UNIX
    struct sigaction action = {};
    action.sa_handler = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(signalNumber, &action, nullptr);
#endif
}
