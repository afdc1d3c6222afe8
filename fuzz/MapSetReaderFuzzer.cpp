// Feeds arbitrary bytes as a map set file to the graph reader, then searches a path. The map
// set document must give back every input's bytes, reach a fixed point after an edit, and
// find the shared borders of whatever outlines it holds, and check them.
#include "map/MapSet.h"
#include "map/MapSetCheck.h"
#include "map/MapSetFile.h"
#include "map/SharedBorders.h"
#include "map/ZoneGraph.h"
#include "model/text/Errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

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
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TMapSet set = TMapSet::Parse(bytes);
    if (MapSetBytes(set) != bytes)
        std::abort();
    TSharedBorders::OfMapSet(set);
    // The check reads the bitmaps it names: only those in the fuzzer's own folder.
    bool ownBitmaps = true;
    for (int i = 0; i < set.LineCount(); ++i) {
        const TMapSetLine &line = set.Line(i);
        if (line.Kind == TMapSetLineKind::Bitmap
            && (line.Text().startsWith(QLatin1Char('/')) || line.Text().contains(QLatin1String(".."))))
            ownBitmaps = false;
    }
    if (ownBitmaps)
        CheckMapSet(set, dir.path());
    if (set.ZoneCount() > 0) {
        // Edits re-encode lines, and what they write must read back to the same fields.
        set.EditZone(set.Zone(0).Id).Name = QStringLiteral("Edited");
        if (set.ZoneCount() > 1)
            set.DeleteZone(set.Zone(set.ZoneCount() - 1).Id);
        bool writable = true;
        for (int i = 0; i < set.LineCount() && writable; ++i) {
            const TMapSetLine &line = set.Line(i);
            const std::vector<TMapSetZoneId> &n = line.Zone().Neighbors;
            writable = !line.Original().isNull() || std::find(n.begin(), n.end(), kNoZone) == n.end();
        }
        // An edited line that names no zone is refused; everything else must read back as it
        // stands (a line that names no zone and no edit touched is kept as read).
        if (writable) {
            try {
                CheckedMapSetBytes(set, file);
            } catch (const EBraskError &) {
                std::abort();
            }
        }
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
