// Feeds arbitrary bytes as a map set file to the graph reader, then searches a path.
#include "map/MapSetFile.h"
#include "map/ZoneGraph.h"
#include "model/text/Errors.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString file = dir.filePath(QStringLiteral("fuzz.mapset"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TZoneGraph graph;
    try {
        LoadMapSetGraph(graph, file, [](const QString &) {});
    } catch (const EBraskError &) {
    }
    if (graph.ZoneCount() > 0) {
        graph.FindPath(graph.Zones(0), graph.Zones(graph.ZoneCount() - 1));
        graph.PathTotalCost();
        const TZone *zone = graph.Zones(0);
        zone->Region().Contains(zone->Center().x(), zone->Center().y());
    }
    return 0;
}
