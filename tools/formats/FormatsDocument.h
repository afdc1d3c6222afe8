#pragma once

#include <QMap>
#include <QString>

// The reference of the map set and scenario file formats (docs/FORMATS.md), made from a
// template whose prose a person writes and whose examples and tables the program makes:
// a line "@@name@@" of the template is replaced by the block of that name.

// The blocks: a small map set written here and what the map set reader builds from it, a
// small scenario on it encoded by the save routine, each record kind of it split into its
// fields, the fixed tables of the model, what the reader makes of a few lines, and the flags
// bitmap. Raises EBraskError when an example has another number of fields than the reference
// describes, so a change of a record's text cannot pass unnoticed.
QMap<QString, QString> FormatsBlocks();

// The template with every "@@name@@" line replaced. Raises EBraskError naming the line of a
// block that does not exist.
QString FormatsDocument(const QString &templateText);

// Reads the template, writes the document; raises EFileError naming the file that fails.
void WriteFormatsDocument(const QString &templateFile, const QString &outputFile);
