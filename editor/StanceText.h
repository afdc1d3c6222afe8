#pragma once

#include <QString>

// A stance typed as text, read the way the Nations page reads it: a decimal integer, held by a
// nation in one signed byte (-128 to 127).
struct TStanceReading
{
    bool Number = false;     // a decimal integer that fits a stance
    bool OutOfRange = false; // a decimal integer outside -128 to 127
    int Value = 0;
};
TStanceReading ReadStance(const QString &text);

// The page's messages about a stance toward the nation `toward` typed as `text`.
QString StanceOutOfRangeMessage(const QString &toward, const QString &text);
QString StanceNotANumberMessage(const QString &toward, const QString &text);
// The message for `text` typed as a stance toward `toward`, or "" when it is one.
QString StanceTextProblem(const QString &toward, const QString &text);
