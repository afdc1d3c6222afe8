/*
 * Checks text typed into a record field against what the file can store, and words the messages
 * about it. FieldTextProblem tests one character after another and reports the first that fails,
 * described by CharacterName.
 */
#include "model/text/FieldText.h"

#include "model/text/AnsiText.h"

bool IsAnsiCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return true;
    const QChar one[1] = {c};
    // A "?" here can only mean no match, since the real question mark (0x3F) has already been
    // accepted by the range test above.
    return StringToAnsi(QStringView(one, 1)) != "?";
}

namespace {
QString CharacterName(QChar c)
{
    switch (c.unicode()) {
    case u'\r': return QStringLiteral("a line break (CR)");
    case u'\n': return QStringLiteral("a line break (LF)");
    default: break;
    }
    if (c.isSurrogate() || !IsAnsiCharacter(c))
        return QStringLiteral("U+%1, which the file's code page does not have")
            .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    return QLatin1Char('"') + c + QLatin1Char('"');
}
} // namespace

QString FieldTextProblem(const QString &field, const QString &text, QStringView separators)
{
    for (const QChar c : text) {
        const bool lineBreak = c == u'\r' || c == u'\n';
        // Line breaks need their own test: both lie below 0x80, so IsAnsiCharacter accepts them.
        if (lineBreak || separators.contains(c) || !IsAnsiCharacter(c))
            return QStringLiteral("%1 \"%2\" cannot hold the character %3").arg(field, text, CharacterName(c));
    }
    return {};
}

QString WithQuotedValue(const QString &message, const QString &value)
{
    // A sentence keeps its full stop at the end: A Nation with this name already exists: "X".
    const bool sentence = message.endsWith(QLatin1Char('.'));
    return (sentence ? message.chopped(1) : message) + QStringLiteral(": \"") + value + QLatin1Char('"')
         + (sentence ? QStringLiteral(".") : QString());
}
