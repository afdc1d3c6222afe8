#include "model/text/AnsiText.h"

#include "model/text/Errors.h"
#include "model/text/StagedFileWrite.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {
// Code points of bytes 0x80 to 0x9F; the five bytes the code page leaves undefined map to
// the control characters of the same number, as the platform's conversion does.
const char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToAnsi(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c)
            return char(0x80 + i);
    return '?';
}

// The code page is Latin-1 but for bytes 0x80 to 0x9F. After a Latin-1 conversion (which Qt
// does many bytes at a time), the characters of those bytes are set right, where there are any.
void MendHighControls(QString &text, QByteArrayView bytes)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    // Eight bytes at a time: is any of them 0x80 or above?
    quint64 all = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, in + i, 8);
        all |= word;
    }
    for (; i < n; ++i)
        all |= in[i];
    if ((all & 0x8080808080808080ull) == 0)
        return;
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (i = 0; i < n; ++i)
        if (in[i] >= 0x80 && in[i] < 0xA0)
            out[i] = kHighControls[in[i] - 0x80];
}
} // namespace

QString AnsiToString(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes.data(), bytes.size());
    MendHighControls(text, bytes);
    return text;
}

QByteArray StringToAnsi(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    StringToAnsiAt(text, bytes.data());
    return bytes;
}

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
    if (all >= 0x80)
        for (qsizetype i = 0; i < n; ++i)
            if (data[i] >= 0x80)
                out[i] = ToAnsi(data[i]);
    return out + n;
}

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
        if (c == u'\r' && i + 1 < n && data[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray ReadFileBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFileError(QStringLiteral("Cannot read file \"%1\": %2").arg(fileName, file.errorString()));
    return bytes;
}

namespace {
// Sets `line` to the 8-bit text `bytes`, in its own buffer when it has the room (assigning
// Latin-1 text reuses a string's buffer that is not shared and large enough).
void AssignAnsi(QString &line, QByteArrayView bytes)
{
    line = QLatin1StringView(bytes.data(), bytes.size());
    MendHighControls(line, bytes);
}
} // namespace

QStringList ReadTextLines(const QString &fileName)
{
    return SplitLines(AnsiToString(ReadFileBytes(fileName)));
}

void ReadTextLinesInto(const QString &fileName, QStringList &lines)
{
    SplitAnsiLinesInto(ReadFileBytes(fileName), lines);
}

namespace {
// Calls add(start, end) for each line of 8-bit text, its line end left out. Line ends are the
// same bytes in the code page as in the text: lines are split first and converted one by one.
template <class Add>
void ForEachAnsiLine(QByteArrayView bytes, Add &&add)
{
    const char *data = bytes.data();
    const qsizetype n = bytes.size();
    // The next CR and the next LF at or after a position, each searched again only once it
    // has been passed: a file with one kind of line end is not searched to its end per line.
    const auto next = [data, n](char c, qsizetype from) {
        const void *at = from < n ? std::memchr(data + from, c, size_t(n - from)) : nullptr;
        return at ? static_cast<const char *>(at) - data : n;
    };
    qsizetype cr = next('\r', 0);
    qsizetype lf = next('\n', 0);
    qsizetype start = 0;
    while (start < n) {
        if (cr < start)
            cr = next('\r', start);
        if (lf < start)
            lf = next('\n', start);
        const qsizetype end = std::min(cr, lf);
        if (end == n)
            break;
        add(start, end);
        start = end + (data[end] == '\r' && end + 1 < n && data[end + 1] == '\n' ? 2 : 1);
    }
    if (start < n)
        add(start, n);
}
} // namespace

void SplitAnsiLinesInto(QByteArrayView bytes, QStringList &lines)
{
    const char *data = bytes.data();
    qsizetype count = 0;
    ForEachAnsiLine(bytes, [&](qsizetype start, qsizetype end) {
        const QByteArrayView line(data + start, end - start);
        if (count < lines.size())
            AssignAnsi(lines[count], line);
        else
            lines.append(AnsiToString(line));
        ++count;
    });
    lines.resize(count);
}

void ReadTextLinesOneByOne(const QString &fileName, const std::function<void(const QString &line, qsizetype index)> &visit)
{
    const QByteArray bytes = ReadFileBytes(fileName);
    const char *data = bytes.constData();
    QString text;
    qsizetype index = 0;
    ForEachAnsiLine(bytes, [&](qsizetype start, qsizetype end) {
        AssignAnsi(text, QByteArrayView(data + start, end - start));
        visit(text, index++);
    });
}

namespace {

QByteArray EncodeLines(const QStringList &lines)
{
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

void WriteBytes(const QString &fileName, const QByteArray &bytes, const QString &backupFile, QString *warning)
{
    const QString backupWarning = WriteFilesSafely({{fileName, bytes, backupFile}});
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

bool IsBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':'));
}
