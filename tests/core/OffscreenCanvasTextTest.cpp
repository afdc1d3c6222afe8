// Text drawn from the kept text pictures against the same text painted straight onto the
// frame, wherever it lies: inside, across each side, far off, in 8 and 16 bits.
#include "GuiApplication.h"
#include "SpriteTestSupport.h"
#include "sprite/DIBCanvas.h"
#include "sprite/OffscreenCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kWidth = 64, kHeight = 24;

QList<QRgb> Palette()
{
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << qRgb(i, (i * 5) % 256, 255 - i);
    // The test's exact ink and paper colours. The loop gives no pure yellow, as entry 255 is (255,
    // 251, 0), while blue already stands at entry 0. The expected pixels therefore take their
    // values from PixelValue, not from a fixed index.
    colours[250] = qRgb(255, 255, 0);
    colours[251] = qRgb(0, 0, 255);
    return colours;
}

// The frames the text is drawn on.
struct Frame : TPatternedFrame
{
    explicit Frame(TBitDepth depth) : TPatternedFrame(depth, kWidth, kHeight) {}
};

QFont Font(int pixels, bool underline, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(pixels);
    font.setUnderline(underline);
    font.setBold(bold);
    return font;
}

} // namespace

// Builds the expected frame without TextOut: a rectangle fill for the background, then glyph
// pixels copied from a mask painted by Qt. The loops cover 2 depths, 3 fonts, 5 texts, 2 brush
// styles and 13 places, 780 combinations in all.
TEST(OffscreenCanvasText, TextGivesThePixelsPaintedStraightOntoTheFrame)
{
    EnsureGuiApplication();
    // At kWidth - 1 only column 63 is left for the text, and at kHeight - 1 only row 23.
    const struct
    {
        int x, y;
    } places[] = {{5, 5}, {-7, 4}, {-18, 6}, {44, 6}, {58, 3}, {10, -5}, {10, 18}, {-3, -4}, {40, 20},
                  {kWidth - 1, 5}, {5, kHeight - 1}, {-300, 5}, {5, 300}};
    // Spaces leave no ink but count in the advance, so they widen the background; the lone space
    // shows nothing but background.
    const QString texts[] = {QStringLiteral(" Wm "), QStringLiteral("  12  "), QStringLiteral("[more]"),
                             QStringLiteral(" R-2 "), QStringLiteral(" ")};
    const QFont fonts[] = {Font(9, false, false), Font(9, true, false), Font(18, false, true)};
    const QColor ink(255, 255, 0), paper(0, 0, 255);
    for (const TBitDepth depth : {TBitDepth::bd8, TBitDepth::bd16})
        for (const QFont &font : fonts)
            for (const QString &text : texts)
                for (const bool brush : {true, false})
                    for (const auto &at : places) {
                        // Both frames are new for each combination and built alike, so a pixel
                        // that neither side paints compares equal.
                        Frame drawn(depth), expected(depth);
                        OffscreenCanvas canvas(&drawn.canvas, Palette());
                        canvas.Font = font;
                        canvas.FontColor = ink;
                        canvas.Brush.Color = paper;
                        canvas.Brush.Style = brush ? Qt::SolidPattern : Qt::NoBrush;
                        const int advance = canvas.TextOut(at.x, at.y, text);

                        QFont drawing = font;
                        // Measuring and painting both use this copy without smoothing, so that its
                        // widths and glyph shapes can match the canvas's exactly.
                        drawing.setStyleStrategy(QFont::NoAntialias);
                        const QFontMetrics metrics(drawing);
                        ASSERT_EQ(advance, metrics.horizontalAdvance(text));
                        EXPECT_EQ(advance, canvas.TextWidth(text));
                        // The background as the canvas's rectangle fill gives it, then the glyphs.
                        if (brush) {
                            expected.canvas.BrushColor = canvas.PixelValue(paper);
                            expected.canvas.FillRect({at.x, at.y, at.x + advance, at.y + metrics.height()});
                        }
                        // As large as the frame, so Qt clips the text at the same sides. Only
                        // alpha is read back, which makes the black pen a mere marker.
                        QImage mask(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
                        mask.fill(Qt::transparent);
                        {
                            // The inner block ends the painter before the mask's pixels are read.
                            QPainter painter(&mask);
                            painter.setRenderHint(QPainter::TextAntialiasing, false);
                            painter.setFont(drawing);
                            painter.setPen(Qt::black);
                            // drawText takes the baseline where TextOut takes the top, hence the
                            // added ascent: with an ascent of 9, y = 5 gives baseline 14.
                            painter.drawText(QPoint(at.x, at.y + metrics.ascent()), text);
                        }
                        const quint16 inkValue = canvas.PixelValue(ink);
                        for (int y = 0; y < kHeight; ++y)
                            for (int x = 0; x < kWidth; ++x)
                                if (qAlpha(mask.pixel(x, y)) >= 128)
                                    expected.canvas.SetPixel(x, y, inkValue);

                        // Counting first gives one message per combination instead of up to 64 *
                        // 24 = 1536.
                        int wrong = 0;
                        for (int y = 0; y < kHeight; ++y)
                            for (int x = 0; x < kWidth; ++x)
                                wrong += drawn.canvas.Pixel(x, y) != expected.canvas.Pixel(x, y);
                        EXPECT_EQ(wrong, 0) << "\"" << text.toStdString() << "\" at " << at.x << "," << at.y
                                            << " in " << font.pixelSize() << " px" << (font.underline() ? " underlined" : "")
                                            << (brush ? " on the brush" : "") << (depth == TBitDepth::bd8 ? " 8-bit" : " 16-bit");
                    }
}
