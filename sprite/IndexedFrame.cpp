#include "sprite/IndexedFrame.h"

#include <array>
#include <cstring>

namespace {

using Colours = std::array<QRgb, 256>;

Colours OpaqueColours(const QImage &frame)
{
    Colours colours;
    colours.fill(qRgb(0, 0, 0));
    const QList<QRgb> table = frame.colorTable();
    for (qsizetype i = 0; i < table.size() && i < 256; ++i)
        colours[size_t(i)] = table[i] | 0xFF000000u;
    return colours;
}

// Where the rows of the frame and of the window's picture start.
struct Rows
{
    Rows(const QImage &frame, QImage &target)
        : Source(frame.constBits()), SourceStride(frame.bytesPerLine()), Out(target.bits()),
          TargetStride(target.bytesPerLine())
    {
    }
    const uchar *Source;
    qsizetype SourceStride;
    uchar *Out;
    qsizetype TargetStride;
};

void Convert100(const QImage &frame, const Colours &colours, QImage &target)
{
    const int w = frame.width();
    const Rows rows(frame, target);
    for (int y = 0; y < frame.height(); ++y) {
        const uchar *s = rows.Source + y * rows.SourceStride;
        auto *t = reinterpret_cast<QRgb *>(rows.Out + y * rows.TargetStride);
        for (int x = 0; x < w; ++x)
            t[x] = colours[s[x]];
    }
}

// Each output pixel is the 2 x 2 block's colours averaged channel by channel, rounded to
// nearest.
void Convert50(const QImage &frame, const Colours &colours, QImage &target)
{
    const int w = target.width();
    const Rows rows(frame, target);
    for (int y = 0; y < target.height(); ++y) {
        const uchar *s0 = rows.Source + 2 * y * rows.SourceStride;
        const uchar *s1 = s0 + rows.SourceStride;
        auto *t = reinterpret_cast<QRgb *>(rows.Out + y * rows.TargetStride);
        for (int x = 0; x < w; ++x) {
            const QRgb a = colours[s0[2 * x]], b = colours[s0[2 * x + 1]];
            const QRgb c = colours[s1[2 * x]], d = colours[s1[2 * x + 1]];
            // Red and blue summed in one word, green in another: four channels of 255 add
            // up to 1020, which stays within the ten bits before the next channel.
            const quint32 redBlue = (a & 0xFF00FFu) + (b & 0xFF00FFu) + (c & 0xFF00FFu) + (d & 0xFF00FFu) + 0x20002u;
            const quint32 green = (a & 0xFF00u) + (b & 0xFF00u) + (c & 0xFF00u) + (d & 0xFF00u) + 0x200u;
            t[x] = 0xFF000000u | (redBlue >> 2 & 0xFF00FFu) | (green >> 2 & 0xFF00u);
        }
    }
}

void Convert200(const QImage &frame, const Colours &colours, QImage &target)
{
    const int w = frame.width();
    const Rows rows(frame, target);
    for (int y = 0; y < frame.height(); ++y) {
        const uchar *s = rows.Source + y * rows.SourceStride;
        auto *t = reinterpret_cast<QRgb *>(rows.Out + 2 * y * rows.TargetStride);
        for (int x = 0; x < w; ++x)
            t[2 * x] = t[2 * x + 1] = colours[s[x]];
        std::memcpy(rows.Out + (2 * y + 1) * rows.TargetStride, t, size_t(2 * w) * sizeof(QRgb));
    }
}

} // namespace

bool ConvertIndexedFrame(const QImage &frame, int percent, QImage &target)
{
    if (frame.format() != QImage::Format_Indexed8 || !IndexedFrameScaleDrawn(percent))
        return false;
    const int w = frame.width(), h = frame.height();
    const QSize size = percent == 50 ? QSize(w / 2, h / 2) : QSize(w * percent / 100, h * percent / 100);
    if (size.isEmpty())
        return false; // a frame of one row or column at 50: the general scaling keeps a pixel
    if (target.size() != size || target.format() != QImage::Format_RGB32)
        target = QImage(size, QImage::Format_RGB32);
    const Colours colours = OpaqueColours(frame);
    switch (percent) {
    case 50:
        Convert50(frame, colours, target);
        break;
    case 200:
        Convert200(frame, colours, target);
        break;
    default:
        Convert100(frame, colours, target);
        break;
    }
    return true;
}
