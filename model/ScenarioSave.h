#pragma once

#include "model/text/StagedFileWrite.h"
#include "model/text/TextLines.h"

#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class TBraskEngine;
class TNation;
class TRandomEvent;
class TVictoryCondition;
class TReinforcement;

// What the save routine writes besides the engine's own settings: the working set that
// the editor keeps in its pages.
struct TScenarioSaveSet
{
    QString ScenarioFile;
    QString MapSetFile;          // written without folder
    QStringList Alliances;
    QList<TNation *> Nations;    // renumbered by their position here
    QList<TRandomEvent *> RandomEvents;
    QList<TVictoryCondition *> VictoryConditions;
    QList<TReinforcement *> Reinforcements;
    std::array<QString, 8> ResearchCells; // texts of the research grid, group order
    bool WrapsHorizontally = false;
    bool WrapsVertically = false;
    QList<QRgb> Palette;         // 256 entries for the flags bitmap
    // Loads a flag picture; the default reads the file. Raises EFileError on failure.
    std::function<QImage(const QString &fileName)> LoadFlag;
    // Told about a flag that is not drawn because its name is not a bare file name.
    std::function<void(const QString &message)> OnMessage;
    // Writes the bytes of the files the save writes; empty for the system's write. Tests hand
    // in one that fails.
    TWriteBytesFunction WriteBytes;
};

// The lines of the scenario file in the order the save routine writes them, unchecked.
// Raises EBraskError for records that have no text (a reinforcement without a saved nation).
QStringList EncodeScenarioLines(TBraskEngine &engine, const TScenarioSaveSet &set);
// The same lines in one buffer.
TTextLines EncodeScenarioText(TBraskEngine &engine, const TScenarioSaveSet &set);
// The same lines as the bytes of a file of them, where they read back from those as themselves.
TAnsiLines EncodeScenarioAnsiLines(TBraskEngine &engine, const TScenarioSaveSet &set);

// The lines of the scenario file in the order the save routine writes them. Raises
// EBraskError, before anything is written, for records that could not be read back
// (a reinforcement without a saved nation, a zone owned by a nation that is not saved), and
// when the save guard finds something that would not read back (model/ScenarioSaveGuard.h).
QStringList ScenarioSaveLines(TBraskEngine &engine, const TScenarioSaveSet &set);
// The same lines in one buffer, as SaveScenario writes them.
TTextLines ScenarioSaveText(TBraskEngine &engine, const TScenarioSaveSet &set);

// "Europe.old.brkscen" gives "EuropeFlags.bmp", in the same folder.
QString FlagsFileName(const QString &scenarioFile);

// Builds the flags bitmap: 32 x 19 pixels per nation of the engine, in nation order, on
// white, with the palette given.
QImage BuildFlagsBitmap(const TBraskEngine &engine, const TScenarioSaveSet &set);

// "Europe.brkscen" gives "Europe.brkscen.bak": where a save keeps the previous version.
QString BackupFileName(const QString &scenarioFile);

// Writes the scenario file and the flags bitmap all or nothing (WriteFilesSafely): both are
// made and checked first, then written to temporary files, and only then put in place. The
// version the save replaces is kept as the backup (BackupFileName), one generation; a refused
// or failed save leaves the files and the old backup as they were. Refuses, before anything
// is written, a map set named with a folder and a dotted name whose flags bitmap another
// scenario in the folder also has. Answers the closing status text "Scenario <name> saved".
// Raises EBraskError saying what failed.
QString SaveScenario(TBraskEngine &engine, const TScenarioSaveSet &set);
