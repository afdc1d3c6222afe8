#pragma once

#include <QString>
#include <QStringView>

// Records are lines of fields ended by one separator character, with nothing escaped, in
// the Windows-1252 code page. A text field therefore cannot hold its record's separator, a
// line break, or a character the code page does not have. These are the separators of the
// records whose fields a designer types.
namespace RecordSeparators {
inline constexpr QStringView Line = u"";           // a whole line's value (descriptions, alliances)
inline constexpr QStringView Nation = u",";
inline constexpr QStringView Zone = u";";
inline constexpr QStringView RandomEvent = u"~";
inline constexpr QStringView VictoryCondition = u"~";
inline constexpr QStringView Reinforcement = u",";
} // namespace RecordSeparators

// Whether the character can stand in a Windows-1252 text file.
bool IsAnsiCharacter(QChar c);

// Empty when `text` can be stored in a field of a record separated by `separators`;
// otherwise a message that names the field, quotes the value and names the character:
//   Name "Germany, Reich" cannot hold the character ","
QString FieldTextProblem(const QString &field, const QString &text, QStringView separators);

// A fixed message followed by the value it is about, quoted so that blanks show:
//   Nation not found: "Germany "      A Nation with this name already exists: "Kestria".
QString WithQuotedValue(const QString &message, const QString &value);
