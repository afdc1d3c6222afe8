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
