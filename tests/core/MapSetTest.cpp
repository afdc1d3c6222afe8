// The map set document: its reader refuses what the graph's load refuses, and its writer
// gives back the bytes it read, re-encodes only what an edit touched and reaches a fixed point.
#include "map/MapSet.h"
#include "map/MapSetFile.h"
#include "map/ZoneGraph.h"
#include "model/text/AnsiText.h"
#include "model/text/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kSample = QStringLiteral(BRASK_SOURCE_DIR "/samples/Aurelia.mapset");

QByteArray Bytes(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

QString WriteRaw(const QTemporaryDir &dir, const QByteArray &bytes, const QString &name = u"Odd.mapset"_s)
{
    const QString file = dir.filePath(name);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return file;
}

// Odd files the reader accepts; each must come back byte for byte.
const struct { const char *name; QByteArray bytes; } kOddMapSets[] = {
    {"CR LF", "Zone=0,0,4,0,4,4;A;0;\r\nZone=4,0,8,0,8,4;B;0;\r\nLink=0,1\r\n"},
    {"LF", "Zone=0,0,4,0,4,4;A;0;\nZone=4,0,8,0,8,4;B;0;\nLink=0,1\n"},
    {"CR", "Zone=0,0,4,0,4,4;A;0;\rZone=4,0,8,0,8,4;B;0;\rLink=0,1\r"},
    {"mixed ends", "Zone=0,0,4,0,4,4;A;0;\rZone=4,0,8,0,8,4;B;0;\nLink=0,1\r\nNote\n\r"},
    {"no final line end", "Zone=0,0,4,0,4,4;A;0;\r\nZone=4,0,8,0,8,4;B;0;\r\nLink=0,1"},
    {"unknown lines", "Version=3\r\nzone=1,2,3;lower;0;\r\nZone =1,2;spaced;0;\r\nZone=0,0,4,0,4,4;A;0;\r\nXLink=0,0\r\n"},
    {"blank lines", "\r\n\r\nZone=0,0,4,0,4,4;A;0;\r\n\r\n"},
    {"comments", "# drawn by hand\r\n// not a comment either\r\nZone=0,0,4,0,4,4;A;0;\r\n; nor this\r\n"},
    {"spaces", " Zone=0,0,4,0,4,4;A;0;\r\nZone= 0 , 0 ,4,0, 4,4 ;  A b ; 1 ;\r\nLink= 0, 1 \r\n"},
    {"neighbour fields", "Zone=0,0,4,0,4,4;A;0;1#\r\nZone=4,0,8,0,8,4;B;1;0#0#\r\nZone=8,0,9,0,9,9;C;0;0#1;ignored;too\r\n"},
    {"duplicate links", "Zone=0,0,4,0,4,4;A;0;\r\nZone=4,0,8,0,8,4;B;0;\r\nLink=0,1\r\nLink=0,1\r\nLink=1,0\r\n"},
    {"odd outline and lenient fields", "Zone=0,0,4,0,4,4,9;A;x;\r\nZone=;Empty\r\nElement=a.bmp:x,\r\nLink=0,junk\r\n"},
    {"pictures and other bytes", "Bitmap=Land\xe9.bmp\r\nElement=LAND\xc9.BMP:10,20\r\nZone=0,0,4,0,4,4;Caf\xe9 \x80;0;\r\n"},
    {"empty file", ""},
    {"only line ends", "\r\n\n\r"},
};

class MapSetTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
};

TEST_F(MapSetTest, TheWriterGivesBackTheBytesOfTheSampleAndOfOddFiles)
{
    const QByteArray sample = Bytes(kSample);
    EXPECT_EQ(MapSetBytes(ReadMapSet(kSample)), sample);
    for (const auto &c : kOddMapSets) {
        SCOPED_TRACE(c.name);
        const QString file = WriteRaw(dir, c.bytes);
        const TMapSet set = ReadMapSet(file);
        EXPECT_EQ(MapSetBytes(set), c.bytes);
        // And through the safe write.
        const QString out = dir.filePath(u"Out.mapset"_s);
        EXPECT_TRUE(WriteMapSet(set, out).isEmpty());
        EXPECT_EQ(Bytes(out), c.bytes);
    }
}

TEST_F(MapSetTest, TheModelHoldsTheFieldsTheGraphReads)
{
    const TMapSet set = ReadMapSet(WriteRaw(dir, kOddMapSets[9].bytes)); // neighbour fields
    ASSERT_EQ(set.ZoneCount(), 3);
    EXPECT_EQ(set.Zone(1).Name, u"B"_s);
    EXPECT_EQ(set.Zone(1).IsSea, 1);
    EXPECT_EQ(set.Zone(1).Points, (std::vector<QPoint>{{4, 0}, {8, 0}, {8, 4}}));
    const std::vector<TMapSetZoneId> twice{set.Zone(0).Id, set.Zone(0).Id};
    EXPECT_EQ(set.Zone(1).Neighbors, twice);
    EXPECT_EQ(set.Zone(2).Rest, u"ignored;too"_s);
    // The graph built from the model is the graph the lines give.
    TZoneGraph graph;
    LoadMapSetGraph(graph, set, u"x"_s);
    ASSERT_EQ(graph.ZoneCount(), 3);
    EXPECT_EQ(graph.Zones(2)->NeighborCount(), 2);
    EXPECT_EQ(graph.Zones(1)->Neighbors(0), graph.Zones(0));
}

TEST_F(MapSetTest, TheReaderRefusesWhatTheGraphsLoadRefusesWithTheSameMessage)
{
    const QStringList cases[] = {
        {u"Zone=0,0,1,0,1,1;A;0;"_s, u"Link=0,1"_s},
        {u"Zone=0,0,1,0,1,1;A;0;"_s, u"Link=-1,0"_s},
        {u"Zone=0,0,1,0,1,1;A;0;"_s, u"Link=0,1"_s, u"Zone=0,0,1,0,1,1;B;0;"_s}, // a link names earlier zones
        {u"Zone=0,0,1,0,1,1;A;0;"_s, u"Note"_s, u"Zone=0,0,1,0,1,1;B;0;0##"_s},
        {u"Zone=0,0,1,0,1,1;A;0;5"_s, u"Zone=0,0,1,0,1,1;B;0;"_s},
        {u"Zone=0,0,1,0,1,1;A;0;"_s, u"Zone=0,0,1,0,1,1;B;0;zero"_s},
        {u"Zone=0,0,1,0,1,1;A;0;0#9#x#"_s, u"Zone=0,0,1,0,1,1;B;0;"_s}, // the index before the text
        // A neighbour error on an early line loses to a link error on a later one, as in the load.
        {u"Zone=0,0,1,0,1,1;A;0;9#"_s, u"Link=0,4"_s},
    };
    for (const QStringList &lines : cases) {
        SCOPED_TRACE(lines.join(u" | "_s).toStdString());
        const QString file = dir.filePath(u"Bad.mapset"_s);
        WriteTextLines(file, lines);
        QString graphError, modelError;
        try {
            TZoneGraph graph;
            LoadMapSetGraph(graph, file);
        } catch (const ELoadError &e) {
            graphError = e.Message();
        }
        try {
            ReadMapSet(file);
        } catch (const ELoadError &e) {
            modelError = e.Message();
        }
        EXPECT_FALSE(graphError.isEmpty());
        EXPECT_EQ(modelError, graphError);
    }
    try {
        ReadMapSet(dir.filePath(u"Missing.mapset"_s));
        ADD_FAILURE() << "no error raised";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().contains(u"Missing.mapset"_s)) << e.what();
    }
}

// What an edited map set writes reads back as the same zones and links, and writing that
// again changes nothing.
void ExpectFixedPoint(const TMapSet &set)
{
    const QByteArray once = CheckedMapSetBytes(set, u"x"_s);
    const TMapSet back = TMapSet::Parse(once);
    EXPECT_EQ(MapSetBytes(back), once);
    ASSERT_EQ(back.ZoneCount(), set.ZoneCount());
    for (int i = 0; i < set.ZoneCount(); ++i) {
        EXPECT_EQ(back.Zone(i).Points, set.Zone(i).Points);
        EXPECT_EQ(back.Zone(i).Name, set.Zone(i).Name);
        ASSERT_EQ(back.Zone(i).Neighbors.size(), set.Zone(i).Neighbors.size());
        for (size_t n = 0; n < set.Zone(i).Neighbors.size(); ++n)
            EXPECT_EQ(back.ZoneIndex(back.Zone(i).Neighbors[n]), set.ZoneIndex(set.Zone(i).Neighbors[n]));
    }
    for (int i = 0; i < set.LineCount(); ++i)
        if (set.Line(i).Kind == TMapSetLineKind::Link) {
            EXPECT_EQ(back.ZoneIndex(back.Line(i).A), set.ZoneIndex(set.Line(i).A));
            EXPECT_EQ(back.ZoneIndex(back.Line(i).B), set.ZoneIndex(set.Line(i).B));
        }
}

TEST_F(MapSetTest, EditsReEncodeOnlyTheLinesTheyTouch)
{
    const QByteArray original = "Bitmap=a.bmp\nElement=a.bmp:0,0\nZone= 0,0,4,0,4,4 ;A;0;\nZone=4,0,8,0,8,4;B;1;0#;tail\n"
                                "Link=0,1\n# note\nZone=0,4,4,4,4,8;C;0;";
    TMapSet set = ReadMapSet(WriteRaw(dir, original));
    TMapSetZone &b = set.EditZone(set.Zone(1).Id);
    b.Points.push_back({6, 9});
    b.Name = u"Bee"_s;
    EXPECT_EQ(MapSetBytes(set), QByteArray("Bitmap=a.bmp\nElement=a.bmp:0,0\nZone= 0,0,4,0,4,4 ;A;0;\n"
                                           "Zone=4,0,8,0,8,4,6,9;Bee;1;0#;tail\nLink=0,1\n# note\nZone=0,4,4,4,4,8;C;0;"));
    ExpectFixedPoint(set);

    // A zone added at the end gets a line end before it; the new line takes the file's style
    // and the file keeps its missing final end.
    TMapSetZone d;
    d.Points = {{9, 9}, {12, 9}, {12, 12}};
    d.Name = u"D"_s;
    d.Neighbors = {set.Zone(2).Id};
    const TMapSetZoneId dId = set.InsertZone(set.ZoneCount(), d);
    set.AddLink(set.Zone(0).Id, dId);
    EXPECT_TRUE(MapSetBytes(set).endsWith("# note\nZone=0,4,4,4,4,8;C;0;\nZone=9,9,12,9,12,12;D;0;2#\nLink=0,3"));
    ExpectFixedPoint(set);
}

TEST_F(MapSetTest, DeletingAZoneRenumbersTheLinesThatNameLaterZones)
{
    const QByteArray original = "Zone=0,0,4,0,4,4;A;0;2#\r\nZone=4,0,8,0,8,4;B;0;0#2#\r\nZone=8,0,9,0,9,9;C;0; 0#\r\n"
                                "Link=0,2\r\nLink=0,1\r\nLink=1,2\r\n";
    TMapSet set = ReadMapSet(WriteRaw(dir, original));
    set.DeleteZone(set.Zone(1).Id);
    // A's field and the link 0,2 name C, now zone 1; C's field (written " 0#") still names
    // zone 0 and keeps its text; B's line and both links naming B are gone.
    EXPECT_EQ(MapSetBytes(set), QByteArray("Zone=0,0,4,0,4,4;A;0;1#\r\nZone=8,0,9,0,9,9;C;0; 0#\r\nLink=0,1\r\n"));
    ExpectFixedPoint(set);

    TZoneGraph graph;
    LoadMapSetGraph(graph, set, u"x"_s);
    ASSERT_EQ(graph.ZoneCount(), 2);
    EXPECT_EQ(graph.Zones(0)->NeighborCount(), 2); // the link, then its field
    EXPECT_EQ(graph.Zones(0)->Neighbors(1), graph.Zones(1));

    // An inserted zone moves the indexes the other way.
    TMapSetZone first;
    first.Points = {{0, 0}, {1, 0}, {1, 1}};
    first.Name = u"First"_s;
    set.InsertZone(0, first);
    EXPECT_EQ(MapSetBytes(set), QByteArray("Zone=0,0,1,0,1,1;First;0;\r\nZone=0,0,4,0,4,4;A;0;2#\r\n"
                                           "Zone=8,0,9,0,9,9;C;0;1#\r\nLink=1,2\r\n"));
    ExpectFixedPoint(set);
}

// Every field of each line, as the writer, the graph and the check read them.
void ExpectSameLines(const TMapSet &a, const TMapSet &b)
{
    ASSERT_EQ(a.LineCount(), b.LineCount());
    for (int i = 0; i < a.LineCount(); ++i) {
        SCOPED_TRACE(i);
        const TMapSetLine &x = a.Line(i), &y = b.Line(i);
        EXPECT_EQ(x.Kind, y.Kind);
        EXPECT_EQ(x.End, y.End);
        EXPECT_EQ(x.Text(), y.Text());
        EXPECT_EQ(x.Original(), y.Original());
        EXPECT_EQ(x.Original().isNull(), y.Original().isNull());
        EXPECT_EQ(x.NeighborError(), y.NeighborError());
        EXPECT_EQ(x.Zone().Id, y.Zone().Id);
        EXPECT_EQ(x.Zone().Points, y.Zone().Points);
        EXPECT_EQ(x.Zone().Name, y.Zone().Name);
        EXPECT_EQ(x.Zone().IsSea, y.Zone().IsSea);
        EXPECT_EQ(x.Zone().Neighbors, y.Zone().Neighbors);
        EXPECT_EQ(x.Zone().Rest, y.Zone().Rest);
        for (size_t k = 0; k < x.Zone().Neighbors.size() && k < y.Zone().Neighbors.size(); ++k)
            EXPECT_EQ(x.ReadNeighbor(k), y.ReadNeighbor(k));
        EXPECT_EQ(a.LineText(i), b.LineText(i));
    }
}

TEST_F(MapSetTest, ACopyKeepsWhatItHeldWhicheverSideIsEdited)
{
    // A copy (the Problems check's, an edit's line taken before it) shares the lines' fields
    // with the document until one side changes them: the change must reach that side alone.
    // A's line keeps its text (the spaces) and names no zone 9; B's is written afresh.
    const QByteArray original = "Bitmap=a.bmp\r\nZone= 0,0,4,0,4,4 ;A;0;1#9#\r\nZone=4,0,8,0,8,4;B;1;0#\r\n"
                                "Link=0,1\r\nElement=a.bmp:3,4\r\n";
    const struct { const char *name; std::function<void(TMapSet &)> edit; } cases[] = {
        {"rename", [](TMapSet &set) { set.EditZone(set.Zone(1).Id).Name = u"Bee"_s; }},
        {"outline of a line kept as read", [](TMapSet &set) { set.EditZone(set.Zone(0).Id).Points[1] = {5, 0}; }},
        {"delete a zone another names", [](TMapSet &set) { set.DeleteZone(set.Zone(1).Id); }},
        {"insert a zone before", [](TMapSet &set) {
             TMapSetZone zone;
             zone.Points = {{0, 0}, {1, 0}, {1, 1}};
             zone.Name = u"First"_s;
             set.InsertZone(0, zone);
         }},
        {"put back a line as it stood", [](TMapSet &set) {
             const TMapSetLine before = set.Line(2);
             set.EditZone(set.Zone(1).Id).Neighbors.clear();
             set.RestoreZoneLine(before);
             set.EditZone(set.Zone(1).Id).IsSea = 0;
         }},
        {"add a link", [](TMapSet &set) { set.AddLink(set.Zone(1).Id, set.Zone(0).Id); }},
        {"line end", [](TMapSet &set) { set.SetLineEnd(3, TLineEnd::Lf); }},
        {"take and put back lines", [](TMapSet &set) {
             TMapSetLine element = set.TakeLine(4);
             TMapSetLine zone = set.TakeLine(1);
             set.InsertLineAsIs(1, zone);
             set.InsertLineAsIs(4, element);
             set.InsertBitmapLine(0, u"b.bmp"_s);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // What the edit gives on a document that no copy shares.
        TMapSet alone = TMapSet::Parse(original);
        c.edit(alone);
        const QByteArray edited = MapSetBytes(alone);
        ASSERT_NE(edited, original);

        // The document edited: the copy and a line taken before keep what they held.
        TMapSet set = TMapSet::Parse(original);
        const TMapSet copy = set;
        const TMapSetLine zoneA = set.Line(1);
        c.edit(set);
        EXPECT_EQ(MapSetBytes(set), edited);
        ExpectSameLines(set, alone);
        EXPECT_EQ(MapSetBytes(copy), original);
        ExpectSameLines(copy, TMapSet::Parse(original));
        EXPECT_EQ(zoneA.Original(), u"Zone= 0,0,4,0,4,4 ;A;0;1#9#"_s);
        EXPECT_EQ(zoneA.Zone().Points, TMapSet::Parse(original).Zone(0).Points);
        EXPECT_EQ(zoneA.ReadNeighbor(1), 9);

        // The copy edited: the document keeps what it held.
        TMapSet document = TMapSet::Parse(original);
        TMapSet other = document;
        c.edit(other);
        EXPECT_EQ(MapSetBytes(other), edited);
        EXPECT_EQ(MapSetBytes(document), original);
        ExpectSameLines(document, TMapSet::Parse(original));
    }
}

TEST_F(MapSetTest, LinesThatAnEditBringsTogetherStayApart)
{
    // Deleting the zone between a CR end and an empty LF line would make one CR LF of them;
    // deleting the last line leaves an empty line last, which needs an end to be a line.
    const struct { const char *name; QByteArray original; QByteArray written; } cases[] = {
        {"CR then empty LF", "Zone=0,0,1,0,1,1;A;0;\rZone=0,0,2,0,2,2;B;0;\n\nNote", "Zone=0,0,1,0,1,1;A;0;\r\n\nNote"},
        {"empty line last", "Zone=0,0,1,0,1,1;A;0;\r\n\r\nZone=0,0,2,0,2,2;B;0;", "Zone=0,0,1,0,1,1;A;0;\r\n\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TMapSet set = TMapSet::Parse(c.original);
        set.DeleteZone(set.Zone(1).Id);
        EXPECT_EQ(CheckedMapSetBytes(set, u"x"_s), c.written);
        EXPECT_EQ(TMapSet::Parse(c.written).LineCount(), set.LineCount());
    }
}

TEST_F(MapSetTest, AFieldTheFormatCannotHoldIsRefusedAndNothingIsWritten)
{
    const QByteArray original = "Zone=0,0,4,0,4,4;A;0;\r\nZone=4,0,8,0,8,4;B;0;\r\n";
    const QString out = WriteRaw(dir, original, u"Target.mapset"_s);
    const struct { const char *name; QString zoneName; int line; QString field; } cases[] = {
        {"separator", u"A;B"_s, 2, u"name"_s},
        {"line break", u"A\nB"_s, 0, QString()},
        {"outside the code page", u"\u0416"_s, 2, u"name"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TMapSet set = ReadMapSet(out);
        set.EditZone(set.Zone(1).Id).Name = c.zoneName;
        try {
            WriteMapSet(set, out);
            ADD_FAILURE() << "no error raised";
        } catch (const ELoadError &e) {
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_TRUE(e.Message().contains(u"nothing was written"_s)) << e.what();
        }
        EXPECT_EQ(Bytes(out), original);
        EXPECT_FALSE(QFile::exists(out + u".bak"_s));
    }
    // A note that would read as a zone line is refused too.
    TMapSet set = ReadMapSet(out);
    set.InsertOtherLine(0, u"Zone=1,1,2,2,3,3;Sneaked;0;"_s);
    EXPECT_THROW(WriteMapSet(set, out), ELoadError);
    EXPECT_EQ(Bytes(out), original);
}

TEST_F(MapSetTest, ASaveKeepsTheFileItReplacesAsBak)
{
    const QByteArray before = "Zone=0,0,4,0,4,4;A;0;\r\n";
    const QString out = WriteRaw(dir, before, u"Saved.mapset"_s);
    TMapSet set = ReadMapSet(out);
    set.EditZone(set.Zone(0).Id).Name = u"Renamed"_s;
    EXPECT_TRUE(WriteMapSet(set, out).isEmpty());
    EXPECT_EQ(Bytes(out), QByteArray("Zone=0,0,4,0,4,4;Renamed;0;\r\n"));
    EXPECT_EQ(Bytes(out + u".bak"_s), before);
}

} // namespace
