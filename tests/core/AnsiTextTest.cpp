/*
 * Checks how text moves between single-byte code-page files and lists of strings. The splitting
 * tests use one way of reading as the yardstick for another: decoding the bytes and splitting anew
 * judges splitting into earlier lines, and the whole read judges reading line by line. The two
 * line containers are filled from tables of cases and must give the same lines back. The remaining
 * tests fix exact bytes, the errors raised for files that cannot be read or written, and which
 * names count as bare file names. Tests that touch files work in a temporary folder of their own,
 * so none depends on another's files.
 */
#include "FileSizeLimit.h"
#include "QtPrinters.h"
#include "model/text/AnsiText.h"
#include "model/text/Errors.h"
#include "model/text/TextLines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(SplitLinesTest, AcceptsEveryLineEnd)
{
    // CR LF counts as one line end, a lone CR or LF as one each. So "a\n\r\nb" has two ends and an
    // empty line between them. A final line end opens no further line: "\r\n" is one empty line,
    // while empty text has none.
    const struct { QString text; QStringList lines; } cases[] = {
        {u"a\r\nb\r\n"_s, {u"a"_s, u"b"_s}},
        {u"a\nb"_s, {u"a"_s, u"b"_s}},
        {u"a\rb\r"_s, {u"a"_s, u"b"_s}},
        {u"a\n\r\nb"_s, {u"a"_s, u""_s, u"b"_s}},
        {u"a\r\r\nb"_s, {u"a"_s, u""_s, u"b"_s}},
        {u"\r\n"_s, {u""_s}},
        {u""_s, {}},
        {u"x=1\n\ny=2\n"_s, {u"x=1"_s, u""_s, u"y=2"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SplitLines(c.text), c.lines);
    }
}

// Splitting a file's bytes into the lines of an earlier read must give what splitting its
// text anew gives, whatever the earlier lines were: longer, shorter, more, fewer, shared.
TEST(SplitLinesTest, SplittingIntoEarlierLinesMatchesSplittingAnew)
{
    // The last sample needs its explicit length of 5, since a plain literal would stop at the
    // leading zero byte.
    const QByteArray texts[] = {
        "a\r\nb\r\n", "a\nb", "a\rb\r", "a\n\r\nb", "a\r\r\nb", "\r\n", "", "\n\n\n", "no line end",
        "Zone=Sea;0;\r\nZone=Gulf;1;", "M\xfcnchen \x80\x81\x9f\xff\r\n\x8d\x9d\r\n", QByteArray("\0\r\n\0x", 5),
    };
    const QStringList earlier[] = {
        {}, {u""_s}, {u"a much longer line than any of the new ones"_s, u"x"_s},
        {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}, {QString(), QString(), QString()},
    };
    for (const QByteArray &bytes : texts) {
        for (const QStringList &before : earlier) {
            SCOPED_TRACE(bytes.toStdString() + " after " + before.join(u'|').toStdString());
            QStringList lines = before;
            const QStringList held = lines; // shares every string: none may be written over
            SplitAnsiLinesInto(bytes, lines);
            EXPECT_EQ(lines, SplitLines(AnsiToString(bytes)));
            EXPECT_EQ(held, before);
            SplitAnsiLinesInto(bytes, lines); // into its own, unshared strings
            EXPECT_EQ(lines, SplitLines(AnsiToString(bytes)));
        }
    }
}

// Lines handed over one by one are those of the whole read, in order, and a line kept by the
// reader is not written over by the next one.
TEST(SplitLinesTest, LinesReadOneByOneAreThoseOfTheWholeRead)
{
    // Long lines stand before and after a short one, so a reused buffer would show up as a stale
    // tail or as a changed earlier line.
    const QByteArray texts[] = {
        "a\r\nb\r\n", "a\nb", "a\rb\r", "a\n\r\nb", "\r\n", "", "\n\n\n", "no line end",
        "a much longer first line\nb\nanother long line again\n", "M\xfcnchen \x80\x81\x9f\xff\r\n\x8d\x9d\r\n",
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(u"lines.txt"_s);
    for (const QByteArray &bytes : texts) {
        SCOPED_TRACE(bytes.toStdString());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        // Closing flushes the buffered bytes, which the reader needs because it opens the file
        // anew by name.
        out.close();
        QStringList kept;
        qsizetype expectedIndex = 0;
        ReadTextLinesOneByOne(file, [&](const QString &line, qsizetype index) {
            EXPECT_EQ(index, expectedIndex++);
            kept.append(line);
        });
        // Compared only after the read has ended, when any kept line sharing an overwritten buffer
        // would already have changed.
        EXPECT_EQ(kept, ReadTextLines(file));
    }
    EXPECT_THROW(ReadTextLinesOneByOne(dir.filePath(u"missing.txt"_s), [](const QString &, qsizetype) {}), EFileError);
}

// Lines kept in one buffer are written with the same bytes as a list of strings.
TEST(TextLinesTest, FileBytesMatchThoseOfAListOfLines)
{
    const QStringList cases[] = {
        {},
        {u""_s},
        {u""_s, u""_s},
        {u"Description=M\u00fcnchen \u20ac"_s, u""_s, u"Zone=a;b;"_s},
        {u"\u4e2d\u0178\u00ff\u0080\u009f"_s, u"plain ASCII after a wide line"_s},
        {QString(300, u'x'), u"~,;#"_s, u"\u20ac"_s.repeated(70)},
    };
    for (const QStringList &lines : cases) {
        SCOPED_TRACE(lines.join(u'|').toStdString());
        const TTextLines text(lines);
        // This must stop the test on a mismatch, because the loop below indexes by the expected
        // count.
        ASSERT_EQ(text.Count(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(text.Line(i), lines[i]);
        EXPECT_EQ(text.ToStringList(), lines);
        QByteArray expected;
        for (const QString &line : lines)
            expected += StringToAnsi(line) + "\r\n";
        EXPECT_EQ(text.AnsiFileBytes(), expected);
    }
}

// Lines kept as code-page bytes come back exactly as written; a line the bytes cannot give
// back as itself makes the whole set be kept as strings, and still come back exactly.
TEST(AnsiLinesTest, GiveBackEveryLineAsWritten)
{
    // Holds 254 characters: CR and LF are left out because a line containing either cannot be kept
    // compact.
    QString everyByte;
    for (int i = 0; i < 256; ++i)
        if (i != '\r' && i != '\n')
            everyByte += AnsiToString(QByteArray(1, char(i)));
    const struct
    {
        // U+0080 and U+009F are not compact because bytes 0x80 and 0x9F decode to the euro sign
        // and U+0178. U+0081 and the four beside it do come back from their bytes.
        QStringList lines;
        bool compact;
    } cases[] = {
        {{}, true},
        {{u""_s}, true},
        {{u""_s, u""_s, u"a"_s, u""_s}, true},
        {{u"Description=M\u00fcnchen \u20ac \u201cquoted\u201d?"_s, u"Zone=a;b;"_s}, true},
        {{everyByte, QString(1, QChar(0)), u"\u0081\u008d\u008f\u0090\u009d"_s}, true},
        {{u"before"_s, u"\u4e2d after a plain line"_s, u"plain after a wide line"_s}, false},
        {{u"a line end\ninside"_s, u"b"_s}, false},
        {{u"a"_s, u"a carriage return\r"_s}, false},
        {{u"Zone=\u0080\u009f"_s}, false},
        {{QString(1, QChar(0xD800)) + u"lone surrogate"_s}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.join(u'|').toStdString());
        TAnsiLines lines;
        lines.Reserve(4, 1);
        // Appending relies on EndLine leaving the open text empty; otherwise each line would start
        // with the one before it.
        for (const QString &line : c.lines) {
            lines.Text() += line;
            lines.EndLine();
        }
        EXPECT_EQ(lines.ToStringList(), c.lines);
        EXPECT_EQ(lines.IsCompact(), c.compact);
        // Filled by assignment and without reserving, so equality must depend on the lines alone
        // and not on how they were stored.
        TAnsiLines same;
        for (const QString &line : c.lines) {
            same.Text() = line;
            same.EndLine();
        }
        EXPECT_TRUE(same == lines);
        same.Text() = u"one more"_s;
        same.EndLine();
        EXPECT_FALSE(same == lines);
    }
}

TEST(AnsiTextTest, EveryByteSurvivesTheRoundTrip)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    EXPECT_EQ(StringToAnsi(AnsiToString(all)), all);
    EXPECT_EQ(AnsiToString("\x80\xe9\x9f"), u"\u20ac\u00e9\u0178"_s);
    // The reverse direction can lose text: U+4E2D has no byte in the code page and becomes a
    // question mark.
    EXPECT_EQ(StringToAnsi(u"\u20ac\u00e9\u4e2d"_s), QByteArray("\x80\xe9?"));
}

TEST(AnsiTextTest, WritesCrLfLinesAndReadsThemBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u"lines.txt"_s);
    const QStringList lines = {u"Description=M\u00fcnchen \u20ac"_s, u""_s, u"Zone=a;b;"_s};
    WriteTextLines(file, lines);
    QFile raw(file);
    // Opened without text mode, so no platform translates the line ends before the bytes are
    // compared.
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), QByteArray("Description=M\xfcnchen \x80\r\n\r\nZone=a;b;\r\n"));
    EXPECT_EQ(ReadTextLines(file), lines);
}

TEST(AnsiTextTest, AFailedWriteLeavesTheOldFileAndNamesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u"old.txt"_s);
    WriteTextLines(file, {u"old"_s});
    QStringList big;
    // Each line is 46 characters plus CR LF, so the 200 lines come to 9600 bytes.
    for (int i = 0; i < 200; ++i)
        big << u"a line long enough to pass the file size limit"_s;
    {
        FileSizeLimit limit(64); // the new text cannot be written in full
        // Caught by hand because the message must be examined too; reaching the line after the
        // write is itself a failure.
        try {
            WriteTextLines(file, big);
            ADD_FAILURE() << "no error raised";
        } catch (const EFileError &e) {
            EXPECT_TRUE(e.Message().contains(file)) << e.what();
        }
    }
    EXPECT_EQ(ReadTextLines(file), QStringList{u"old"_s});
    // A partly written file left beside the old one would appear as a second name here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"old.txt"_s});
}

TEST(AnsiTextTest, ReadingAMissingFileRaisesNamingIt)
{
    try {
        ReadTextLines(u"/nonexistent/nowhere.txt"_s);
        ADD_FAILURE() << "no error raised";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().contains(u"/nonexistent/nowhere.txt"_s)) << e.what();
    }
}

TEST(IsBareFileNameTest, RefusesFoldersDrivesAndDots)
{
    // Dots inside a name are fine, as in "a..b.bmp"; only "." and ".." as whole names are refused.
    // Backslashes and drive colons are refused on every platform, so "C:germany.bmp" fails even
    // without a separator.
    const struct { QString name; bool bare; } cases[] = {
        {u"germany.bmp"_s, true}, {u"my flag.bmp"_s, true}, {u"a..b.bmp"_s, true},
        {u""_s, false}, {u"."_s, false}, {u".."_s, false},
        {u"flags/germany.bmp"_s, false}, {u"../germany.bmp"_s, false}, {u"/etc/passwd"_s, false},
        {u"flags\\germany.bmp"_s, false}, {u"..\\germany.bmp"_s, false}, {u"C:germany.bmp"_s, false},
        {u"C:\\flags\\germany.bmp"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(IsBareFileName(c.name), c.bare);
    }
}

} // namespace
