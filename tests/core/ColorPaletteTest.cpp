/*
 * Checks a 256-entry colour palette that is kept both as text lines of the form red,green,blue and
 * as packed numbers. Setting the lines parses them into the numbers, while loading a bitmap or
 * calling Loaded also writes the text back from them. Entries 0 to 9 and 246 to 255 are the fixed
 * ends, which bitmaps do not overwrite and which carry no flag. A wrong line count raises an
 * error, whereas a bad field is only reported through the message hook, which the tests replace to
 * collect the messages.
 */
#include "sprite/ColorPalette.h"
#include "sprite/KitMessages.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Records the kit's modal messages instead of printing them.
class MessageRecorder
{
public:
    // The hook holds a pointer to this object, so it must not outlive it. The previous hook is
    // kept and put back on destruction, which lets recorders be nested as long as they end in
    // reverse order.
    MessageRecorder()
    {
        m_previous = SetKitMessageHook([this](const QString &m) { Messages.append(m); });
    }
    ~MessageRecorder() { SetKitMessageHook(m_previous); }
    QStringList Messages;

private:
    TKitMessageHook m_previous;
};

// Always 256 lines, the only count besides zero that the palette accepts.
QStringList Lines(const QString &fill)
{
    return QStringList(256, fill);
}

} // namespace

// The flag sits in the top byte: 4 for a middle entry, 0 for a fixed one. The numbers are already
// filled in although nothing has been parsed and no handle exists yet.
TEST(ColorPalette, FreshPaletteHasStaticColoursAndGreyRamp)
{
    TColorPalette pal;
    ASSERT_EQ(pal.PaletteEntries().size(), 256);
    EXPECT_EQ(pal.PaletteEntries().at(100), u"100,100,100"_s);
    EXPECT_EQ(pal.GetEntry(100) >> 24, 4u);
    EXPECT_EQ(pal.GetEntry(5) >> 24, 0u);
    EXPECT_EQ(pal.PaletteEntries().at(9), u"166,202,240"_s);
    EXPECT_EQ(pal.PaletteEntries().at(246), u"255,251,240"_s);
    EXPECT_EQ(pal.PaletteEntries().at(255), u"255,255,255"_s);
    EXPECT_EQ(pal.Handle(), nullptr);
    EXPECT_FALSE(pal.EntriesParsed());
}

TEST(ColorPalette, GetEntryPacksChannelsLowToHigh)
{
    TColorPalette pal;
    QStringList lines = pal.PaletteEntries();
    lines[20] = u"1,2,3"_s;
    pal.SetPaletteEntries(lines);
    // 67305985 is 0x04030201: red 1 in the lowest byte, then green 2, blue 3 and the flag 4 on
    // top.
    EXPECT_EQ(pal.GetEntry(20), 67305985u);
}

struct EntryCase
{
    const char *line;
    int r, g, b;
};

class PaletteEntryText : public testing::TestWithParam<EntryCase>
{
};

// Runs on entry 3, one of the fixed ends, so it also shows that text may change those, unlike a
// bitmap.
TEST_P(PaletteEntryText, ParsesFieldsAndKeepsLowByte)
{
    const EntryCase c = GetParam();
    TColorPalette pal;
    QStringList lines = pal.PaletteEntries();
    lines[3] = QString::fromLatin1(c.line);
    pal.SetPaletteEntries(lines);
    const quint32 e = pal.GetEntry(3);
    EXPECT_EQ(int(e & 0xFF), c.r);
    EXPECT_EQ(int(e >> 8 & 0xFF), c.g);
    EXPECT_EQ(int(e >> 16 & 0xFF), c.b);
    // The text is not rewritten by a parse, only by Loaded or a bitmap copy.
    EXPECT_EQ(pal.PaletteEntries().at(3), QString::fromLatin1(c.line));
}

// A missing channel repeats the last one given, so 12,34 becomes 12, 34, 34, and a fourth field is
// ignored. Numbers outside a byte wrap: 300 - 256 = 44, -1 gives 255, -256 gives 0 and 511 gives
// 255.
INSTANTIATE_TEST_SUITE_P(Lines, PaletteEntryText,
                         testing::Values(EntryCase{"7", 7, 7, 7}, EntryCase{"12,34", 12, 34, 34},
                                         EntryCase{"1,2,3,4", 1, 2, 3},
                                         EntryCase{"300,-1,0", 44, 255, 0},
                                         EntryCase{"+5,-256,511", 5, 0, 255}));

TEST(ColorPalette, LoadedNormalisesTheText)
{
    TColorPalette pal;
    QStringList lines = pal.PaletteEntries();
    lines[3] = u"300,0,0"_s;
    lines[4] = u"9"_s;
    pal.SetPaletteEntries(lines);
    pal.Loaded();
    EXPECT_EQ(pal.GetEntry(3) & 0xFF, 44u);
    EXPECT_EQ(pal.PaletteEntries().at(3), u"44,0,0"_s);
    EXPECT_EQ(pal.PaletteEntries().at(4), u"9,9,9"_s);
    EXPECT_NE(pal.Handle(), nullptr);
}

TEST(ColorPalette, EmptyListChangesNothing)
{
    TColorPalette pal;
    const QStringList before = pal.PaletteEntries();
    pal.SetPaletteEntries({});
    EXPECT_EQ(pal.PaletteEntries(), before);
    EXPECT_EQ(pal.GetEntry(100) & 0xFFFFFF, 0x646464u);
    EXPECT_EQ(pal.Handle(), nullptr);
}

// The count is checked before anything is stored, so both the text and the grey ramp (50 is 0x32)
// survive the error.
TEST(ColorPalette, WrongLineCountRaisesAndKeepsState)
{
    for (int count : {1, 255, 257}) {
        TColorPalette pal;
        const QStringList before = pal.PaletteEntries();
        try {
            pal.SetPaletteEntries(QStringList(count, u"1,1,1"_s));
            FAIL() << "no error for " << count << " lines";
        } catch (const EPalette &e) {
            EXPECT_EQ(e.Message(), u"Exactly 256 entries must exist"_s);
        }
        EXPECT_EQ(pal.PaletteEntries(), before);
        EXPECT_EQ(pal.GetEntry(50) & 0xFFFFFF, 0x323232u);
    }
}

TEST(ColorPalette, BadFieldStopsParsingWithMessage)
{
    MessageRecorder recorder;
    TColorPalette pal;
    QStringList lines = Lines(u"1,1,1"_s);
    lines[20] = u"5,x,7"_s; // red is stored before green fails
    pal.SetPaletteEntries(lines);
    EXPECT_EQ(recorder.Messages, QStringList{u"Error Loading Palette Data"_s});
    EXPECT_EQ(pal.GetEntry(19) & 0xFFFFFF, 0x010101u);
    EXPECT_EQ(pal.GetEntry(20) & 0xFFFFFF, 0x141405u); // red 5, rest of the grey ramp
    EXPECT_EQ(pal.GetEntry(21) & 0xFFFFFF, 0x151515u);
    EXPECT_NE(pal.Handle(), nullptr);

    // A channel left out is filled in, but one left empty after a comma is an error, as is a
    // number too large for 32 bits. Each text gets its own palette and recorder, so exactly one
    // message is expected per round.
    for (const QString &bad : {u""_s, u"1,"_s, u"1,2,"_s, u"a"_s, u"99999999999"_s}) {
        MessageRecorder inner;
        TColorPalette p2;
        QStringList l = p2.PaletteEntries();
        l[30] = bad;
        p2.SetPaletteEntries(l);
        EXPECT_EQ(inner.Messages.size(), 1) << bad.toStdString();
    }
}

// Choosing a flag only takes effect when lines are parsed. Entries 10 and 245 are the first and
// last that receive it.
TEST(ColorPalette, ReservedFlagAppliesToMiddleEntries)
{
    TColorPalette pal;
    pal.SetPalEntryFlag(TPalEntryFlag::pcReserved);
    EXPECT_EQ(pal.GetEntry(100) >> 24, 4u); // existing flags stay until the next parse
    pal.SetPaletteEntries(Lines(u"2,2,2"_s));
    for (int i : {0, 9, 246, 255})
        EXPECT_EQ(pal.GetEntry(i) >> 24, 0u) << i;
    for (int i : {10, 128, 245})
        EXPECT_EQ(pal.GetEntry(i) >> 24, 1u) << i;
}

TEST(ColorPalette, LoadFromBitmapCopiesOnlyMiddleEntries)
{
    TColorPalette pal;
    QImage image(4, 4, QImage::Format_Indexed8);
    // All white except entry 10, so entries 0 and 9 would turn white if the fixed ends were copied
    // too.
    QList<QRgb> table(256, qRgb(255, 255, 255));
    table[10] = qRgb(1, 2, 3);
    image.setColorTable(table);
    pal.LoadFromBitmap(image);
    EXPECT_EQ(pal.GetEntry(0), 0u);
    EXPECT_EQ(pal.GetEntry(255) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pal.GetEntry(9) & 0xFFFFFF, 0xF0CAA6u);
    EXPECT_EQ(pal.GetEntry(10), 0x04030201u);
    EXPECT_EQ(pal.PaletteEntries().at(10), u"1,2,3"_s);
    EXPECT_NE(pal.Handle(), nullptr);
    EXPECT_EQ(pal.ColorTable().at(10), qRgb(1, 2, 3));

    // A short colour table leaves the entries it does not supply.
    QImage small(4, 4, QImage::Format_Indexed8);
    // Twelve colours supply only entries 10 and 11 of the middle range.
    small.setColorTable(QList<QRgb>(12, qRgb(9, 9, 9)));
    pal.LoadFromBitmap(small);
    EXPECT_EQ(pal.GetEntry(11) & 0xFFFFFF, 0x090909u);
    EXPECT_EQ(pal.GetEntry(12) & 0xFFFFFF, 0xFFFFFFu); // from the first copy

    // A palette created in code (text not parsed yet) keeps the copied colours too.
    TColorPalette fresh;
    fresh.LoadFromBitmap(image);
    EXPECT_EQ(fresh.GetEntry(10), 0x04030201u);
}

TEST(ColorPalette, AssignCopiesTextAndFlag)
{
    TColorPalette source;
    // Set before the lines, because the flag goes into the entries during the parse.
    source.SetPalEntryFlag(TPalEntryFlag::pcReserved);
    QStringList lines = source.PaletteEntries();
    lines[50] = u"10,20,30"_s;
    source.SetPaletteEntries(lines);

    TColorPalette target;
    target.Assign(&source);
    EXPECT_EQ(target.PalEntryFlag(), TPalEntryFlag::pcReserved);
    // Flag 1 on top, then blue 30, green 20 and red 10 as 0x1E, 0x14 and 0x0A.
    EXPECT_EQ(target.GetEntry(50), 0x011E140Au);
    EXPECT_NE(target.Handle(), nullptr);
    // Assigning null leaves the palette as it was.
    target.Assign(nullptr);
    EXPECT_EQ(target.GetEntry(50), 0x011E140Au);
}
