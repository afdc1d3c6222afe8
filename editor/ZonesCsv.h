#pragma once

#include "editor/ZoneTableColumns.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

class TBraskZone;
class TScenarioDocument;

// The zones table as a CSV file: UTF-8, a header row of the table's column names, then one
// row per zone with the cells' texts (ZoneColumns), fields quoted where they hold a comma, a
// quote or a line break.
namespace ZonesCsv {

QByteArray Encode(const QList<TBraskZone *> &zones);
// Writes the file through a safe save; answers the error, or empty.
QString Write(const QString &path, const QList<TBraskZone *> &zones);

// Reads a CSV file's cells into edits of the map's zones. The header names the columns, in any
// order and any of them, "Name" among them; a row names its zone by the map's exact name. The
// derived columns are read and ignored. Answers the first problem as "<file> line N, column
// <header>: <what>" (the edits are then left empty), or empty.
QString Decode(const QByteArray &bytes, const QString &fileName, const TScenarioDocument &document,
               std::vector<ZoneColumns::TCellEdit> &edits);
QString Read(const QString &path, const TScenarioDocument &document, std::vector<ZoneColumns::TCellEdit> &edits);

} // namespace ZonesCsv
