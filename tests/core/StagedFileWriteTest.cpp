// Files written together take their names all or nothing: whatever fails, and wherever, every
// file and every backup stays as it was and no temporary file is left.
#include "model/text/Errors.h"
#include "model/text/StagedFileWrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

std::string Content(const QString &file)
{
    QFileInfo info(file);
    if (info.isDir())
        return "<folder>";
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return "<absent>";
    return f.readAll().toStdString();
}

void Put(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every entry of the folder with its content.
std::map<QString, std::string> Snapshot(const QString &folder)
{
    std::map<QString, std::string> entries;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        entries[name] = Content(QDir(folder).filePath(name));
    return entries;
}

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

TEST(StagedFileWrite, FilesTakeTheirNamesOnlyWhenAllAreReady)
{
    // Writes a file's bytes, or fails; `second` tells the second file from the first.
    using TWrite = std::function<int(const QString &folder, bool second, int fd, const char *data, qint64 size)>;
    struct Case
    {
        const char *name;
        bool firstBefore;
        bool secondBefore;
        const char *folderBefore; // a folder made before the write, or null
        TWrite write;
        const char *failingFile; // named in the error
        const char *reason;      // the system's reason in the error
    };
    const auto diskFullFor = [](bool which) -> TWrite {
        return [which](const QString &, bool second, int fd, const char *data, qint64 size) {
            return second == which ? ENOSPC : WriteAll(fd, data, size);
        };
    };
    const TWrite writes = [](const QString &, bool, int fd, const char *data, qint64 size) { return WriteAll(fd, data, size); };
    // The second file's name is taken by a folder once both files are written: the first has
    // already taken its name when the second cannot, and gets its previous version back.
    const TWrite secondNameTaken = [](const QString &folder, bool second, int fd, const char *data, qint64 size) {
        if (second)
            QDir(folder).mkpath(u"B.bmp/inside"_s);
        return WriteAll(fd, data, size);
    };
    const Case cases[] = {
        {"the disk is full for the first file", true, true, nullptr, diskFullFor(false), "A.brkscen", "No space left on device"},
        {"the disk is full for the second file", true, true, nullptr, diskFullFor(true), "B.bmp", "No space left on device"},
        {"the second file's name is a folder", true, false, "B.bmp/inside", writes, "B.bmp", "a folder has that name"},
        {"the first file's backup name is a folder", true, true, "A.brkscen.bak/inside", writes, "A.brkscen",
         "could not be kept as"},
        {"the second file cannot take its name", true, false, nullptr, secondNameTaken, "B.bmp", ""},
        {"the second file cannot take its name and the first was new", false, false, nullptr, secondNameTaken, "B.bmp", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString a = dir.filePath(u"A.brkscen"_s), b = dir.filePath(u"B.bmp"_s);
        if (c.firstBefore)
            Put(a, "previous A");
        if (!c.folderBefore || !QString::fromLatin1(c.folderBefore).startsWith(u"A.brkscen.bak"_s))
            Put(a + u".bak"_s, "older A");
        if (c.secondBefore)
            Put(b, "previous B");
        if (c.folderBefore) {
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(c.folderBefore)));
        }
        std::map<QString, std::string> expected = Snapshot(dir.path());
        const QString folder = dir.path();
        const TWriteBytesFunction write = [&](int fd, const char *data, qint64 size) {
            return c.write(folder, QByteArray(data, qsizetype(size)).startsWith("new B"), fd, data, size);
        };
        try {
            WriteFilesSafely({{a, "new A", a + u".bak"_s}, {b, "new B", QString()}}, write);
            ADD_FAILURE() << "the write went through";
        } catch (const EFileError &e) {
            EXPECT_TRUE(e.Message().startsWith(u"Cannot write file \""_s + dir.filePath(QString::fromLatin1(c.failingFile)) + u"\": "_s))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.reason))) << e.Message().toStdString();
            EXPECT_FALSE(e.Message().contains(u"Unknown error"_s)) << e.Message().toStdString();
        }
        if (Content(b) == "<folder>")
            expected[u"B.bmp"_s] = "<folder>"; // made before, or by the write function
        EXPECT_EQ(Snapshot(dir.path()), expected);
    }
}

TEST(StagedFileWrite, TheReplacedVersionBecomesTheBackupOnceAllAreInPlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(u"A.brkscen"_s), b = dir.filePath(u"B.bmp"_s);
    Put(a, "previous A");
    Put(a + u".bak"_s, "older A");
    Put(b, "previous B");
    EXPECT_EQ(WriteFilesSafely({{a, "new A", a + u".bak"_s}, {b, "new B", QString()}}), QString());
    const std::map<QString, std::string> expected = {
        {u"A.brkscen"_s, "new A"}, {u"A.brkscen.bak"_s, "previous A"}, {u"B.bmp"_s, "new B"}};
    EXPECT_EQ(Snapshot(dir.path()), expected);
}

} // namespace
