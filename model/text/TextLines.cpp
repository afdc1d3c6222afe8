#include "model/text/TextLines.h"

#include "model/text/AnsiText.h"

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
    QByteArray bytes(m_text.size() + 2 * Count(), Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < Count(); ++i) {
        out = StringToAnsiAt(Line(i), out);
        *out++ = '\r';
        *out++ = '\n';
    }
    return bytes;
}
