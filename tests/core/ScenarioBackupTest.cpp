// A save keeps the version it replaces as "<name>.bak", one generation; a save that is
// refused or fails leaves the file, its flags bitmap and the old backup as they were.
#include "CurrentFolder.h"
#include "FileSizeLimit.h"
#include "model/text/AnsiText.h"
#include "model/ScenarioSave.h"
#include "tools/generator/Generator.h"
#include "tools/generator/ScenarioLoader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// File contents as text, so that a failure prints them readably.
std::string ReadBytes(const QString &file)
{
    QFile f(file);
    // A file that cannot be opened reads as the same text as kAbsent, so absence can be compared
    // like any other content.
    if (!f.open(QIODevice::ReadOnly))
        return "<absent>";
    return f.readAll().toStdString();
}

void WriteBytes(const QString &file, const std::string &bytes)
{
    // Opening with WriteOnly empties an existing file first, so the bytes given become the whole
    // content. A failed assertion leaves this helper but not the test that called it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}

bool StartsWith(const std::string &text, const char *prefix)
{
    // Searching backwards from position 0 can match only at the very start, so the rest of a long
    // file is not scanned.
    return text.rfind(prefix, 0) == 0;
}

// The two versions differ in their bytes, so a comparison tells which generation stands in a file.
const std::string kPrevious = "Description=the version on disk\r\n";
const std::string kOlder = "Description=the version before that\r\n";
const std::string kAbsent = "<absent>";

// Gives each test a fresh folder with the generated sample, already loaded into a model. The tests
// then change that model or the folder and save through it.
class ScenarioBackup : public ::testing::Test
{
protected:
    // The order matters: the sample must be on disk before its folder is entered, and the folder
    // entered before the load, which uses the bare file name.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sample = QFileInfo(WriteSample(dir.path())).fileName();
        folder = std::make_unique<InFolder>(dir.path());
        ResearchThresholds() = DefaultResearchThresholds;
        scenario.Load(sample);
    }

    // Saves the fixture's scenario and returns the text that SaveScenario reports. Messages sent
    // on the way are collected in `messages`, which the tests expect to stay empty; a refusal or
    // failure comes out as EBraskError instead.
    QString Save(const QString &file)
    {
        TScenarioSaveSet set = scenario.SaveSet(file);
        set.OnMessage = [this](const QString &message) { messages << message; };
        return SaveScenario(scenario.Engine, set);
    }

    QStringList Leftovers() const
    {
        // Asks for hidden entries and folders too, so whatever a save leaves under a waiting name
        // is found whatever its kind.
        return QDir(dir.path()).entryList({u"*.new"_s}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }

    // Declared before `folder`, and members are destroyed in reverse order, so the InFolder object
    // is gone before the directory it was given is deleted.
    QTemporaryDir dir;
    QString sample;
    std::unique_ptr<InFolder> folder;
    TLoadedScenario scenario;
    QStringList messages;
};

TEST_F(ScenarioBackup, KeepsThePreviousVersionOnlyWhenTheNewOneIsWritten)
{
    // What happens to the save in a case: it succeeds, the content is refused, the disk write
    // fails, or the old version cannot be put aside.
    enum How { Saves, Refused, WriteFails, CannotSetAside };
    struct Case
    {
        const char *name;
        bool fileBefore;
        bool backupBefore;
        How how;
        bool newContent;        // the file holds the new save afterwards, else what it held
        std::string backupAfter; // the backup's bytes afterwards
    };
    // The second row is the least obvious: with no file to replace there is no previous version,
    // so a backup already lying there keeps its older content. The three failing rows expect both
    // files unchanged.
    const Case cases[] = {
        {"first save of a new file makes no backup", false, false, Saves, true, kAbsent},
        {"first save of a new file leaves a backup of that name alone", false, true, Saves, true, kOlder},
        {"a save over a file keeps it as the backup", true, false, Saves, true, kPrevious},
        {"a save over a file replaces the older backup", true, true, Saves, true, kPrevious},
        {"a refused save touches neither", true, true, Refused, false, kOlder},
        {"a write that fails touches neither", true, true, WriteFails, false, kOlder},
        {"a previous version that cannot be set aside stops the save", true, true, CannotSetAside, false, kOlder},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A numbered name per case, such as Case0.brkscen, keeps the files of one case out of the
        // next.
        const QString file = dir.filePath(u"Case%1.brkscen"_s.arg(n++));
        const QString backup = file + u".bak"_s;
        // Ties the name spelled out here to the one the model computes; if they parted, the checks
        // below would look at the wrong file.
        ASSERT_EQ(BackupFileName(file), backup);
        if (c.fileBefore)
            WriteBytes(file, kPrevious);
        if (c.backupBefore)
            WriteBytes(backup, kOlder);
        const QString blocker = backup + u".new"_s;
        // The folder inside makes the blocker non-empty, so it cannot be replaced by a rename or
        // deleted like an empty one.
        if (c.how == CannotSetAside) {
            // A folder where the previous version would wait for the commit.
            ASSERT_TRUE(QDir().mkpath(blocker + u"/inside"_s));
        }
        // All cases share one scenario, so the name is kept here and put back after the save;
        // otherwise the refused case would spoil those after it.
        const QString name = scenario.Engine.Nations(0)->Name();
        // The comma separates the fields of a nation record, so a name holding one cannot be
        // written.
        if (c.how == Refused)
            scenario.Engine.Nations(0)->SetName(u"Val,doria"_s);
        if (c.how == Saves) {
            EXPECT_EQ(Save(file), u"Scenario "_s + file + u" saved"_s);
        } else if (c.how == WriteFails) {
            // The full scenario is longer than 100 bytes, so its write hits the limit. The limit
            // lasts to the end of this block and does not affect the later checks.
            FileSizeLimit limit(100);
            EXPECT_THROW(Save(file), EBraskError);
        } else {
            // Serves the refused save and the blocked backup. Both must throw, but the wording is
            // checked only for the backup.
            try {
                Save(file);
                ADD_FAILURE() << "the save went through";
            } catch (const EBraskError &e) {
                if (c.how == CannotSetAside) {
                    EXPECT_TRUE(e.Message().contains(u"could not be kept as \""_s + backup + u'"')) << e.Message().toStdString();
                }
            }
        }
        // Reached after a failed save too, because the exceptions were caught above.
        scenario.Engine.Nations(0)->SetName(name);
        if (c.how == CannotSetAside)
            QDir(blocker).removeRecursively();

        const std::string after = ReadBytes(file);
        // The sample's own description marks a new save. Otherwise the old bytes must be there
        // exactly, or no file at all if there was none.
        if (c.newContent)
            EXPECT_TRUE(StartsWith(after, "Description=The continent of Aurelia")) << after.substr(0, 80);
        else
            EXPECT_EQ(after, c.fileBefore ? kPrevious : kAbsent);
        EXPECT_EQ(ReadBytes(backup), c.backupAfter);
        // The blocker's name also ends in .new, so it had to be removed before this check.
        EXPECT_EQ(Leftovers(), QStringList());
    }
    EXPECT_EQ(messages, QStringList());
}

TEST_F(ScenarioBackup, HoldsOneGenerationAcrossSaves)
{
    // Saves over the sample itself, so the generated file is the first version to become a backup.
    const QString file = dir.filePath(sample);
    const std::string original = ReadBytes(file);
    Save(file);
    const std::string first = ReadBytes(file);
    EXPECT_EQ(ReadBytes(file + u".bak"_s), original);

    // A new description makes the second save differ from the first; with equal bytes the backup
    // check below could not tell the generations apart.
    scenario.Engine.SetDescription(u"Second edit"_s);
    Save(file);
    EXPECT_TRUE(StartsWith(ReadBytes(file), "Description=Second edit\r\n"));
    // The backup is now the first save, and the original sample is gone from the folder: a second
    // save moves the single backup on by one version.
    EXPECT_EQ(ReadBytes(file + u".bak"_s), first);
    // The backup is a file of its own: a later save changes neither it nor the scenario
    // through the other's name.
    EXPECT_FALSE(QFileInfo(file + u".bak"_s).isSymLink());
    // The pattern takes in every file beginning with the scenario's name, so a second backup or a
    // leftover working file would make the list longer.
    EXPECT_EQ(QDir(dir.path()).entryList({u"Aurelia1940*"_s}, QDir::Files),
              (QStringList{u"Aurelia1940.brkscen"_s, u"Aurelia1940.brkscen.bak"_s, u"Aurelia1940Flags.bmp"_s}));
}

TEST_F(ScenarioBackup, ASavedLinkKeepsItsTargetsPreviousContent)
{
    // A scenario opened through a symbolic link: the save writes the target, the link stays
    // a link, and the backup beside the link holds the target's previous content.
    QDir(dir.path()).mkpath(u"real"_s);
    const QString target = dir.filePath(u"real/Linked.brkscen"_s);
    WriteBytes(target, kPrevious);
    const QString link = dir.filePath(u"Linked.brkscen"_s);
    ASSERT_TRUE(QFile::link(target, link));

    Save(link);
    // Renaming a finished file onto the link's path would put a plain file in the link's place;
    // this check would catch it.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(StartsWith(ReadBytes(target), "Description=The continent of Aurelia"));
    EXPECT_EQ(ReadBytes(link + u".bak"_s), kPrevious);
    EXPECT_FALSE(QFileInfo(link + u".bak"_s).isSymLink());
    // The backup goes beside the name that was saved, not beside the file the link leads to.
    EXPECT_FALSE(QFile::exists(target + u".bak"_s));
}

} // namespace

TEST_F(ScenarioBackup, TheFlagsBitmapIsWrittenOnlyWhenItsBytesDiffer)
{
    const QString file = dir.filePath(sample);
    const QString flags = dir.filePath(u"Aurelia1940Flags.bmp"_s);
    // This first save produces the reference bytes. The model stays the same afterwards, so each
    // later save should arrive at the same bitmap.
    Save(file);
    const std::string written = ReadBytes(flags);
    ASSERT_TRUE(StartsWith(written, "BM"));
    // Three days back is far enough that a file written now cannot share the time, however coarse
    // the file system's clock.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    std::string oneByteOff = written;
    // Flips the lowest bit of the last byte, which leaves the length unchanged: comparing sizes
    // alone would miss this case.
    oneByteOff.back() = char(oneByteOff.back() ^ 1);
    const struct
    {
        const char *what;
        std::function<void()> before;
        bool rewritten;
    } cases[] = {
        {"the same bytes", [] {}, false},
        {"one byte differs", [&] { WriteBytes(flags, oneByteOff); }, true},
        {"cut short", [&] { WriteBytes(flags, written.substr(0, 40)); }, true},
        {"absent", [&] { QFile::remove(flags); }, true},
    };
    for (const auto &c : cases) {
        c.before();
        // Dating must follow the case's preparation, since writing the file sets its time to now.
        // In the absent case there is nothing to date.
        if (QFile::exists(flags)) {
            QFile f(flags);
            // Qt sets the time through an open file. The block closes it again before the save
            // runs.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        Save(file);
        EXPECT_EQ(ReadBytes(flags), written) << c.what;
        // An untouched file keeps the old time. A bitmap created because it was absent has a new
        // time and counts as rewritten.
        const bool touched = QFileInfo(flags).lastModified() != old;
        EXPECT_EQ(touched, c.rewritten) << c.what;
    }
    EXPECT_EQ(messages, QStringList());
}

namespace {

// Every entry of a folder with its content, folders marked as such.
std::map<QString, std::string> FolderContent(const QString &folder)
{
    std::map<QString, std::string> entries;
    // Hidden entries are included, so a stray working file shows up when two snapshots are
    // compared.
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString path = QDir(folder).filePath(name);
        // A folder is recorded by its presence alone; what lies inside it is not compared.
        entries[name] = QFileInfo(path).isDir() ? "<folder>" : ReadBytes(path);
    }
    return entries;
}

// Writes the whole block, going on after a short write with the bytes that remain. Returns 0 when
// done, or the error code of the first call that fails.
int WriteAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0)
            return errno;
        data += n;
        size -= n;
    }
    return 0;
}

// A disk that is full for the file whose bytes begin with `start`.
TWriteBytesFunction DiskFullFor(const char *start)
{
    // Compares the beginning of the bytes handed to each call. A match reports a full disk without
    // writing; other data goes to the real file. So \"BM\" hits the bitmap and lets the scenario
    // text through. The pointer is captured, not the text, so callers must pass a string that
    // lasts, such as a literal.
    return [start](int fd, const char *data, qint64 size) {
        return QByteArray::fromRawData(data, qsizetype(size)).startsWith(start) ? ENOSPC : WriteAll(fd, data, size);
    };
}

} // namespace

// A save that fails anywhere, for the scenario or for its flags bitmap, says what failed and
// leaves the scenario, the flags bitmap and the backup as they were; once the cause is gone,
// the next save keeps the version before as the backup.
TEST_F(ScenarioBackup, AFailedSaveChangesNoFileAndTheNextKeepsTheVersionBefore)
{
    const QString file = dir.filePath(sample);
    const QString backup = file + u".bak"_s;
    const QString flags = dir.filePath(u"Aurelia1940Flags.bmp"_s);
    const QString flag = dir.filePath(u"flag1.bmp"_s);
    const std::string flagPicture = ReadBytes(flag);
    // The file must go first, because a folder cannot be made where a file has that name. The
    // inner folder keeps the new one from being empty.
    const auto folderAt = [](const QString &path) {
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path + u"/inside"_s));
    };
    // One way to make a save fail. `cause` sets it up on disk and `mend` undoes it; both stay
    // empty where the failure comes from `write` or `sizeLimit`, which vanish with the attempt.
    struct Case
    {
        const char *name;
        std::function<void()> cause;
        std::function<void()> mend;
        TWriteBytesFunction write;
        rlim_t sizeLimit; // 0 for none
        QStringList mentions;
    };
    const Case cases[] = {
        {"a flag bitmap that is no image", [&] { WriteBytes(flag, "no picture"); }, [&] { WriteBytes(flag, flagPicture); }, {}, 0,
         {u"flag1.bmp"_s}},
        {"the flags name taken by a folder", [&] { folderAt(flags); },
         [&] {
             QDir(flags).removeRecursively();
             WriteBytes(flags, "old flags");
         },
         {}, 0, {flags, u"a folder has that name"_s}},
        {"the backup name taken by a folder", [&] { folderAt(backup); },
         [&] {
             QDir(backup).removeRecursively();
             WriteBytes(backup, kOlder);
         },
         {}, 0, {backup, u"a folder has that name"_s}},
        {"the disk full for the flags bitmap", {}, {}, DiskFullFor("BM"), 0, {flags, u"No space left on device"_s}},
        {"the disk full for the scenario", {}, {}, DiskFullFor("Description="), 0, {file, u"No space left on device"_s}},
        {"a file larger than the process may write", {}, {}, {}, 100, {file, u"File too large"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ended with a successful save, so all three files are set back to known
        // old content.
        WriteBytes(file, kPrevious);
        WriteBytes(backup, kOlder);
        WriteBytes(flags, "old flags");
        if (c.cause)
            c.cause();
        // Taken after the cause is in place, so a planted folder or broken picture belongs to what
        // the failed save must leave alone.
        const std::map<QString, std::string> before = FolderContent(dir.path());
        TScenarioSaveSet set = scenario.SaveSet(file);
        set.WriteBytes = c.write;
        try {
            // Holds a limit only for a case that asks for one. It is destroyed as the exception
            // leaves the block, before the handler runs, so the checks can write freely.
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit > 0)
                limit.emplace(c.sizeLimit);
            SaveScenario(scenario.Engine, set);
            ADD_FAILURE() << "the save went through";
        } catch (const EBraskError &e) {
            for (const QString &mention : c.mentions)
                EXPECT_TRUE(e.Message().contains(mention)) << e.Message().toStdString() << " lacks " << mention.toStdString();
            // This is Qt's text for a device that recorded no error, so finding it would mean that
            // the system's reason had been lost.
            EXPECT_FALSE(e.Message().contains(u"Unknown error"_s)) << e.Message().toStdString();
        }
        EXPECT_EQ(FolderContent(dir.path()), before);

        if (c.mend)
            c.mend();
        // Goes through the fixture's Save, whose set has no failing writer, so the same scenario
        // can now be written.
        EXPECT_EQ(Save(file), u"Scenario "_s + file + u" saved"_s);
        EXPECT_TRUE(StartsWith(ReadBytes(file), "Description=The continent of Aurelia"));
        // The backup moves straight from the older version to the one on disk before the failure;
        // the failed attempt does not count as a generation.
        EXPECT_EQ(ReadBytes(backup), kPrevious);
        EXPECT_TRUE(StartsWith(ReadBytes(flags), "BM"));
    }
    EXPECT_EQ(messages, QStringList());
}

// The flags bitmap is named after the scenario's name up to its first ".": a dotted name is
// refused when another scenario of the folder has the same flags, with a name to use instead;
// it saves when no other scenario claims them.
TEST_F(ScenarioBackup, ADottedNameIsRefusedWhenAnotherScenarioHasItsFlags)
{
    struct Case
    {
        QStringList others; // files in the folder before the save
        QString saved;
        QString claimedBy;  // the scenario named in the refusal, empty when the save goes through
        QString suggestion;
    };
    // In a suggestion the inner dots become underscores and the extension stays:
    // Probe1941.v2.final.brkscen gives Probe1941_v2_final.brkscen. The rows without a claimant
    // show that a scenario does not conflict with itself, that a backup or a bitmap claims
    // nothing, and that an undotted name saves even beside a dotted one.
    const Case cases[] = {
        {{u"Probe1941.brkscen"_s}, u"Probe1941.v2.brkscen"_s, u"Probe1941.brkscen"_s, u"Probe1941_v2.brkscen"_s},
        {{u"Probe1941.v2.brkscen"_s}, u"Probe1941.v3.brkscen"_s, u"Probe1941.v2.brkscen"_s, u"Probe1941_v3.brkscen"_s},
        {{u"Probe1941.brkscen"_s}, u"Probe1941.v2.final.brkscen"_s, u"Probe1941.brkscen"_s, u"Probe1941_v2_final.brkscen"_s},
        {{u"Probe1941.v2.brkscen"_s}, u"Probe1941.v2.brkscen"_s, {}, {}},
        {{}, u"Probe1941.v2.brkscen"_s, {}, {}},
        {{u"Probe1941.brkscen"_s}, u"Probe1941.brkscen"_s, {}, {}},
        {{u"Probe1941.brkscen.bak"_s, u"Probe1941Flags.bmp"_s, u"Probe1942.brkscen"_s}, u"Probe1941.v2.brkscen"_s, {}, {}},
        {{u"Probe1941.v2.brkscen"_s}, u"Probe1941.brkscen"_s, {}, {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saved.toStdString() + " beside " + c.others.join(u' ').toStdString());
        // A folder of its own, because scenarios from an earlier case would claim the same flags.
        const QString caseFolder = dir.filePath(u"case%1"_s.arg(n++));
        ASSERT_TRUE(QDir().mkpath(caseFolder));
        for (const QString &other : c.others)
            WriteBytes(QDir(caseFolder).filePath(other), kPrevious);
        const std::map<QString, std::string> before = FolderContent(caseFolder);
        const QString file = QDir(caseFolder).filePath(c.saved);
        if (c.claimedBy.isEmpty()) {
            Save(file);
            EXPECT_TRUE(StartsWith(ReadBytes(file), "Description=The continent of Aurelia"));
            EXPECT_TRUE(StartsWith(ReadBytes(QDir(caseFolder).filePath(u"Probe1941Flags.bmp"_s)), "BM"));
            continue;
        }
        try {
            Save(file);
            ADD_FAILURE() << "the save went through";
        } catch (const EBraskError &e) {
            const QString message = e.Message();
            // Each name is looked for within its quotes, so a longer name that merely contains it
            // does not pass.
            for (const QString &mention : {c.saved, c.claimedBy, u"Probe1941Flags.bmp"_s, c.suggestion})
                EXPECT_TRUE(message.contains(u'"' + mention + u'"')) << message.toStdString() << " lacks " << mention.toStdString();
            EXPECT_TRUE(message.contains(u"without the dot"_s)) << message.toStdString();
        }
        EXPECT_EQ(FolderContent(caseFolder), before);
    }
}

// A scenario names its map set by file name alone: a map set named with a folder would be
// written as a name that does not load, so the save is refused and writes nothing.
TEST_F(ScenarioBackup, AMapSetNamedWithAFolderIsRefused)
{
    const QString file = dir.filePath(u"Copy.brkscen"_s);
    // The second row names a map set by its full path in the scenario's own folder and is still
    // refused: the written name decides, not where the file lies. The backslash counts as a folder
    // separator as well, though it is an ordinary character in Unix file names.
    const struct
    {
        QString mapSet;
        bool refused;
    } cases[] = {
        {u"maps/Aurelia.mapset"_s, true},
        {dir.filePath(u"Aurelia.mapset"_s), true},
        {u"maps\\Aurelia.mapset"_s, true},
        {u"Aurelia.mapset"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mapSet.toStdString());
        // Each case starts without the file, so the snapshot shows whether a refused save created
        // it.
        QFile::remove(file);
        const std::map<QString, std::string> before = FolderContent(dir.path());
        TScenarioSaveSet set = scenario.SaveSet(file);
        set.MapSetFile = c.mapSet;
        if (!c.refused) {
            SaveScenario(scenario.Engine, set);
            // The line ends on both sides make this match the whole line, so a name with a folder
            // in front would not pass.
            EXPECT_TRUE(ReadBytes(file).find("\r\nMapSet=Aurelia.mapset\r\n") != std::string::npos);
            continue;
        }
        try {
            SaveScenario(scenario.Engine, set);
            ADD_FAILURE() << "the save went through";
        } catch (const EBraskError &e) {
            EXPECT_TRUE(e.Message().contains(u'"' + c.mapSet + u"\" holds a folder"_s)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(u"must lie in the scenario's folder"_s)) << e.Message().toStdString();
        }
        EXPECT_EQ(FolderContent(dir.path()), before);
    }
}
