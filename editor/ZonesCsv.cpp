/*
 * Writes zones as comma-separated UTF-8 text and turns such text back into a list of cell edits.
 * Encode takes the fields from ZoneColumns::Text; Decode splits the text into records, matches the
 * header to columns, finds each zone by name and lets ZoneColumns::Read judge every field. No zone
 * is changed here: the edits are for the caller to apply. Write, Decode and Read answer a message
 * on failure and an empty string on success, and Decode hands over either all the edits or none.
 */
#include "editor/ZonesCsv.h"

#include "editor/ScenarioDocument.h"
#include "model/BraskEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace ZonesCsv {

namespace {

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: Fort "A" becomes "Fort ""A""".
QString Field(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

// One record of the file: its fields and the line it starts on.
struct TRecord
{
    QStringList Fields;
    int Line = 0;
};

// Splits the text into records; a quoted field may hold commas, quotes (doubled) and line
// breaks. Answers the problem, or empty.
QString Records(const QString &text, const QString &fileName, QList<TRecord> &records)
{
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        TRecord record;
        record.Line = line;
        QString field;
        bool ended = false;
        while (!ended) {
            // Each pass reads one field: a quoted part if it starts with a quote, then plain
            // characters up to the separator. Text after the closing quote joins the field, so
            // "ab"c reads as abc, and a quote further inside a plain field is an ordinary
            // character.
            if (i < n && text[i] == u'"') {
                // An unclosed quote is noticed only at the end of the text, so the line where it
                // opened is kept for the message.
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= n)
                        return fileName + u" line "_s + QString::number(opened) + u": a quoted field is not closed."_s;
                    if (text[i] == u'"') {
                        // Two quotes in a row stand for one and do not close the field: "a""b"
                        // reads as a"b.
                        if (i + 1 < n && text[i + 1] == u'"') {
                            field += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Line breaks inside quotes count as well, so the later messages still name
                    // the right line; a CR LF counts once, at its LF.
                    if (text[i] == u'\n')
                        ++line;
                    field += text[i++];
                }
            }
            while (i < n && text[i] != u',' && text[i] != u'\n' && text[i] != u'\r')
                field += text[i++];
            record.Fields << field;
            field.clear();
            // After a comma another field always follows, even at the end of the text: "a," gives
            // two fields, the second empty.
            if (i < n && text[i] == u',') {
                ++i;
                continue;
            }
            // The record ends at a line end (CR LF, LF or CR) or at the end of the text.
            if (i < n && text[i] == u'\r')
                ++i;
            // Tested after the CR, so that CR LF ends one record and counts as one line.
            if (i < n && text[i] == u'\n')
                ++i;
            ++line;
            ended = true;
        }
        // Empty lines are skipped.
        if (!(record.Fields.size() == 1 && record.Fields.first().trimmed().isEmpty()))
            records << record;
    }
    return QString();
}

QString Where(const QString &fileName, int line, int column)
{
    return fileName + u" line "_s + QString::number(line) + u", column "_s + ZoneColumns::Header(column) + u": "_s;
}

} // namespace

// The derived columns are written too; on the way back ZoneColumns::Read ignores them.
QByteArray Encode(const QList<TBraskZone *> &zones)
{
    QString text;
    QStringList fields;
    for (int column = 0; column < ZoneColumns::Count; ++column)
        fields << Field(ZoneColumns::Header(column));
    text += fields.join(u',') + u'\n';
    for (const TBraskZone *zone : zones) {
        fields.clear();
        for (int column = 0; column < ZoneColumns::Count; ++column)
            fields << Field(ZoneColumns::Text(column, *zone));
        text += fields.join(u',') + u'\n';
    }
    return text.toUtf8();
}

QString Write(const QString &path, const QList<TBraskZone *> &zones)
{
    // QSaveFile writes beside the target and replaces it only on commit, so a failed export leaves
    // an earlier file as it was. Commit also fails after a failed write, which is why the result
    // of write is not looked at.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return u"Cannot write "_s + QFileInfo(path).fileName() + u": "_s + file.errorString();
    file.write(Encode(zones));
    if (!file.commit())
        return u"Cannot write "_s + QFileInfo(path).fileName() + u": "_s + file.errorString();
    return QString();
}

QString Decode(const QByteArray &bytes, const QString &fileName, const TScenarioDocument &document,
               std::vector<ZoneColumns::TCellEdit> &edits)
{
    edits.clear();
    // Stateless makes a character cut off at the end of the bytes an error instead of the start of
    // more input.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return fileName + u": the file is not UTF-8 text."_s;
    // A byte order mark left in place would become part of the first header, which would then
    // match no column.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<TRecord> records;
    if (QString problem = Records(text, fileName, records); !problem.isEmpty())
        return problem;
    if (records.isEmpty())
        return fileName + u": the file has no header row."_s;

    const TRecord &header = records.first();
    // Holds the column number for each field position, so a file may carry any of the columns in
    // any order: "Port,Name" gives 10 and 0, and nameAt is then 1.
    QList<int> columns;
    for (qsizetype i = 0; i < header.Fields.size(); ++i) {
        const int column = ZoneColumns::ByHeader(header.Fields[i]);
        if (column < 0)
            return fileName + u" line "_s + QString::number(header.Line) + u", column "_s + QString::number(i + 1)
                 + u": \""_s + header.Fields[i] + u"\" is not a column of the zones table."_s;
        if (columns.contains(column))
            return fileName + u" line "_s + QString::number(header.Line) + u", column "_s + QString::number(i + 1)
                 + u": \""_s + header.Fields[i] + u"\" is given twice."_s;
        columns << column;
    }
    const qsizetype nameAt = columns.indexOf(ZoneColumns::Name);
    if (nameAt < 0)
        return fileName + u" line "_s + QString::number(header.Line) + u": the header has no Name column."_s;

    // Collected apart and moved to `edits` only after the last record, so a refusal halfway leaves
    // `edits` empty.
    std::vector<ZoneColumns::TCellEdit> read;
    const TBraskEngine &engine = document.Engine();
    for (qsizetype r = 1; r < records.size(); ++r) {
        const TRecord &record = records[r];
        // Must come before the fields are read, since nameAt and the loop below index them by the
        // header's positions.
        if (record.Fields.size() != columns.size())
            return fileName + u" line "_s + QString::number(record.Line) + u": "_s
                 + QString::number(record.Fields.size()) + u" fields where the header has "_s
                 + QString::number(columns.size()) + u'.';
        const QString name = record.Fields[nameAt].trimmed();
        TBraskZone *zone = engine.ZoneByName(name);
        if (!zone)
            return Where(fileName, record.Line, ZoneColumns::Name) + u"the map has no zone named \""_s + name + u"\"."_s;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            ZoneColumns::TCellEdit edit{zone, columns[i], {}};
            // Each text is compared with the zone as it is now, not as earlier rows would leave
            // it. A zone listed in two rows can therefore give edits from both, in file order.
            const QString problem = ZoneColumns::Read(edit.Column, *zone, record.Fields[i], document, edit.Value);
            if (!problem.isEmpty())
                return Where(fileName, record.Line, edit.Column) + problem;
            if (!edit.Value.Same)
                read.push_back(std::move(edit));
        }
    }
    edits = std::move(read);
    return QString();
}

// If the file cannot be opened, Decode is not reached and `edits` keeps what it held.
QString Read(const QString &path, const TScenarioDocument &document, std::vector<ZoneColumns::TCellEdit> &edits)
{
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"Cannot read "_s + fileName + u": "_s + file.errorString();
    return Decode(file.readAll(), fileName, document, edits);
}

} // namespace ZonesCsv
