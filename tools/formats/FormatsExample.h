#pragma once

#include "map/ZoneGraph.h"
#include "model/BraskEngine.h"
#include "model/ScenarioSave.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// The worked example of the formats reference: a map set of four zones, read by the map set
// reader, and a scenario on it with every record kind, as the editor would hold it.
class TFormatsExample
{
public:
    TFormatsExample();
    ~TFormatsExample();

    static constexpr const char *MapSetName = "Tiny.mapset";
    static constexpr const char *ScenarioName = "Tiny1940.brkscen";

    const QStringList &MapSetLines() const { return m_mapSetLines; }
    // The example map set as a file, for readers that load one.
    QString MapSetFile() const { return m_dir.filePath(QString::fromLatin1(MapSetName)); }
    TZoneGraph &Graph() { return *m_graph; }
    TBraskEngine &Engine() { return m_engine; }
    // What the save routine gets from the editor's pages for this scenario.
    TScenarioSaveSet SaveSet() const;
    // The lines the save routine writes, read back by the save guard first.
    QStringList ScenarioLines();

private:
    void BuildScenario();

    QTemporaryDir m_dir;
    QStringList m_mapSetLines;
    std::unique_ptr<TZoneGraph> m_graph;
    TBraskEngine m_engine;
    std::vector<std::unique_ptr<TRandomEvent>> m_events;
    std::vector<std::unique_ptr<TVictoryCondition>> m_conditions;
    std::vector<std::unique_ptr<TReinforcement>> m_reinforcements;
    std::array<QString, ResearchGroupCount> m_research;
};
