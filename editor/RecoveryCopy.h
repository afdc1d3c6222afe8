#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;
class QTimer;
class TScenarioDocument;

// What a recovery copy holds: the scenario file's bytes and where it came from.
struct TRecoveryContent
{
    QByteArray Scenario;    // a scenario file, as a save writes it
    QString OriginalName;   // bare file name; empty for a scenario never saved
    QString OriginalFolder; // the working folder, with its trailing "/"
};

// The scenario as the document holds it, or nothing when it has no unsaved changes.
// Reinforcements of deleted nations, which no file can hold, are left out.
std::optional<TRecoveryContent> RecoveryContentOf(TScenarioDocument &document, const QString &workingFolder);

// The folder recovery copies are kept in: "recovery" in the user's application-data folder.
QString DefaultRecoveryFolder();
// The time between two copies: two minutes, or the milliseconds of the environment variable
// BRASK_RECOVERY_INTERVAL_MS when it holds a positive number.
int DefaultRecoveryInterval();

// Keeps a recovery copy of the scenario while it has unsaved changes: every interval, a copy
// and a note of the original's name and folder in the recovery folder (never the scenario's
// own folder), and the same bytes ready for the crash handler (editor/CrashCopy.h). While it
// holds a copy the editor holds a lock file beside it, so that another editor started
// meanwhile leaves it alone. Discard, and the end of the object, remove the copy.
class TRecoveryCopy : public QObject
{
    Q_OBJECT
public:
    using TContentSource = std::function<std::optional<TRecoveryContent>()>;

    TRecoveryCopy(const QString &folder, TContentSource content, QObject *parent = nullptr);
    ~TRecoveryCopy() override;

    void SetInterval(int milliseconds);
    int Interval() const;
    // The scenario changed: the bytes for the crash handler are made again shortly.
    void ScenarioChanged();
    // Makes the bytes from the scenario as it stands and writes the copy, or removes it when
    // there is nothing unsaved. The timer calls it.
    void WriteNow();
    // Removes the copy, its note and its lock: the scenario was saved, loaded or closed.
    void Discard();

    QString CopyPath() const;
    QString NotePath() const;

Q_SIGNALS:
    // A copy could not be made or written; the text names the file and the reason.
    void WriteFailed(const QString &message);

private:
    // Makes the bytes and hands them to the crash handler; false when there is nothing unsaved.
    bool Prepare();
    bool EnsureLock();

    QString m_folder;
    QString m_id;
    TContentSource m_content;
    QTimer *m_interval = nullptr;
    QTimer *m_settle = nullptr;
    std::optional<TRecoveryContent> m_prepared;
    bool m_upToDate = false;
    bool m_written = false;
    std::unique_ptr<QLockFile> m_lock;
};

// A copy left by an editor that did not exit cleanly, with the lock that keeps other editors
// from offering it at the same time.
struct TOrphanedCopy
{
    QString CopyPath;
    QString NotePath;
    QString OriginalName;
    QString OriginalFolder;
    QDateTime Time; // when the copy was last written
    std::shared_ptr<QLockFile> Lock;
};

// The copies in the folder that no running editor holds, newest first.
QList<TOrphanedCopy> FindOrphanedCopies(const QString &folder);
// "Recover unsaved changes to <name> from <time>?"
QString RecoveryQuestion(const TOrphanedCopy &copy);
// Removes the copy, its note and its lock.
void RemoveOrphanedCopy(TOrphanedCopy &copy);
