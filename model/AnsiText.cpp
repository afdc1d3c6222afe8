/*
 * Converts text between 16-bit strings and a one-byte code page, splits it into lines, and reads
 * and writes whole files. Each byte stands for one 16-bit unit, so the converters size their
 * output once and fill it by index. Reading takes all bytes first, then splits and converts them,
 * either into a new list or over the strings of an old one. Writing encodes everything in memory
 * before a staged write puts it in place, so a failed stage is raised before the commit step. File
 * errors come out as EFileError.
 */
#include "model/AnsiText.h"

#include "model/Errors.h"
#include "model/StagedFileWrite.h"

#include <QFile>

namespace {
// Code points of bytes 0x80 to 0x9F; the five bytes the code page leaves undefined map to
// the control characters of the same number, as the platform's conversion does.
const char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The reverse of the table. U+20AC stands at index 0 and gives byte 0x80, while U+0080 is not in
// the table and gives '?'. A character stored as a surrogate pair is two units and becomes two
// question marks.
char ToAnsi(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c)
            return char(0x80 + i);
    return '?';
}
} // namespace

QString AnsiToString(QByteArrayView bytes)
{
    // The buffer starts uninitialized, which holds only because the loop writes every unit: one
    // per byte.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t(b);
    }
    return text;
}

QByteArray StringToAnsi(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    StringToAnsiAt(text, bytes.data());
    return bytes;
}

// Writes exactly one byte per 16-bit unit, with no terminator, and returns the position after the
// last one so that calls can be chained. The caller must provide text.size() bytes at `out`.
char *StringToAnsiAt(QStringView text, char *out)
{
    // Nearly every character is ASCII: copy all as if they were (a loop the compiler can
    // run on many characters at once), then convert the others where there were any.
    const char16_t *data = text.utf16();
    const qsizetype n = text.size();
    char16_t all = 0;
    for (qsizetype i = 0; i < n; ++i) {
        all |= data[i];
        out[i] = char(data[i]);
    }
    // `all` gathers the bits of every unit, so it stays below 0x80 exactly when each unit does,
    // and pure ASCII text skips the second pass.
    if (all >= 0x80)
        for (qsizetype i = 0; i < n; ++i)
            if (data[i] >= 0x80)
                out[i] = ToAnsi(data[i]);
    return out + n;
}

// Accepts CR, LF and CR LF as line ends, also mixed. "a\r\n\nb\n" gives "a", "" and "b": an end at
// the very end of the text adds no empty line, and empty text gives an empty list.
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    const QChar *data = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF is one end; without this skip the LF would add an empty line.
        if (c == u'\r' && i + 1 < n && data[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

namespace {
QByteArray ReadFileBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, file.errorString()));
    // readAll returns whatever it got even when reading breaks off, so the error state must be
    // checked afterwards or a cut file would pass as a whole one.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFileError(QStringLiteral("Cannot read file \"%1\": %2").arg(fileName, file.errorString()));
    return bytes;
}

// Sets `line` to the 8-bit text `bytes`, in its own buffer when it has the room.
void AssignAnsi(QString &line, QByteArrayView bytes)
{
    // A string that shares its buffer must not be written in place, and one with too little room
    // would have to allocate anyway. Both get a new string instead.
    if (line.isNull() || !line.isDetached() || line.capacity() < bytes.size()) {
        line = AnsiToString(bytes);
        return;
    }
    line.resize(bytes.size());
    char16_t *out = reinterpret_cast<char16_t *>(line.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t(b);
    }
}
} // namespace

QStringList ReadTextLines(const QString &fileName)
{
    return SplitLines(AnsiToString(ReadFileBytes(fileName)));
}

void ReadTextLinesInto(const QString &fileName, QStringList &lines)
{
    // The temporary byte array lives until the call returns, which is as long as the view of it is
    // needed.
    SplitAnsiLinesInto(ReadFileBytes(fileName), lines);
}

// Gives the same lines as SplitLines, but overwrites the strings already in `lines`, so reading
// repeatedly into one list can reuse their buffers.
void SplitAnsiLinesInto(QByteArrayView bytes, QStringList &lines)
{
    // Line ends are the same bytes in the code page as in the text: split first, convert each line.
    const char *data = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype count = 0;
    const auto add = [&](qsizetype start, qsizetype end) {
        const QByteArrayView line(data + start, end - start);
        if (count < lines.size())
            AssignAnsi(lines[count], line);
        else
            lines.append(AnsiToString(line));
        ++count;
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        add(start, i);
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        add(start, n);
    // Drops what is left of a longer earlier content: 5 old lines and 3 new ones leave 3.
    lines.resize(count);
}

namespace {

QByteArray EncodeLines(const QStringList &lines)
{
    // Room for each line plus its CR LF, the last line included. "ab" and "" take 4 + 2 = 6 bytes.
    // The size must match what the loop below writes, as nothing checks the pointer.
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    for (const QString &line : lines) {
        out = StringToAnsiAt(line, out);
        *out++ = '\r';
        *out++ = '\n';
    }
    return bytes;
}

// Stage reports failure as a text, empty on success, which is raised here before Commit runs. What
// Commit returns about the backup does not stop the write: it goes to `warning`, or is dropped
// when that is null.
void WriteBytes(const QString &fileName, const QByteArray &bytes, const QString &backupFile, QString *warning)
{
    TStagedFileWrite file(fileName);
    const QString error = file.Stage(bytes);
    if (!error.isEmpty())
        throw EFileError(error);
    const QString backupWarning = file.Commit(backupFile);
    if (warning)
        *warning = backupWarning;
}

} // namespace

void WriteTextLines(const QString &fileName, const QStringList &lines)
{
    WriteBytes(fileName, EncodeLines(lines), QString(), nullptr);
}

QString WriteTextLinesKeepingBackup(const QString &fileName, const QStringList &lines, const QString &backupFile)
{
    QString warning;
    WriteBytes(fileName, EncodeLines(lines), backupFile, &warning);
    return warning;
}

QString WriteFileBytesKeepingBackup(const QString &fileName, const QByteArray &bytes, const QString &backupFile)
{
    QString warning;
    WriteBytes(fileName, bytes, backupFile, &warning);
    return warning;
}

void WriteFileBytes(const QString &fileName, const QByteArray &bytes)
{
    WriteBytes(fileName, bytes, QString(), nullptr);
}

// Accepts a name without any folder or drive part: "a.txt" passes, while "..", "x/a.txt" and
// "C:a.txt" do not.
bool IsBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':'));
}
