/*
 * Keeps a copy of unsaved work on disk while an editor runs, and finds the copies left by editors
 * that are gone. ScenarioChanged marks the prepared bytes as out of date and starts the settle
 * timer; that timer and the interval timer both go through Prepare, which makes the bytes, takes
 * the lock and hands them to the crash handler, while WriteNow also writes the files. Discard
 * takes everything back. The lock file ties both halves together: a copy whose lock can be taken
 * belongs to no running editor, so FindOrphanedCopies may offer it.
 */
#include "editor/RecoveryCopy.h"

#include "editor/CrashCopy.h"
#include "editor/ScenarioDocument.h"
#include "model/text/AnsiText.h"
#include "model/BraskEngine.h"
#include "model/text/Errors.h"
#include "model/ScenarioRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int TwoMinutes = 2 * 60 * 1000;
// Edits come in bursts (a word typed into a cell is several): the bytes for the crash
// handler are made once the burst is over.
constexpr int SettleTime = 1000;

// The note beside a copy: the original's name and folder, one "key=value" line each.
QByteArray NoteBytes(const TRecoveryContent &content)
{
    return (u"Name="_s + content.OriginalName + u"\nFolder="_s + content.OriginalFolder + u'\n').toUtf8();
}

// The value is what follows the first "key=", so it may hold "=" itself: "Name=a=b.brkscen" gives
// "a=b.brkscen". A key that no line has gives an empty text.
QString NoteValue(const QStringList &lines, const QString &key)
{
    for (const QString &line : lines)
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return QString();
}

bool WriteFile(const QString &path, const QByteArray &bytes, QString &error)
{
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves the previous copy whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

std::unique_ptr<QLockFile> MakeLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // Only the death of the editor that holds it makes a lock stale, however old it is.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

std::optional<TRecoveryContent> RecoveryContentOf(TScenarioDocument &document, const QString &workingFolder)
{
    if (document.IsClean())
        return std::nullopt;
    TScenarioSaveSet set = document.SaveSet();
    const QSet<const TNation *> nations(set.Nations.cbegin(), set.Nations.cend());
    set.Reinforcements.removeIf([&](const TReinforcement *r) { return !r->Nation() || !nations.contains(r->Nation()); });
    const QStringList lines = EncodeScenarioLines(document.Engine(), set);
    TRecoveryContent content;
    // The join puts line ends between the lines only, so the last line gets its own: "a" and "b"
    // become "a\r\nb\r\n".
    content.Scenario = StringToAnsi(QString(lines.join(u"\r\n"_s) + u"\r\n"_s));
    content.OriginalName = document.ScenarioFileName();
    content.OriginalFolder = workingFolder;
    return content;
}

QString DefaultRecoveryFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + u"/recovery"_s;
}

int DefaultRecoveryInterval()
{
    bool isNumber = false;
    const int interval = qEnvironmentVariableIntValue("BRASK_RECOVERY_INTERVAL_MS", &isNumber);
    // An unset variable, "abc", "0" and "-5" all fall back to two minutes.
    return isNumber && interval > 0 ? interval : TwoMinutes;
}

// ---- the copy of a running editor ----

TRecoveryCopy::TRecoveryCopy(const QString &folder, TContentSource content, QObject *parent)
    : QObject(parent), m_folder(folder), m_content(std::move(content))
{
    // The counter keeps several copies of one process apart: process 4711 makes "editor-4711-1",
    // then "editor-4711-2".
    static int instances = 0;
    m_id = u"editor-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(++instances);
    m_interval = new QTimer(this);
    m_interval->setInterval(TwoMinutes);
    connect(m_interval, &QTimer::timeout, this, &TRecoveryCopy::WriteNow);
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(SettleTime);
    // This timer refreshes what the crash handler holds and writes no file. A copy already on disk
    // goes once there is nothing left to keep.
    connect(m_settle, &QTimer::timeout, this, [this] {
        if (!Prepare() && m_written)
            Discard();
    });
    // Without a folder neither timer is started, and Prepare returns before it asks for the
    // content.
    if (!m_folder.isEmpty())
        m_interval->start();
}

TRecoveryCopy::~TRecoveryCopy()
{
    Discard();
}

void TRecoveryCopy::SetInterval(int milliseconds)
{
    m_interval->setInterval(milliseconds);
}

int TRecoveryCopy::Interval() const
{
    return m_interval->interval();
}

QString TRecoveryCopy::CopyPath() const
{
    return m_folder + u'/' + m_id + u".brkscen"_s;
}

QString TRecoveryCopy::NotePath() const
{
    return m_folder + u'/' + m_id + u".note"_s;
}

void TRecoveryCopy::ScenarioChanged()
{
    m_upToDate = false;
    // Starting a running timer begins its wait again: edits at 0, 400 and 900 ms lead to one
    // Prepare at about 1900 ms.
    if (!m_folder.isEmpty())
        m_settle->start();
}

bool TRecoveryCopy::EnsureLock()
{
    // The lock is taken when the first copy is prepared and then held until Discard.
    if (m_lock)
        return true;
    if (!QDir().mkpath(m_folder)) {
        Q_EMIT WriteFailed(u"The recovery folder "_s + QDir::toNativeSeparators(m_folder) + u" could not be made"_s);
        return false;
    }
    auto lock = MakeLock(m_folder + u'/' + m_id + u".lock"_s);
    // A wait of 0 keeps the editor from blocking here. As m_lock is set only after success, the
    // next Prepare tries again.
    if (!lock->tryLock(0)) {
        Q_EMIT WriteFailed(u"The recovery copy "_s + QDir::toNativeSeparators(CopyPath()) + u" could not be locked"_s);
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

bool TRecoveryCopy::Prepare()
{
    if (m_folder.isEmpty())
        return false;
    if (!m_upToDate) {
        // Set before the content is asked for, so that a failure is reported once and not at each
        // timer tick; the next ScenarioChanged or Discard allows another try.
        m_upToDate = true;
        m_prepared.reset();
        try {
            m_prepared = m_content();
        } catch (const EBraskError &error) {
            Q_EMIT WriteFailed(u"No recovery copy could be made: "_s + error.Message());
        } catch (const std::exception &error) {
            Q_EMIT WriteFailed(u"No recovery copy could be made: "_s + QString::fromUtf8(error.what()));
        }
    }
    if (!m_prepared || !EnsureLock()) {
        // The crash handler must not keep bytes of an earlier state when there are none now, or
        // when the lock for their path is not held.
        WithdrawCrashCopy(this);
        return false;
    }
    PublishCrashCopy(this, CopyPath(), m_prepared->Scenario, NotePath(), NoteBytes(*m_prepared));
    return true;
}

void TRecoveryCopy::WriteNow()
{
    if (!Prepare()) {
        if (m_written)
            Discard();
        return;
    }
    QString error;
    // The note first: a copy is never there without it.
    for (const auto &[path, bytes] : {std::pair{NotePath(), NoteBytes(*m_prepared)}, std::pair{CopyPath(), m_prepared->Scenario}}) {
        if (!WriteFile(path, bytes, error)) {
            Q_EMIT WriteFailed(u"The recovery copy could not be written to "_s + QDir::toNativeSeparators(path)
                               + u": "_s + error);
            // m_written stays as it was, but the lock is held, which is enough for Discard to
            // remove a note already written.
            return;
        }
    }
    m_written = true;
}

void TRecoveryCopy::Discard()
{
    // Withdrawn before the files go, so that a crash from here on does not write them again.
    WithdrawCrashCopy(this);
    m_prepared.reset();
    // m_prepared is empty now, so the next Prepare has to ask for the content again.
    m_upToDate = false;
    if (m_settle)
        m_settle->stop();
    if (m_folder.isEmpty())
        return;
    if (m_written || m_lock) {
        // The files go while the lock is still held; otherwise another editor could take the lock
        // and offer a copy that is about to vanish.
        QFile::remove(CopyPath());
        QFile::remove(NotePath());
    }
    m_written = false;
    m_lock.reset(); // unlocking removes the lock file
}

// ---- copies left behind ----

QList<TOrphanedCopy> FindOrphanedCopies(const QString &folder)
{
    QList<TOrphanedCopy> copies;
    if (folder.isEmpty())
        return copies;
    const QDir dir(folder);
    for (const QString &note : dir.entryList({u"*.note"_s}, QDir::Files)) {
        // "editor-4711-1.note" gives the id "editor-4711-1", from which the names of the copy and
        // the lock are made.
        const QString id = note.chopped(int(qstrlen(".note")));
        TOrphanedCopy copy;
        copy.CopyPath = dir.filePath(id + u".brkscen"_s);
        copy.NotePath = dir.filePath(note);
        const QFileInfo copyInfo(copy.CopyPath);
        if (!copyInfo.isFile())
            continue;
        // A lock taken here travels in the result and stays held while a TOrphanedCopy refers to
        // it; on a later "continue" it is released with this variable.
        std::shared_ptr<QLockFile> lock = MakeLock(dir.filePath(id + u".lock"_s));
        if (!lock->tryLock(0))
            continue; // its editor is still running, or another one is offering it
        QFile file(copy.NotePath);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        copy.OriginalName = NoteValue(lines, u"Name"_s);
        copy.OriginalFolder = NoteValue(lines, u"Folder"_s);
        copy.Time = copyInfo.lastModified();
        copy.Lock = std::move(lock);
        copies << copy;
    }
    // Copies with equal times keep the order in which the folder listed them.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const TOrphanedCopy &a, const TOrphanedCopy &b) { return a.Time > b.Time; });
    return copies;
}

QString RecoveryQuestion(const TOrphanedCopy &copy)
{
    const QString name = copy.OriginalName.isEmpty() ? u"a new scenario"_s : copy.OriginalName;
    return u"Recover unsaved changes to "_s + name + u" from "_s + copy.Time.toString(u"yyyy-MM-dd HH:mm"_s) + u'?';
}

void RemoveOrphanedCopy(TOrphanedCopy &copy)
{
    QFile::remove(copy.CopyPath);
    QFile::remove(copy.NotePath);
    // Unlocked last, for the same reason as in Discard. The lock is shared, so this releases it
    // for other copies of the struct too.
    if (copy.Lock)
        copy.Lock->unlock();
}
