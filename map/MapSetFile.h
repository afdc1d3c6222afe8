#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

class TMapSet;
class TZoneGraph;

// A map set file is lines of keyword "=" value. Calls `line` for each line with its keyword
// (the text before the first "=", or the whole line), its value and its 1-based number.
// Raises EFileError when the file cannot be read.
using TMapSetLineHandler = std::function<void(QStringView keyword, const QString &value, int lineNumber)>;
void ReadMapSetLines(const QString &fileName, const TMapSetLineHandler &line);

// Problems that do not stop a load (a malformed outline) are reported here.
using TMapSetWarning = std::function<void(const QString &message)>;

// Builds `graph` from the "Zone" and "Link" lines of a map set file, skipping the picture
// lines. Clears the graph first. A line that fails raises ELoadError naming the file, the
// line and the field; what was built before it stays.
void LoadMapSetGraph(TZoneGraph &graph, const QString &fileName, const TMapSetWarning &warn = {});
// The same from a map set read already, named `fileName` in the errors and warnings.
void LoadMapSetGraph(TZoneGraph &graph, const TMapSet &set, const QString &fileName, const TMapSetWarning &warn = {});

// The graph part of a load: call for every line of the map set in order, then Finish.
// Answers whether the line was a graph line.
class TMapSetGraphBuilder
{
public:
    TMapSetGraphBuilder(TZoneGraph &graph, QString fileName, TMapSetWarning warn);
    bool HandleLine(const TMapSet &set, int index);
    void Finish();

private:
    TZoneGraph &m_graph;
    QString m_fileName;
    TMapSetWarning m_warn;
    std::vector<int> m_zoneLines;
};
