// The background step of making a map from a picture: a 4,000 x 3,000 picture reduced to the
// palette's middle entries and cut into 1,024-pixel tiles, then written as 8-bit bitmaps,
// against a plain copy of the picture's pixels.
#include "map/BackgroundImport.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Painted art: smooth shading with fine noise, far more than 236 colours.
const QImage &PaintedPicture()
{
    static const QImage image = [] {
        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        quint32 state = 12345;
        for (int y = 0; y < kHeight; ++y) {
            auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                state = state * 1664525u + 1013904223u;
                const int noise = int(state >> 28) - 8;
                const double h = std::sin(x * 0.0021) * std::cos(y * 0.0017);
                row[x] = qRgb(std::clamp(int(120 + 100 * h) + noise, 0, 255),
                              std::clamp(x * 255 / kWidth + noise, 0, 255),
                              std::clamp(y * 255 / kHeight + noise, 0, 255));
            }
        }
        return img;
    }();
    return image;
}

// A region picture: 5,000 cells of one colour each (80 x 30 pixels), more than 236 colours.
const QImage &RegionPicture()
{
    static const QImage image = [] {
        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                const quint32 cell = quint32((y / 30) * 50 + x / 80) * 2654435761u;
                row[x] = qRgb(int(cell >> 24), int(cell >> 16 & 0xff), int(cell >> 8 & 0xff));
            }
        }
        return img;
    }();
    return image;
}

// A flat map of a few colours, kept exactly.
const QImage &FlatPicture()
{
    static const QImage image = [] {
        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                row[x] = std::sin(x * 0.003) * std::cos(y * 0.002) > 0.1 ? qRgb(40, 120, 40) : qRgb(20, 40, 160);
        }
        return img;
    }();
    return image;
}

void BM_CopyPicture(benchmark::State &state)
{
    const QImage &image = PaintedPicture();
    std::vector<uchar> target(size_t(image.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(target.data(), image.constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyPicture)->Unit(benchmark::kMillisecond);

// Reduces and tiles the picture that `picture` gives, then writes its tiles' bytes.
void ReduceAndWrite(benchmark::State &state, const QImage &(*picture)(), bool dither)
{
    const QImage &image = picture();
    size_t bytes = 0;
    for (auto _ : state) {
        const TReducedBackground background = ReduceBackground(image, QStringLiteral("Europe"), 1024, dither);
        bytes = 0;
        for (const auto &file : BackgroundTileFiles(background))
            bytes += size_t(file.second.size());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["tile_bytes"] = double(bytes);
}
BENCHMARK_CAPTURE(ReduceAndWrite, BM_Painted, PaintedPicture, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReduceAndWrite, BM_PaintedDithered, PaintedPicture, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReduceAndWrite, BM_Regions, RegionPicture, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReduceAndWrite, BM_Flat, FlatPicture, false)->Unit(benchmark::kMillisecond);

} // namespace
