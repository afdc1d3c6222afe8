/*
 * Checks that a byte stream is cut into lines at line feeds however it arrives in chunks, that a
 * line over the limit is reported once and dropped, and that dotted addresses are recognized by
 * form. The splitter tests append a chunk and then call Next until nothing complete is left.
 */
#include "net/TesselUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TSplit
{
    std::vector<QByteArray> Lines;
    int Overlong = 0;
};

// Drains the splitter after each chunk, so lines completed early are taken out before more data
// arrives.
TSplit Feed(TLineSplitter &splitter, const std::vector<QByteArray> &chunks)
{
    TSplit out;
    for (const QByteArray &chunk : chunks) {
        splitter.Append(chunk);
        QByteArray line;
        for (TLineSplitter::TResult r; (r = splitter.Next(line)) != TLineSplitter::TResult::None;) {
            if (r == TLineSplitter::TResult::Line)
                out.Lines.push_back(line);
            else
                ++out.Overlong;
        }
    }
    return out;
}

} // namespace

TEST(LineSplitter, SameLinesWhateverTheChunking)
{
    const QByteArray stream("SHOUT|a\nPING|\r\n\nCUSTOM|t|x|y\nTAIL");
    // The carriage return stays in its line and an empty line counts. TAIL has no line feed, so
    // its 4 bytes remain pending.
    const std::vector<QByteArray> expected{"SHOUT|a", "PING|\r", "", "CUSTOM|t|x|y"};
    // Every way of cutting the stream in two, and byte by byte.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        TLineSplitter splitter;
        const TSplit s = Feed(splitter, {stream.left(cut), stream.mid(cut)});
        EXPECT_EQ(s.Lines, expected) << "cut at " << cut;
        EXPECT_EQ(splitter.Pending(), 4);
    }
    std::vector<QByteArray> bytes;
    for (char c : stream)
        bytes.push_back(QByteArray(1, c));
    TLineSplitter splitter;
    EXPECT_EQ(Feed(splitter, bytes).Lines, expected);
}

TEST(LineSplitter, OverlongLineIsDroppedOnceAndTheStreamGoesOn)
{
    struct TCase
    {
        const char *Name;
        std::vector<QByteArray> Chunks;
    };
    // With a limit of 10, each case sends one longer line between two good ones and varies where
    // the excess and the line feed fall.
    const std::vector<TCase> cases{
        {"whole in one chunk", {"ok1\n0123456789AB\nok2\n"}},
        {"exceeds before its line feed", {"ok1\n0123456789", "AB", "CDEF", "\nok2\n"}},
        {"line feed starts the next chunk", {"ok1\n0123456789ABCDEF", "\nok2\n"}},
        {"line feed with the next line", {"ok1\n01234567890123", "45\nok2\n"}},
    };
    for (const TCase &c : cases) {
        TLineSplitter splitter(10);
        const TSplit s = Feed(splitter, c.Chunks);
        EXPECT_EQ(s.Lines, (std::vector<QByteArray>{"ok1", "ok2"})) << c.Name;
        EXPECT_EQ(s.Overlong, 1) << c.Name;
    }
    // A line of exactly the limit passes.
    TLineSplitter splitter(10);
    EXPECT_EQ(Feed(splitter, {"0123456789\n"}).Lines, std::vector<QByteArray>{"0123456789"});
}

TEST(LineSplitter, MemoryStaysBoundedUnderAnEndlessLine)
{
    TLineSplitter splitter(1000);
    const QByteArray chunk(700, 'x');
    int overlong = 0;
    for (int i = 0; i < 200; ++i) {
        splitter.Append(chunk);
        QByteArray line;
        while (splitter.Next(line) == TLineSplitter::TResult::Overlong)
            ++overlong;
        // Two chunks make 1400 bytes, which passes the limit of 1000; the 198 that follow belong
        // to the same line and must neither pile up nor be reported again.
        EXPECT_LE(splitter.Pending(), 1400);
    }
    EXPECT_EQ(overlong, 1);
}

TEST(TesselUtils, DottedAddress)
{
    EXPECT_TRUE(Tessel::IsDottedAddress(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(Tessel::IsDottedAddress(QStringLiteral("999.1.1.1"))); // ranges do not matter
    // Needs exactly four groups of digits, none empty, with no dot at the end.
    for (const char *host : {"localhost", "1.2.3", "1.2.3.4.5", "1.2.3.", "1.2.3.4.", "a.b.c.d", "", "1..2.3"})
        EXPECT_FALSE(Tessel::IsDottedAddress(QString::fromLatin1(host))) << host;
}
