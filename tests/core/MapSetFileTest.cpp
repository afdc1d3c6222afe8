/*
 * Loads small map sets into a zone graph and checks what comes out: zones, links, neighbours and
 * warnings, or the file, line and field an ELoadError names. Most tests write their lines to a
 * file in a temporary directory and load it by path; the last one builds the graph from a parsed
 * TMapSet. Graph and warning list belong to the fixture, so they start empty in each test but
 * carry over between loads within one.
 */
#include "map/MapSetFile.h"
#include "map/MapSet.h"
#include "map/ZoneGraph.h"
#include "model/text/AnsiText.h"

#include <QTemporaryDir>
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class MapSetFileTest : public ::testing::Test
{
protected:
    // Every call writes the same path, so a second call in a test replaces the first file.
    QString Write(const QStringList &lines)
    {
        const QString file = dir.filePath(u"Test.mapset"_s);
        WriteTextLines(file, lines);
        return file;
    }
    QTemporaryDir dir;
    TZoneGraph graph;
    QStringList warnings;
    // Nothing empties the list between loads, so a count of warnings holds for the whole test.
    // Loads that leave this argument out collect none.
    TMapSetWarning warn = [this](const QString &message) { warnings << message; };
};

TEST_F(MapSetFileTest, OnlyExactZoneAndLinkKeywordsBuildTheGraph)
{
    const QString file = Write({
        u"Bitmap=back.bmp"_s,
        u"Element=back.bmp:0,0"_s,
        u"Zone=0,0,10,0,10,10,0,10;Alpha;0;"_s,
        u"zone=0,0,10,0,10,10,0,10;Lower case;0;"_s,
        u"Zone =0,0,10,0,10,10,0,10;Space before;0;"_s,
        u" Zone=0,0,10,0,10,10,0,10;Space in front;0;"_s,
        u"XZone=0,0,10,0,10,10,0,10;Prefixed;0;"_s,
        u"# Zone=0,0,10,0,10,10,0,10;Hash;0;"_s,
        u""_s,
        u"a note without equals"_s,
        u"Zone=10,0,20,0,20,10,10,10;Beta, the second;1;0#"_s,
        u"Link=0,1"_s,
        u"LINK=1,0"_s,
    });
    LoadMapSetGraph(graph, file, warn);
    ASSERT_EQ(graph.ZoneCount(), 2);
    EXPECT_EQ(graph.Zones(0)->Name(), u"Alpha"_s);
    EXPECT_EQ(graph.Zones(1)->Name(), u"Beta, the second"_s);
    // LINK=1,0 is passed over, and Beta's own "0#" is not counted as a link either. That field
    // adds a neighbour to Beta alone, which is why Alpha has one and Beta has two, both of them
    // Alpha.
    EXPECT_EQ(graph.LinkCount(), 1);
    EXPECT_EQ(graph.Zones(0)->NeighborCount(), 1);
    EXPECT_EQ(graph.Zones(1)->NeighborCount(), 2); // the link, then its own field
    // Lines with an unknown keyword are skipped without a word.
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(MapSetFileTest, ReadsEveryLineEnd)
{
    const QString file = dir.filePath(u"Mixed.mapset"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Raw bytes, to mix a lone CR, a lone LF, a CRLF and a last line without an end. Link=0,2
    // needs all three zones, so a missed line end would make the load fail.
    out.write("Zone=0,0,1,0,1,1;A;0;\rZone=0,0,1,0,1,1;B;1;0\nZone=0,0,1,0,1,1;C;0;\r\nLink=0,2");
    // Closing flushes the buffered bytes; the load opens the file by its path and would otherwise
    // find it short.
    out.close();
    LoadMapSetGraph(graph, file);
    ASSERT_EQ(graph.ZoneCount(), 3);
    EXPECT_EQ(graph.Zones(2)->Name(), u"C"_s);
    EXPECT_EQ(graph.LinkCount(), 1);
}

TEST_F(MapSetFileTest, ErrorsNameTheFileTheLineAndTheField)
{
    const struct { QStringList lines; int line; QString field; } cases[] = {
        {{u"Zone=0,0,1,0,1,1;A;0;"_s, u"Link=0,1"_s}, 2, u"Link"_s},
        {{u"Zone=0,0,1,0,1,1;A;0;"_s, u"Note"_s, u"Zone=0,0,1,0,1,1;B;0;0##"_s}, 3, u"neighbors"_s},
        {{u"Zone=0,0,1,0,1,1;A;0;5"_s, u"Zone=0,0,1,0,1,1;B;0;"_s}, 1, u"neighbors"_s},
        {{u"Zone=0,0,1,0,1,1;A;0;"_s, u"Zone=0,0,1,0,1,1;B;0;zero"_s}, 2, u"neighbors"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.join(u" | "_s).toStdString());
        const QString file = Write(c.lines);
        try {
            LoadMapSetGraph(graph, file, warn);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error raised";
        } catch (const ELoadError &e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_TRUE(e.Message().startsWith(u"%1:%2: "_s.arg(file).arg(c.line))) << e.what();
        }
    }
}

TEST_F(MapSetFileTest, WhatWasBuiltBeforeAFailedLinkStays)
{
    const QString file = Write({u"Zone=0,0,1,0,1,1;A;0;"_s, u"Zone=0,0,1,0,1,1;B;0;"_s,
                                u"Link=0,1"_s, u"Link=0,7"_s, u"Zone=0,0,1,0,1,1;C;0;"_s});
    EXPECT_THROW(LoadMapSetGraph(graph, file), ELoadError);
    EXPECT_EQ(graph.ZoneCount(), 2);
    EXPECT_EQ(graph.LinkCount(), 1);
}

TEST_F(MapSetFileTest, AMalformedOutlineIsKeptWithAWarning)
{
    // Seven numbers leave the last x without a y, and four make only two points. Both zones still
    // count, since dropping one would shift the indexes links use.
    const QString file = Write({u"Zone=0,0,10,0,10,10,3;Odd;0;"_s, u"Zone=0,0,10,0;Thin;0;"_s,
                                u"Zone=0,0,10,0,10,10;Good;0;"_s});
    LoadMapSetGraph(graph, file, warn);
    EXPECT_EQ(graph.ZoneCount(), 3);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].startsWith(file + u":1:"_s)) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(u"Odd"_s));
    EXPECT_TRUE(warnings[1].startsWith(file + u":2:"_s)) << warnings[1].toStdString();
}

TEST_F(MapSetFileTest, ALoadReplacesTheGraphOfTheLastOne)
{
    LoadMapSetGraph(graph, Write({u"Zone=0,0,1,0,1,1;A;0;"_s, u"Zone=0,0,1,0,1,1;B;0;"_s}));
    LoadMapSetGraph(graph, Write({u"Zone=0,0,1,0,1,1;C;0;"_s}));
    ASSERT_EQ(graph.ZoneCount(), 1);
    EXPECT_EQ(graph.Zones(0)->Name(), u"C"_s);
}

TEST_F(MapSetFileTest, AMissingFileRaisesNamingIt)
{
    const QString file = dir.filePath(u"Missing.mapset"_s);
    try {
        LoadMapSetGraph(graph, file);
        ADD_FAILURE() << "no error raised";
    } catch (const EBraskError &e) {
        EXPECT_TRUE(e.Message().contains(file)) << e.what();
    }
}

TEST_F(MapSetFileTest, ARenameInTheGraphOrInTheMapSetLeavesTheOtherAsItWas)
{
    // The graph takes its zones' names from the map set it was built from; an edit of either
    // must not show in the other.
    TMapSet set = TMapSet::Parse(QByteArray("Zone=0,0,10,0,10,10,0,10;Alpha;0;\r\n"
                                            "Zone=10,0,20,0,20,10,10,10;Beta;1;0#\r\n"));
    // The name is only a label here: no such file was written.
    LoadMapSetGraph(graph, set, u"Test.mapset"_s, warn);
    ASSERT_EQ(graph.ZoneCount(), 2);
    graph.Zones(0)->SetName(u"Gamma"_s);
    EXPECT_EQ(set.Zone(0).Name, u"Alpha"_s);
    EXPECT_EQ(set.LineText(0), u"Zone=0,0,10,0,10,10,0,10;Alpha;0;"_s);

    // Writes one character in place instead of assigning a new name, so text shared with the graph
    // would show the change there too.
    set.EditZone(set.Zone(1).Id).Name[0] = u'Z';
    EXPECT_EQ(set.Zone(1).Name, u"Zeta"_s);
    EXPECT_EQ(graph.Zones(1)->Name(), u"Beta"_s);
    // Lookup by name must follow SetName as well: Gamma is found at Alpha's old index.
    EXPECT_EQ(graph.ZoneIndexByName(u"Beta"_s), 1);
    EXPECT_EQ(graph.ZoneIndexByName(u"Gamma"_s), 0);
}

} // namespace
