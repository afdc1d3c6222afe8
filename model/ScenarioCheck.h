#pragma once

#include <QList>
#include <QString>

class TBraskEngine;
struct TScenarioSaveSet;

// One thing a designer should look at in a scenario, found without stopping the load.
struct TScenarioProblem
{
    QString File;
    int Line = 0;      // 1-based; 0 when the problem has no line
    QString Field;
    QString Message;
    QString Severity;  // "error": would not survive a save or a load; "warning": names nothing,
                       // or a value the reader took other than as written
    // The record the problem is about, where one is: its key in the file ("Nation", "Zone",
    // "RandomEvent", "VictoryCondition", "Reinforcement", "Alliance", ...), its position among
    // the records of that key, and for a zone its name.
    QString RecordKind{};
    int RecordIndex = -1;
    QString RecordName{};
    // The load did not keep what the file says (a record dropped, a value changed): a save
    // would write something else.
    bool ChangesData = false;

    QString Text() const; // "file:line: field: message"
};

// What the loader lets pass but a designer should fix, in a scenario that has been loaded and
// applied to its map: duplicate zone names in the map set, a map set name with a folder, a
// reinforcement in a zone the map does not have, Nation lines before NationCount, a UTF-8
// byte-order mark, event and victory-condition names that name nothing, values the reader
// takes other than as written, and everything the save guard would refuse (`set` is what a
// save would write).
//
// With `TCheckedLines::LetGo` the engine lets go of its record lines (ReleaseRecordLines) once
// the check has noted what it needs of them and before it makes the text a save would write,
// so that the two are not held at once; an engine without zones keeps them, as its zone lines
// are all there is of its zones. For a host that would let them go after the check anyway.
enum class TCheckedLines
{
    Keep,
    LetGo,
};
QList<TScenarioProblem> CheckScenario(TBraskEngine &engine, const TScenarioSaveSet &set,
                                      TCheckedLines lines = TCheckedLines::Keep);
