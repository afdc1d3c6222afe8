#pragma once

#include <QString>
#include <QStringList>

// Generators of map sets and scenarios: the bundled sample, the large scenario of the
// benchmarks, and inputs for tests and fuzzers. Output depends only on the parameters.

struct TMapSetParams
{
    QString Name = QStringLiteral("Generated");
    int Columns = 8;
    int Rows = 6;
    int CellWidth = 100;
    int CellHeight = 90;
    quint32 Seed = 1;
    bool WriteBitmaps = true; // background bitmaps beside the map set file
};

// The lines of a map set of Columns x Rows zones: a continent of land zones in a sea.
// Horizontal neighbours are joined by "Link" lines, vertical ones by neighbour fields.
QStringList GenerateMapSetLines(const TMapSetParams &params);

// Writes "<Name>.mapset" and its background bitmaps into `folder`; answers the file name.
QString WriteMapSet(const QString &folder, const TMapSetParams &params);

struct TScenarioParams
{
    TMapSetParams Map;
    QString ScenarioName = QStringLiteral("Generated");
    int Nations = 5;
    int MajorPowers = 3;
    int RandomEvents = 3;
    int VictoryConditions = 3;
    int Reinforcements = 3;
    bool WriteSideFiles = true; // flags, event pictures and AI scripts named by the records
};

// Writes the map set and a scenario on it that uses every record kind into `folder`, through
// the editor's save routine; answers the scenario file name. Raises EBraskError on failure.
QString WriteScenario(const QString &folder, const TScenarioParams &params);

// The bundled sample: the continent of Aurelia with five nations.
QString WriteSample(const QString &folder);

// The large scenario of the benchmarks: 5,000 zones, 64 nations and 10,000 records. Other
// sizes (about `zones` zones, in a grid of the same shape) keep 64 nations and two records
// per zone, and add the size to the file names.
constexpr int kLargeScenarioZones = 5000;
TScenarioParams LargeScenarioParams(int zones = kLargeScenarioZones);

// A map set with large backgrounds: Width x Height pixels in square tiles of TileSize, each
// its own bitmap, and one rectangular zone per cell of CellWidth x CellHeight. The default is
// 100 million pixels of background and 20,000 zones. Bitmaps are written a row at a time.
struct TLargeMapParams
{
    QString Name = QStringLiteral("Large");
    int Width = 10000;
    int Height = 10000;
    int TileSize = 2500;
    int CellWidth = 50;
    int CellHeight = 100;
};
QString WriteLargeMapSet(const QString &folder, const TLargeMapParams &params);
