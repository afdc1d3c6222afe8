// Region pictures of up to 24 x 24 pixels in up to 6 colours, traced at a tolerance from the
// input: the outlines must still cover the picture exactly once between them (their even-odd
// areas add up to the picture's, each zone keeps an area), and no two segments of any outlines
// may cross.
#include "map/RegionTrace.h"

#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

qint64 Cross(QPoint o, QPoint a, QPoint b)
{
    return qint64(a.x() - o.x()) * (b.y() - o.y()) - qint64(a.y() - o.y()) * (b.x() - o.x());
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int width = 1 + data[0] % 24;
    const int height = 1 + data[1] % 24;
    const double tolerance = (data[2] % 16) / 4.0;
    QImage picture(width, height, QImage::Format_RGB32);
    size_t at = 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int colour = at < size ? data[at++] % 6 : (x * 7 + y * 3) % 6;
            picture.setPixel(x, y, qRgb(40 * colour, 255 - 40 * colour, colour & 1 ? 200 : 20));
        }
    const TTracedRegions traced = TraceRegions(picture, tolerance);
    qint64 total = 0;
    struct Segment { QPoint a, b; };
    std::vector<Segment> segments;
    for (const TTracedArea &area : traced.Areas) {
        const std::vector<QPoint> &o = area.Outline;
        Require(o.size() >= 3);
        qint64 twice = 0;
        for (size_t i = 0; i < o.size(); ++i) {
            const QPoint a = o[i], b = o[(i + 1) % o.size()];
            twice += qint64(a.x()) * b.y() - qint64(b.x()) * a.y();
            segments.push_back({a, b});
        }
        Require(twice != 0);
        if (tolerance == 0)
            Require(std::llabs(twice) == 2 * area.PixelCount);
        total += twice;
    }
    Require(std::llabs(total) == 2 * qint64(width) * height);
    for (size_t i = 0; i < segments.size(); ++i)
        for (size_t j = i + 1; j < segments.size(); ++j) {
            const Segment &s = segments[i], &t = segments[j];
            const qint64 o1 = Cross(s.a, s.b, t.a), o2 = Cross(s.a, s.b, t.b);
            const qint64 o3 = Cross(t.a, t.b, s.a), o4 = Cross(t.a, t.b, s.b);
            Require(!(((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))));
        }
    return 0;
}
