#pragma once

#include "QtPrinters.h"

#include "map/ZoneGraph.h"
#include "model/BraskEngine.h"

#include <QString>
#include <memory>

// An engine with a zone graph whose zones are scenario zones of that engine, as the editor
// links them. Zones are added as 10 x 10 squares in a row.
class ScenarioWorld
{
public:
    ScenarioWorld()
    {
        graph = std::make_unique<TZoneGraph>();
        engine = std::make_unique<TBraskEngine>();
        graph->OnCreateZone = engine->ZoneFactory();
        engine->SetZoneSpriteSurface(graph.get());
        engine->Loaded();
    }

    TBraskZone *AddZone(const QString &name, int sea = 0, const QString &neighbors = QString())
    {
        const int x = 10 * graph->ZoneCount();
        const QString line = QStringLiteral("%1,0,%2,0,%2,10,%1,10;%3;%4;%5")
                                 .arg(x).arg(x + 10).arg(name).arg(sea).arg(neighbors);
        return graph->AddZoneLine(line)->AsBraskZone();
    }

    void Link(const TBraskZone *a, const TBraskZone *b)
    {
        graph->AddLinkLine(QStringLiteral("%1,%2").arg(graph->IndexOf(a)).arg(graph->IndexOf(b)));
    }

    TNation *AddNation(const QString &name, bool major = false, const QString &alliance = QString())
    {
        TNation *nation = engine->CreateNation();
        nation->SetName(name);
        nation->SetMajorPower(major);
        nation->SetAlliance(alliance);
        return nation; // the engine counts major powers itself
    }

    std::unique_ptr<TZoneGraph> graph;
    std::unique_ptr<TBraskEngine> engine;
};
