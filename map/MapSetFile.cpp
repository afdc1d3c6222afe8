#include "map/MapSetFile.h"

#include "map/ZoneGraph.h"
#include "model/text/AnsiText.h"

void ReadMapSetLines(const QString &fileName, const TMapSetLineHandler &line)
{
    // Lines are handled as they are read: a large map set is never held as text whole.
    ReadTextLinesOneByOne(fileName, [&line](const QString &text, qsizetype i) {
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

bool TMapSetGraphBuilder::HandleLine(QStringView keyword, const QString &value, int lineNumber)
{
    if (keyword == QLatin1String("Zone")) {
        TZone *zone;
        try {
            zone = m_graph.AddZoneLine(value);
        } catch (const EBraskError &e) {
            throw ELoadError(m_fileName, lineNumber, QStringLiteral("Zone"), e.Message());
        }
        m_zoneLines.push_back(lineNumber);
        if (zone->IsMalformed() && m_warn)
            m_warn(QStringLiteral("%1:%2: zone %3: the outline needs an even number of coordinates "
                                  "and at least three points; an unpaired coordinate is dropped")
                       .arg(m_fileName).arg(lineNumber).arg(zone->Name()));
        return true;
    }
    if (keyword == QLatin1String("Link")) {
        try {
            m_graph.AddLinkLine(value);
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

void LoadMapSetGraph(TZoneGraph &graph, const QString &fileName, const TMapSetWarning &warn)
{
    graph.ClearGraph();
    TMapSetGraphBuilder builder(graph, fileName, warn);
    ReadMapSetLines(fileName, [&](QStringView keyword, const QString &value, int lineNumber) {
        builder.HandleLine(keyword, value, lineNumber);
    });
    builder.Finish();
}
