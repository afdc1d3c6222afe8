/*
 * Keeps many lines in one shared buffer plus a list of end positions, as wide text in one class
 * and as single-byte text in the other. Records are written to the open line and closed by
 * EndLine, which is what makes them visible to Count and Line. The byte form checks each line as
 * it is closed and moves all of its lines to strings at the first one that would not survive the
 * round trip.
 */
#include "model/text/TextLines.h"

#include "model/text/AnsiText.h"

#include <cstring>

TTextLines::TTextLines(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size();
    Reserve(size, lines.size());
    for (const QString &line : lines)
        AppendLine(line);
}

void TTextLines::Reserve(qsizetype characters, qsizetype lines)
{
    m_text.reserve(characters);
    m_ends.reserve(lines);
}

QStringList TTextLines::ToStringList() const
{
    QStringList lines;
    lines.reserve(Count());
    for (qsizetype i = 0; i < Count(); ++i)
        lines.append(Line(i).toString());
    return lines;
}

QByteArray TTextLines::AnsiFileBytes() const
{
    // Sized for one byte per character plus CR and LF per line, so the loop can write through a
    // bare pointer without growing the array.
    QByteArray bytes(m_text.size() + 2 * Count(), Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < Count(); ++i) {
        out = StringToAnsiAt(Line(i), out);
        *out++ = '\r';
        *out++ = '\n';
    }
    return bytes;
}

void TAnsiLines::Reserve(qsizetype characters, qsizetype lines)
{
    // The extra byte per line is for its LF.
    m_bytes.reserve(characters + lines);
    m_ends.reserve(lines);
}

void TAnsiLines::EndLine()
{
    if (!m_wide) {
        const qsizetype start = m_bytes.size();
        m_bytes.resize(start + m_line.size() + 1);
        char *out = StringToAnsiAt(m_line, m_bytes.data() + start);
        *out = '\n';
        // A line end would split the line when it is read back, and a character the code page
        // lacks has become "?", which reads back as something else.
        const char *bytes = m_bytes.constData() + start;
        const size_t n = size_t(m_line.size());
        bool exact = !std::memchr(bytes, '\n', n) && !std::memchr(bytes, '\r', n);
        // A "?" byte is harmless where the line itself has "?": "a?b" stays compact, while a
        // character that was replaced by "?" ends the byte form.
        if (exact && std::memchr(bytes, '?', n)) {
            const QChar *line = m_line.constData();
            for (size_t i = 0; i < n && exact; ++i)
                exact = bytes[i] != '?' || line[i] == QLatin1Char('?');
        }
        if (exact) {
            m_ends.append(start + qsizetype(n));
            m_line.resize(0);
            return;
        }
        // The rejected line's bytes are cut off first, and m_wide is set last, because
        // ToStringList must still read the earlier lines from m_bytes.
        m_bytes.resize(start);
        m_lines = ToStringList();
        m_bytes = QByteArray();
        m_ends = QList<qsizetype>();
        m_wide = true;
    }
    // Built from pointer and length to get a copy of its own, leaving m_line's buffer unshared for
    // the next line.
    m_lines.append(QString(m_line.constData(), m_line.size()));
    m_line.resize(0);
}

QStringList TAnsiLines::ToStringList() const
{
    if (m_wide)
        return m_lines;
    QStringList lines;
    lines.reserve(m_ends.size());
    SplitAnsiLinesInto(m_bytes, lines);
    return lines;
}

QStringView TAnsiLines::Line(qsizetype i, QString &scratch) const
{
    if (m_wide)
        return m_lines[i];
    const qsizetype start = i == 0 ? 0 : m_ends[i - 1] + 1;
    scratch = AnsiToString(QByteArrayView(m_bytes).sliced(start, m_ends[i] - start));
    return scratch;
}
