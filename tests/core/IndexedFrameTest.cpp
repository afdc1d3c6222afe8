#include "sprite/IndexedFrame.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// A frame whose pixels use every palette entry in no regular order, with a colour table of
// `colours` entries (indexes beyond it show black).
QImage Frame(int w, int h, int colours)
{
    QImage frame(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table << qRgba((i * 37) % 256, (i * 91 + 17) % 256, 255 - i, i % 3 == 0 ? 0 : 255);
    frame.setColorTable(table);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame.scanLine(y)[x] = uchar((x * 29 + y * 53 + x * y) % 256);
    return frame;
}

QRgb Colour(const QImage &frame, int x, int y)
{
    const int index = frame.pixelIndex(x, y);
    return index < frame.colorCount() ? frame.color(index) | 0xFF000000u : qRgb(0, 0, 0);
}

// Each channel of the four pixels' colours averaged, rounded to nearest.
QImage ReferenceHalf(const QImage &frame)
{
    QImage out(frame.width() / 2, frame.height() / 2, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (const auto &[ox, oy] : {std::pair(0, 0), {1, 0}, {0, 1}, {1, 1}}) {
                const QRgb c = Colour(frame, 2 * x + ox, 2 * y + oy);
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
            }
            out.setPixel(x, y, qRgb((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
        }
    return out;
}

QImage ReferenceScaled(const QImage &frame, int factor)
{
    QImage out(frame.size() * factor, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, Colour(frame, x / factor, y / factor));
    return out;
}

// The first pixel where the pictures differ, for the failure message.
std::string FirstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return "sizes or formats differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("at %1,%2: %3 vs %4")
                    .arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16).toStdString();
    return "none";
}

} // namespace

TEST(IndexedFrame, EachScaleGivesTheReferencePicture)
{
    const struct
    {
        int w, h, colours;
    } frames[] = {{16, 8, 256}, {7, 5, 256}, {64, 3, 40}, {2, 2, 1}, {33, 17, 256}};
    for (const auto &f : frames) {
        const QImage frame = Frame(f.w, f.h, f.colours);
        const std::pair<int, QImage> expected[] = {
            {100, ReferenceScaled(frame, 1)}, {50, ReferenceHalf(frame)}, {200, ReferenceScaled(frame, 2)}};
        for (const auto &[percent, picture] : expected) {
            // Written over a kept image of another size, and again over one of the same size.
            QImage target(3, 3, QImage::Format_RGB32);
            target.fill(Qt::red);
            for (int pass = 0; pass < 2; ++pass) {
                ASSERT_TRUE(ConvertIndexedFrame(frame, percent, target));
                EXPECT_EQ(target.format(), QImage::Format_RGB32);
                EXPECT_EQ(target, picture) << f.w << "x" << f.h << " at " << percent << "% pass " << pass
                                           << ": " << FirstDifference(target, picture);
            }
        }
    }
}

TEST(IndexedFrame, OtherScalesAndFramesAreLeftToTheCaller)
{
    const QImage frame = Frame(8, 8, 256);
    QImage target(2, 2, QImage::Format_RGB32);
    target.fill(Qt::red);
    const QImage before = target;
    const struct
    {
        QImage frame;
        int percent;
    } cases[] = {{frame, 75}, {frame, 400}, {frame.convertToFormat(QImage::Format_RGB32), 100},
                 {Frame(1, 9, 256), 50}, {QImage(), 100}};
    for (const auto &c : cases) {
        EXPECT_FALSE(ConvertIndexedFrame(c.frame, c.percent, target)) << c.percent;
        EXPECT_EQ(target, before);
    }
}

// Halving random pixels and palettes (including the extremes of every channel), narrow and
// wide frames and odd sizes whose last row and column are dropped; the palette changes
// between frames of the same size, so a table kept from the frame before would show.
TEST(IndexedFrame, HalvingMatchesTheReferenceForRandomFramesAndPalettes)
{
    QRandomGenerator random(12);
    auto randomFrame = [&random](int w, int h, int colours) {
        QImage frame(w, h, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < colours; ++i)
            table << (i % 17 == 0 ? (i % 2 ? 0xFFFFFFFFu : 0xFF000000u) : random.generate());
        frame.setColorTable(table);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame.scanLine(y)[x] = uchar(random.bounded(256));
        return frame;
    };
    const struct
    {
        int w, h, colours;
    } sizes[] = {{2, 2, 256}, {15, 3, 256}, {16, 4, 256}, {17, 5, 256}, {34, 9, 200}, {101, 7, 256}, {3200, 4, 256}, {129, 6, 256}};
    QImage target;
    for (const auto &size : sizes)
        for (int palette = 0; palette < 3; ++palette) {
            const QImage frame = randomFrame(size.w, size.h, size.colours);
            const QImage expected = ReferenceHalf(frame);
            ASSERT_TRUE(ConvertIndexedFrame(frame, 50, target));
            EXPECT_EQ(target, expected) << size.w << "x" << size.h << " palette " << palette << ": "
                                        << FirstDifference(target, expected);
        }
}
