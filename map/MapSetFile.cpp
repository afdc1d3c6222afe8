/*
 * Splits map set text into keyword and value lines, and turns the zone and link lines of a parsed
 * map set into a zone graph. A load clears the graph, hands each line in order to the builder, and
 * resolves neighbours only after the last line. The builder remembers the line of each zone it
 * added, so that a failure found at that late step can still name a line.
 */
#include "map/MapSetFile.h"

#include "map/MapSet.h"
#include "map/ZoneGraph.h"
#include "model/text/AnsiText.h"

void ReadMapSetLines(const QString &fileName, const TMapSetLineHandler &line)
{
    // Lines are handled as they are read: a large map set is never held as text whole.
    ReadTextLinesOneByOne(fileName, [&line](const QString &text, qsizetype i) {
        // Only the first "=" splits: "a=b=c" gives the keyword "a" and the value "b=c". The
        // keyword is a view into this line's text, so a handler that keeps it must copy it.
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        if (eq < 0)
            line(QStringView(text), QString(), int(i + 1));
        else
            line(QStringView(text).left(eq), text.mid(eq + 1), int(i + 1));
    });
}

TMapSetGraphBuilder::TMapSetGraphBuilder(TZoneGraph &graph, QString fileName, TMapSetWarning warn)
    : m_graph(graph), m_fileName(std::move(fileName)), m_warn(std::move(warn))
{
}

bool TMapSetGraphBuilder::HandleLine(const TMapSet &set, int index)
{
    const TMapSetLine &line = set.Line(index);
    const int lineNumber = index + 1;
    if (line.Kind == TMapSetLineKind::Zone) {
        TZone *zone;
        try {
            zone = m_graph.AddZoneLine(set.LineValue(index));
        } catch (const EBraskError &e) {
            throw ELoadError(m_fileName, lineNumber, QStringLiteral("Zone"), e.Message());
        }
        // Recorded only once the zone has been added, so that position n here stays the graph's
        // zone n; Finish relies on this.
        m_zoneLines.push_back(lineNumber);
        m_graph.ShareZoneName(zone, line.Zone().Name);
        if (zone->IsMalformed() && m_warn)
            m_warn(QStringLiteral("%1:%2: zone %3: the outline needs an even number of coordinates "
                                  "and at least three points; an unpaired coordinate is dropped")
                       .arg(m_fileName).arg(lineNumber).arg(zone->Name()));
        return true;
    }
    if (line.Kind == TMapSetLineKind::Link) {
        // A link to no zone names the index the file wrote, which the graph refuses.
        const int a = line.A == kNoZone ? line.ReadA : set.ZoneIndex(line.A);
        const int b = line.B == kNoZone ? line.ReadB : set.ZoneIndex(line.B);
        try {
            m_graph.AddLink(a, b);
        } catch (const EBraskError &e) {
            throw ELoadError(m_fileName, lineNumber, QStringLiteral("Link"), e.Message());
        }
        return true;
    }
    return false;
}

void TMapSetGraphBuilder::Finish()
{
    try {
        m_graph.ResolveNeighbors();
    } catch (const EGraphError &e) {
        const int line = e.ZoneIndex() >= 0 && size_t(e.ZoneIndex()) < m_zoneLines.size()
                             ? m_zoneLines[size_t(e.ZoneIndex())] : 0;
        throw ELoadError(m_fileName, line, QStringLiteral("neighbors"), e.Message());
    }
}

void LoadMapSetGraph(TZoneGraph &graph, const TMapSet &set, const QString &fileName, const TMapSetWarning &warn)
{
    graph.ClearGraph();
    TMapSetGraphBuilder builder(graph, fileName, warn);
    for (int i = 0; i < set.LineCount(); ++i)
        builder.HandleLine(set, i);
    builder.Finish();
}

void LoadMapSetGraph(TZoneGraph &graph, const QString &fileName, const TMapSetWarning &warn)
{
    // Cleared before the file is read, so a failed read or parse leaves an empty graph, not the
    // previous one.
    graph.ClearGraph();
    LoadMapSetGraph(graph, TMapSet::Parse(ReadFileBytes(fileName)), fileName, warn);
}
