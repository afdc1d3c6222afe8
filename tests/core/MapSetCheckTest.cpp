// The map set check: one planted fault per case in a small clean map, each reported with the
// zones it is about, their line and its severity, and nothing else reported.
#include "QtPrinters.h"
#include "map/MapSet.h"
#include "map/MapSetCheck.h"
#include "model/text/AnsiText.h"
#include "sprite/Bitmap8.h"
#include "tools/generator/Generator.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using K = TMapSetProblemKind;

// Four land zones of 20 x 20 pixels in a square, each the neighbour of the two beside it
// (Alpha and Delta, Beta and Gamma meet at a corner only), over one bitmap.
const QStringList kClean{
    u"Bitmap=back.bmp"_s,                                 // line 1
    u"Element=back.bmp:0,0"_s,                            // line 2
    u"Zone=0,0,20,0,20,20,0,20;Alpha;0;1#2#"_s,           // line 3
    u"Zone=20,0,40,0,40,20,20,20;Beta;0;0#3#"_s,          // line 4
    u"Zone=0,20,20,20,20,40,0,40;Gamma;0;0#3#"_s,         // line 5
    u"Zone=20,20,40,20,40,40,20,40;Delta;0;1#2#"_s,       // line 6
};

QByteArray Bitmap(QImage::Format format)
{
    QImage image(40, 40, format);
    if (format == QImage::Format_Indexed8) {
        QList<QRgb> table;
        for (int i = 0; i < 256; ++i)
            table.append(qRgb(i, i, 255 - i));
        image.setColorTable(table);
        image.fill(3);
        return WriteBitmap8(image);
    }
    image.fill(Qt::blue);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"x.bmp"_s);
    image.save(file, "BMP");
    return ReadFileBytes(file);
}

struct TExpected
{
    K Kind;
    int Line;
    const char *Severity;
    QStringList Zones;
};

struct TFaultCase
{
    const char *Name;
    // The clean map with `Replaces` lines from line `Line` (1-based) replaced by `Text`, or
    // with `Text` appended when Line is 0; several lines of Text are separated by "\n".
    int Line;
    int Replaces;
    QString Text;
    std::vector<TExpected> Expected;
};

QString Dump(const std::vector<TMapSetProblem> &problems)
{
    QString text;
    for (const TMapSetProblem &p : problems)
        text += u"  %1: %2: %3 [%4] (%5)\n"_s.arg(p.Line).arg(p.Field, p.Message, p.Severity, p.Zones.join(u", "_s));
    return text;
}

class MapSetCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Write(u"back.bmp"_s, Bitmap(QImage::Format_Indexed8));
        Write(u"rgb.bmp"_s, Bitmap(QImage::Format_RGB888));
    }
    void Write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::vector<TMapSetProblem> Check(const QStringList &lines)
    {
        return CheckMapSet(TMapSet::Parse(StringToAnsi(lines.join(u"\r\n"_s) + u"\r\n"_s)), dir.path());
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(MapSetCheck, ACleanMapReportsNothing)
{
    const std::vector<TMapSetProblem> problems = Check(kClean);
    EXPECT_TRUE(problems.empty()) << Dump(problems).toStdString();
}

TEST_F(MapSetCheck, EachPlantedFaultIsReportedWithItsZonesLineAndSeverity)
{
    const QString bom = u"\u00EF\u00BB\u00BF"_s;
    const QString far = u"Zone=100,0,120,0,120,20,100,20;Far;"_s;
    const TFaultCase cases[] = {
        // Errors: what the load refuses.
        {"byte-order mark", 1, 1, bom + kClean[0],
         {{K::Refused, 1, "error", {}}, {K::Element, 2, "error", {}}}},
        {"neighbour field that does not read", 3, 1, u"Zone=0,0,20,0,20,20,0,20;Alpha;0;1#2#x#"_s,
         {{K::Refused, 3, "error", {u"Alpha"_s}}}},
        {"link to no zone", 0, 0, u"Link=0,7"_s, {{K::NoSuchZone, 7, "error", {u"Alpha"_s}}}},
        {"link to a zone of a later line", 0, 0, u"Link=0,4\n"_s + far + u"0;"_s,
         {{K::NoSuchZone, 7, "error", {u"Alpha"_s}}, {K::NoNeighbours, 8, "warning", {u"Far"_s}},
          {K::Groups, 8, "info", {u"Alpha"_s, u"Far"_s}}}},
        {"neighbour index to no zone", 6, 1, u"Zone=20,20,40,20,40,40,20,40;Delta;0;1#2#9#"_s,
         {{K::NoSuchZone, 6, "error", {u"Delta"_s}}}},
        {"missing bitmap", 1, 2, u"Bitmap=gone.bmp\nElement=gone.bmp:0,0"_s, {{K::Bitmap, 1, "error", {}}}},
        {"bitmap not 8-bit", 1, 2, u"Bitmap=rgb.bmp\nElement=rgb.bmp:0,0"_s, {{K::Bitmap, 1, "error", {}}}},
        {"element before its bitmap", 1, 2, u"Element=back.bmp:0,0\nBitmap=back.bmp"_s, {{K::Element, 1, "error", {}}}},
        {"element beyond the largest map", 2, 1, u"Element=back.bmp:16777200,0"_s, {{K::Element, 2, "error", {}}}},
        // Errors: outlines and names.
        {"two points", 6, 1, u"Zone=20,20,40,20;Delta;0;1#2#"_s, {{K::Outline, 6, "error", {u"Delta"_s}}}},
        {"zero area", 6, 1, u"Zone=20,20,40,20,30,20;Delta;0;1#2#"_s, {{K::Outline, 6, "error", {u"Delta"_s}}}},
        {"crossing itself", 6, 1, u"Zone=20,20,40,40,40,20,20,40;Delta;0;1#2#"_s,
         {{K::Outline, 6, "error", {u"Delta"_s}}}},
        {"crossing itself at a vertex it passes twice", 6, 1, u"Zone=20,20,30,30,40,40,40,20,30,30,20,40;Delta;0;1#2#"_s,
         {{K::Outline, 6, "error", {u"Delta"_s}}}},
        {"overlap", 6, 1, u"Zone=18,20,40,20,40,40,18,40;Delta;0;1#2#"_s,
         {{K::Overlap, 6, "error", {u"Gamma"_s, u"Delta"_s}}}},
        {"two zones of one name", 6, 1, u"Zone=20,20,40,20,40,40,20,40;Alpha;0;1#2#"_s,
         {{K::DuplicateName, 6, "error", {u"Alpha"_s, u"Alpha"_s}}}},
        // Warnings.
        {"odd number of coordinates", 6, 1, u"Zone=20,20,40,20,40,40,20,40,7;Delta;0;1#2#"_s,
         {{K::Outline, 6, "warning", {u"Delta"_s}}}},
        {"a border without neighbours", 3, 2,
         u"Zone=0,0,20,0,20,20,0,20;Alpha;0;2#\nZone=20,0,40,0,40,20,20,20;Beta;0;3#"_s,
         {{K::Unlinked, 4, "warning", {u"Alpha"_s, u"Beta"_s}}}},
        {"neighbours apart", 0, 0, far + u"0;\nLink=0,4"_s, {{K::NotTouching, 8, "warning", {u"Alpha"_s, u"Far"_s}}}},
        {"neighbours apart across the sea", 0, 0, far + u"1;\nLink=0,4"_s,
         {{K::NotTouching, 8, "info", {u"Alpha"_s, u"Far"_s}}}},
        {"no neighbours", 0, 0, far + u"0;"_s,
         {{K::NoNeighbours, 7, "warning", {u"Far"_s}}, {K::Groups, 7, "info", {u"Alpha"_s, u"Far"_s}}}},
        {"a gap: a hole joined by a cut that no zone fills", 3, 1,
         u"Zone=0,0,20,0,20,20,0,20,0,0,5,5,5,15,15,15,15,5,5,5;Alpha;0;1#2#"_s,
         {{K::Gap, 3, "warning", {u"Alpha"_s}}, {K::CenterOutside, 3, "info", {u"Alpha"_s}}}},
        {"too small", 6, 1, u"Zone=20,20,23,20,23,23,20,23;Delta;0;1#2#"_s, {{K::TooSmall, 6, "warning", {u"Delta"_s}}}},
        {"too thin", 6, 1, u"Zone=20,20,40,20,40,21,20,21;Delta;0;1#2#"_s, {{K::TooThin, 6, "warning", {u"Delta"_s}}}},
        {"one-way neighbour field", 6, 1, u"Zone=20,20,40,20,40,40,20,40;Delta;0;1#"_s,
         {{K::OneWay, 5, "warning", {u"Gamma"_s, u"Delta"_s}}}},
        {"the same link twice", 0, 0, u"Link=0,3\nLink=3,0"_s, {{K::DuplicateLink, 8, "warning", {u"Delta"_s, u"Alpha"_s}}}},
        {"a neighbour listed twice", 3, 1, u"Zone=0,0,20,0,20,20,0,20;Alpha;0;1#2#1#"_s,
         {{K::DuplicateLink, 3, "warning", {u"Alpha"_s, u"Beta"_s}}}},
        {"a neighbour listed and linked", 0, 0, u"Link=1,3"_s,
         {{K::DuplicateLink, 4, "warning", {u"Beta"_s, u"Delta"_s}}, {K::DuplicateLink, 6, "warning", {u"Delta"_s, u"Beta"_s}}}},
        // Info.
        {"two groups", 0, 0, far + u"0;5#\nZone=120,0,140,0,140,20,120,20;Farther;0;4#"_s,
         {{K::Groups, 7, "info", {u"Alpha"_s, u"Far"_s}}}},
        {"centre outside", 6, 1, u"Zone=20,20,40,20,40,40,35,40,35,25,25,25,25,40,20,40;Delta;0;1#2#"_s,
         {{K::CenterOutside, 6, "info", {u"Delta"_s}}}},
    };
    for (const TFaultCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList lines = kClean;
        const QStringList text = c.Text.split(u'\n');
        if (c.Line == 0) {
            lines += text;
        } else {
            lines.remove(c.Line - 1, c.Replaces);
            for (qsizetype i = 0; i < text.size(); ++i)
                lines.insert(c.Line - 1 + i, text[i]);
        }
        const std::vector<TMapSetProblem> problems = Check(lines);
        ASSERT_EQ(problems.size(), c.Expected.size()) << Dump(problems).toStdString();
        for (size_t i = 0; i < problems.size(); ++i) {
            const TMapSetProblem &p = problems[i];
            const TExpected &e = c.Expected[i];
            EXPECT_EQ(int(p.Kind), int(e.Kind)) << Dump(problems).toStdString();
            EXPECT_EQ(p.Line, e.Line) << Dump(problems).toStdString();
            EXPECT_EQ(p.Severity, QString::fromLatin1(e.Severity)) << Dump(problems).toStdString();
            if (!e.Zones.isEmpty()) {
                EXPECT_EQ(p.Zones, e.Zones);
            }
            for (const QString &zone : p.Zones)
                EXPECT_TRUE(p.Message.contains(zone)) << p.Message.toStdString();
        }
    }
}

// Two zones joined by a link touch when they share no border but a corner, or lie apart by
// less than a pixel (here a triangle whose edge passes Beta's corner diagonally): neither is
// reported as neighbours apart.
TEST_F(MapSetCheck, LinkedZonesThatMeetAtACornerOrLieWithinAPixelTouch)
{
    const struct
    {
        const char *Name;
        QStringList Added;
    } cases[] = {
        {"a corner", {u"Link=0,3"_s}},
        {"within a pixel", {u"Zone=39,-2,43,2,60,-20;Near;0;"_s, u"Link=1,4"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TMapSetProblem> problems = Check(kClean + c.Added);
        EXPECT_TRUE(problems.empty()) << Dump(problems).toStdString();
    }
    // A pixel and more apart, they do not touch.
    const std::vector<TMapSetProblem> apart = Check(kClean + QStringList{u"Zone=40,-2,44,2,60,-20;Near;0;"_s, u"Link=1,4"_s});
    ASSERT_EQ(apart.size(), 1u) << Dump(apart).toStdString();
    EXPECT_EQ(apart[0].Kind, K::NotTouching);
}

TEST_F(MapSetCheck, AnOutlineTouchingItselfAtAVertexDoesNotCrossItself)
{
    // Delta as two triangles that meet at 30,30, the outline passing through it twice.
    QStringList lines = kClean;
    lines[5] = u"Zone=20,20,30,30,40,20,40,40,30,30,20,40;Delta;0;1#2#"_s;
    const std::vector<TMapSetProblem> problems = Check(lines);
    for (const TMapSetProblem &p : problems)
        EXPECT_NE(p.Kind, K::Outline) << Dump(problems).toStdString();
}

TEST_F(MapSetCheck, AZoneFillingAnotherZonesHoleLeavesNoGapAndNoCrossing)
{
    // Alpha's outline runs to its hole and back along one cut; the hole is the lake.
    QStringList lines = kClean;
    lines[2] = u"Zone=0,0,20,0,20,20,0,20,0,0,5,5,5,15,15,15,15,5,5,5;Alpha;0;1#2#4#"_s;
    lines << u"Zone=5,5,15,5,15,15,5,15;Lake;1;0#"_s;
    const std::vector<TMapSetProblem> problems = Check(lines);
    ASSERT_EQ(problems.size(), 1u) << Dump(problems).toStdString();
    EXPECT_EQ(problems[0].Kind, K::CenterOutside); // Alpha's centre lies in the lake
}

TEST_F(MapSetCheck, OverlapsAreFoundAmongManyZonesWithoutPairingAll)
{
    // A grid of 30 x 30 zones, two of which overlap far from each other's rows.
    QStringList lines;
    const int n = 30;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int x = c * 10, y = r * 10;
            QStringList neighbours;
            for (const auto &[dr, dc] : {std::pair(-1, 0), std::pair(1, 0), std::pair(0, -1), std::pair(0, 1)})
                if (r + dr >= 0 && r + dr < n && c + dc >= 0 && c + dc < n)
                    neighbours << QString::number((r + dr) * n + c + dc);
            const int right = (r == 17 && c == 4) ? x + 14 : x + 10; // overlaps its right neighbour
            lines << u"Zone=%1,%2,%3,%2,%3,%4,%1,%4;Z%5;0;%6#"_s.arg(x).arg(y).arg(right).arg(y + 10).arg(r * n + c)
                         .arg(neighbours.join(u'#'));
        }
    const std::vector<TMapSetProblem> problems = CheckMapSet(TMapSet::Parse(StringToAnsi(lines.join(u'\n'))), dir.path());
    ASSERT_EQ(problems.size(), 1u) << Dump(problems).toStdString();
    EXPECT_EQ(problems[0].Kind, K::Overlap);
    EXPECT_EQ(problems[0].Zones, (QStringList{u"Z514"_s, u"Z515"_s}));
    EXPECT_EQ(problems[0].Line, 516);
    EXPECT_TRUE(problems[0].Message.contains(u"overlap by 40 pixels"_s)) << problems[0].Message.toStdString();
}

TEST_F(MapSetCheck, TheSampleAndTheGeneratedMapsAreClean)
{
    const QString sample = QStringLiteral(BRASK_SOURCE_DIR) + u"/samples"_s;
    std::vector<TMapSetProblem> problems = CheckMapSet(ReadMapSet(sample + u"/Aurelia.mapset"_s), sample);
    EXPECT_TRUE(problems.empty()) << Dump(problems).toStdString();

    TMapSetParams params;
    params.Columns = 20;
    params.Rows = 12;
    const QString file = WriteMapSet(dir.path(), params);
    problems = CheckMapSet(ReadMapSet(QDir(dir.path()).filePath(file)), dir.path());
    EXPECT_TRUE(problems.empty()) << Dump(problems).toStdString();
}

// The pictures part and the rest split the check between them: each finds its own problems and
// none of the other's, and together they find what the whole check finds.
TEST_F(MapSetCheck, ThePicturesAndTheRestAreTheWholeCheckBetweenThem)
{
    QStringList lines = kClean;
    lines[0] = u"Bitmap=gone.bmp"_s;
    lines.insert(2, u"Element=back.bmp:0,0"_s);
    lines[6] = u"Zone=18,20,40,20,40,40,18,40;Delta;0;1#2#"_s; // over Gamma
    const TMapSet set = TMapSet::Parse(StringToAnsi(lines.join(u"\r\n"_s) + u"\r\n"_s));
    const std::vector<TMapSetProblem> all = CheckMapSet(set, dir.path());
    const std::vector<TMapSetProblem> pictures = CheckMapSet(set, dir.path(), TMapSetCheckParts::Pictures);
    const std::vector<TMapSetProblem> rest = CheckMapSet(set, dir.path(), TMapSetCheckParts::AllButPictures);
    const auto kinds = [](const std::vector<TMapSetProblem> &problems) {
        std::vector<std::pair<int, K>> found;
        for (const TMapSetProblem &p : problems)
            found.emplace_back(p.Line, p.Kind);
        return found;
    };
    using L = std::vector<std::pair<int, K>>;
    EXPECT_EQ(kinds(pictures), (L{{1, K::Bitmap}, {2, K::Element}, {3, K::Element}})) << Dump(pictures).toStdString();
    EXPECT_EQ(kinds(rest), (L{{7, K::Overlap}})) << Dump(rest).toStdString();
    EXPECT_EQ(kinds(all), (L{{1, K::Bitmap}, {2, K::Element}, {3, K::Element}, {7, K::Overlap}})) << Dump(all).toStdString();
}

// On a map of thousands of zones the union that finds gaps is built in parts: a gap inside one
// part and a gap where two parts meet are each found once, with their area.
TEST_F(MapSetCheck, GapsAreFoundWhereverTheyLieOnALargeMap)
{
    // A grid of 60 x 60 zones of 10 x 10 pixels; two of them are 4 pixels narrower, one far
    // to the left and one in the last column of the first 1,024 zones by their left edges, so
    // that its gap is closed only by the column after it.
    QStringList lines;
    const int n = 60;
    const auto narrow = [](int r, int c) { return (r == 10 && c == 5) || (r == 30 && c == 16); };
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int x = c * 10, y = r * 10;
            QStringList neighbours;
            for (const auto &[dr, dc] : {std::pair(-1, 0), std::pair(1, 0), std::pair(0, -1), std::pair(0, 1)})
                if (r + dr >= 0 && r + dr < n && c + dc >= 0 && c + dc < n)
                    neighbours << QString::number((r + dr) * n + c + dc);
            const int right = narrow(r, c) ? x + 6 : x + 10;
            lines << u"Zone=%1,%2,%3,%2,%3,%4,%1,%4;Z%5;0;%6#"_s.arg(x).arg(y).arg(right).arg(y + 10).arg(r * n + c)
                         .arg(neighbours.join(u'#'));
        }
    QStringList gaps;
    for (const TMapSetProblem &p : CheckMapSet(TMapSet::Parse(StringToAnsi(lines.join(u'\n'))), dir.path()))
        if (p.Kind == K::Gap)
            gaps << p.Message.section(u" (between"_s, 0, 0);
    EXPECT_EQ(gaps, (QStringList{u"a gap of 40 pixels at 56,100 belongs to no zone"_s,
                                 u"a gap of 40 pixels at 166,300 belongs to no zone"_s}));
}
