#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Lines of text kept one after another in one buffer, with where each ends: thousands of
// lines cost one string instead of one each. Records are appended to Text() (for instance
// through TTextWriter) and each line closed with EndLine().
class TTextLines
{
public:
    TTextLines() = default;
    explicit TTextLines(const QStringList &lines);

    // Room for `characters` characters in `lines` lines, so that appending does not move the text.
    void Reserve(qsizetype characters, qsizetype lines);

    // The text of the line being written, after every line closed so far.
    QString &Text() { return m_text; }
    const QString &Text() const { return m_text; }
    // Closes the line being written.
    void EndLine() { m_ends.append(m_text.size()); }
    void AppendLine(QStringView line)
    {
        m_text.append(line);
        EndLine();
    }

    qsizetype Count() const { return m_ends.size(); }
    QStringView Line(qsizetype i) const
    {
        const qsizetype start = i == 0 ? 0 : m_ends[i - 1];
        return QStringView(m_text).mid(start, m_ends[i] - start);
    }

    // A string per line.
    QStringList ToStringList() const;
    // The bytes of a text file of these lines in the Windows-1252 code page, each line ended
    // by CR LF (as WriteTextLines writes them).
    QByteArray AnsiFileBytes() const;

private:
    QString m_text;
    QList<qsizetype> m_ends;
};

// Lines kept as the bytes of a text file of them in the Windows-1252 code page, each ended by
// LF: about a third of the room of a string per line. That holds while every line reads back
// from its bytes as itself; from the first line that would not (a character outside the code
// page, a line end inside it) every line is kept as a string instead. Records are appended to
// Text() and each line closed with EndLine(), as with TTextLines.
class TAnsiLines
{
public:
    void Reserve(qsizetype characters, qsizetype lines);
    QString &Text() { return m_line; }
    void EndLine();

    // The lines as they were written, read back from the bytes as a file is read.
    QStringList ToStringList() const;
    // Whether the lines are kept as bytes.
    bool IsCompact() const { return !m_wide; }

    qsizetype Count() const { return m_wide ? m_lines.size() : m_ends.size(); }
    // Line i as it was written; one kept as bytes is read into `scratch`, which the view shows.
    QStringView Line(qsizetype i, QString &scratch) const;

    bool operator==(const TAnsiLines &other) const
    {
        return m_wide == other.m_wide && m_bytes == other.m_bytes && m_lines == other.m_lines;
    }

private:
    QString m_line;
    QByteArray m_bytes;
    QList<qsizetype> m_ends; // where each line's LF stands in m_bytes
    QStringList m_lines;
    bool m_wide = false;
};
