#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class TBraskEngine;
class TAnsiLines;
class TTextLines;
struct TScenarioSaveSet;

// Something of the model that the lines about to be written would not give back.
struct TSaveProblem
{
    QString Record;  // "Nation Germany", "Zone Raath", "Random event Coup", "General"
    QString Field;   // "Name", "Stance toward Italy", "Resources"
    QString Message; // what would go wrong
    int Line = 0;    // 1-based line of the written file the record stands on; 0 for none

    QString Text() const;
};

// The save guard: reads `lines` (what the save routine is about to write for `set`) back with
// the readers the loader uses and compares the result with the model it was made from. Also
// refuses texts that cannot stand in their record (separators, line breaks, characters
// outside the file's code page), major powers that do not stand first, and a scenario whose
// map set is not loaded. Border entries compare as a set.
QList<TSaveProblem> FindSaveProblems(TBraskEngine &engine, const TScenarioSaveSet &set, const QStringList &lines);
QList<TSaveProblem> FindSaveProblems(TBraskEngine &engine, const TScenarioSaveSet &set, const TTextLines &lines);
QList<TSaveProblem> FindSaveProblems(TBraskEngine &engine, const TScenarioSaveSet &set, const TAnsiLines &lines);
// The same for lines viewed where they stand elsewhere; they must
// stay for the call.
QList<TSaveProblem> FindSaveProblems(TBraskEngine &engine, const TScenarioSaveSet &set, QList<QStringView> lines);
