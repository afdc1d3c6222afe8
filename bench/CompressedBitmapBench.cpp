// Compression of a 4,000 x 3,000 8-bit background against a plain copy of its pixels,
// and drawing it into a 1,600 x 1,000 view.
#include "map/view/CompressedBitmapSprite.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A map-like picture: sea and land in flat colours with wavy coasts and a few terrain
// bands, as the map's background art is drawn.
const QImage &MapPicture()
{
    static const QImage image = [] {
        QImage img(kWidth, kHeight, QImage::Format_Indexed8);
        img.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
        for (int y = 0; y < kHeight; ++y) {
            uchar *row = img.scanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                const double h = std::sin(x * 0.0021) * std::cos(y * 0.0017) * 0.6
                                 + std::sin((x + 2 * y) * 0.0043) * 0.3
                                 + std::sin(x * 0.031 + y * 0.027) * 0.04;
                row[x] = h < 0 ? 20 : uchar(40 + int(h * 8) * 12);
            }
        }
        return img;
    }();
    return image;
}

// The same size with short runs: every pixel of a 4-pixel cell shares one colour.
const QImage &TexturedPicture()
{
    static const QImage image = [] {
        QImage img(kWidth, kHeight, QImage::Format_Indexed8);
        img.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
        quint32 state = 12345;
        for (int y = 0; y < kHeight; ++y) {
            uchar *row = img.scanLine(y);
            for (int x = 0; x < kWidth; x += 4) {
                state = state * 1664525u + 1013904223u;
                std::memset(row + x, int(state >> 24) % 6 + 30, 4);
            }
        }
        return img;
    }();
    return image;
}

void BM_MemcpyBitmap(benchmark::State &state)
{
    const QImage &image = MapPicture();
    std::vector<uchar> target(size_t(image.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(target.data(), image.constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * image.sizeInBytes());
}
BENCHMARK(BM_MemcpyBitmap)->Unit(benchmark::kMillisecond);

// Compresses the picture that `picture` gives, reporting bytes per second and the run count.
void CompressPicture(benchmark::State &state, const QImage &(*picture)())
{
    const QImage &image = picture();
    qint32 runs = 0;
    for (auto _ : state) {
        TCompressedBitmap bitmap(&image);
        runs = bitmap.RunCount;
        benchmark::DoNotOptimize(bitmap.Data());
    }
    state.SetBytesProcessed(state.iterations() * image.sizeInBytes());
    state.counters["runs"] = runs;
}
BENCHMARK_CAPTURE(CompressPicture, BM_CompressMap, MapPicture)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CompressPicture, BM_CompressTextured, TexturedPicture)->Unit(benchmark::kMillisecond);

void BM_RenderMapView(benchmark::State &state)
{
    const TCompressedBitmap bitmap(&MapPicture());
    std::vector<uchar> frame(1600 * 1000);
    TDIBCanvas canvas;
    canvas.SetWidth(1600);
    canvas.SetHeight(1000);
    canvas.SetBits(frame.data());
    for (auto _ : state) {
        // The view in the middle of the map: rows above are skipped, below ends the walk.
        TCompressedBitmapSprite::RenderRuns(bitmap, 0, 0, 1200, 1000, canvas);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderMapView)->Unit(benchmark::kMillisecond);

void BM_MemcpyView(benchmark::State &state)
{
    std::vector<uchar> source(1600 * 1000, 7), frame(1600 * 1000);
    for (auto _ : state) {
        std::memcpy(frame.data(), source.data(), frame.size());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyView)->Unit(benchmark::kMillisecond);

} // namespace
