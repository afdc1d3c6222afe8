#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Scenario and map set files are 8-bit text in the Windows-1252 code page. These helpers
// convert every byte both ways, so a file read and written again keeps its bytes.
QString AnsiToString(QByteArrayView bytes);
QByteArray StringToAnsi(QStringView text); // characters outside the code page become "?"
// The same into `out`, which has room for text.size() bytes; answers the end of what was written.
char *StringToAnsiAt(QStringView text, char *out);

// Splits text into lines at CR LF, LF or CR; a line end at the very end adds no line.
QStringList SplitLines(const QString &text);

// Reads a whole file; raises EFileError naming the file when it cannot be read.
QByteArray ReadFileBytes(const QString &fileName);
// Reads a text file as lines; raises EFileError naming the file when it cannot be read.
QStringList ReadTextLines(const QString &fileName);
// The same into `lines`, whose strings are written over where they have the room and are
// not shared: a file read again and again makes no new strings.
void ReadTextLinesInto(const QString &fileName, QStringList &lines);
// Splits 8-bit text as SplitLines(AnsiToString(bytes)) does, into `lines` as above.
void SplitAnsiLinesInto(QByteArrayView bytes, QStringList &lines);
// Reads a text file as ReadTextLines does, but hands each line to `visit` with its 0-based
// index as soon as it is read, without holding the file as lines: only its bytes and the one
// line stay in memory. The line's string is reused for the next one.
void ReadTextLinesOneByOne(const QString &fileName, const std::function<void(const QString &line, qsizetype index)> &visit);

// Writes lines, each ended by CR LF, through a temporary file that replaces the old one
// only when everything was written; raises EFileError naming the file otherwise.
void WriteTextLines(const QString &fileName, const QStringList &lines);
// Writes bytes the same way: the old file is replaced only when everything was written.
void WriteFileBytes(const QString &fileName, const QByteArray &bytes);

// Writes lines as WriteTextLines does and keeps the file's previous content, when there was
// a file, as `backupFile` (one generation). The backup is replaced only once the new content
// has been committed: a failed write leaves both the file and the old backup as they were.
// Raises EFileError when the write fails or the previous content cannot be set aside before
// the commit; answers a warning (empty when none) when the new content was committed but the
// backup could not take its name afterwards.
QString WriteTextLinesKeepingBackup(const QString &fileName, const QStringList &lines, const QString &backupFile);
// The same for the bytes of a whole file.
QString WriteFileBytesKeepingBackup(const QString &fileName, const QByteArray &bytes, const QString &backupFile);

// A bare file name has no folder part, no drive and is not "." or "..".
bool IsBareFileName(const QString &name);
