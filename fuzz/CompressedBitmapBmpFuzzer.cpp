// Feeds arbitrary bytes as a BMP file to the compressed bitmap factory, draws the result
// clipped into a small frame and round-trips its BitmapData form. The raw bytes are also
// read as BitmapData directly.
#include "map/view/CompressedBitmapSprite.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Pictures claiming more pixels than this only spend the fuzzer's time on filling memory;
// their header checks are the ones smaller pictures go through.
constexpr qint64 kMaxFuzzPixels = 1 << 20;

bool ClaimsHugePicture(const uint8_t *data, size_t size)
{
    if (size < 26)
        return false;
    auto le32 = [data](size_t at) {
        return qint32(quint32(data[at]) | quint32(data[at + 1]) << 8 | quint32(data[at + 2]) << 16
                      | quint32(data[at + 3]) << 24);
    };
    const qint64 w = le32(18), h = le32(22);
    return qAbs(w) * qAbs(h) > kMaxFuzzPixels;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (ClaimsHugePicture(data, size))
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     qsizetype(size));
    TCompressedBitmapSpriteFactory factory;
    try {
        factory.LoadBitmapBytes(bytes, u"fuzz.bmp"_s);
    } catch (const EBraskError &) {
        if (factory.Size() != 0)
            std::abort(); // a failed load must leave the factory empty
    }

    const TCompressedBitmap &bitmap = factory.CompressedBitmap();
    if (bitmap.Size > 0) {
        std::vector<uchar> frame(64 * 16, 0xEE);
        TDIBCanvas canvas;
        canvas.SetWidth(64);
        canvas.SetHeight(16);
        canvas.SetBits(frame.data());
        const int sx = size > 0 ? int(data[0] % 80) - 40 : 0;
        const int sy = size > 1 ? int(data[1] % 40) - 20 : 0;
        TCompressedBitmapSprite::RenderRuns(bitmap, sx, sy, 3, 2, canvas);

        TCompressedBitmap copy;
        copy.ReadBitmapData(bitmap.WriteBitmapData());
        if (copy.Width != bitmap.Width || copy.Height != bitmap.Height
            || copy.RunCount != bitmap.RunCount)
            std::abort();
    }

    TCompressedBitmap raw;
    try {
        raw.ReadBitmapData(bytes);
        std::vector<uchar> frame(32 * 8, 0);
        TDIBCanvas canvas;
        canvas.SetWidth(32);
        canvas.SetHeight(8);
        canvas.SetBits(frame.data());
        TCompressedBitmapSprite::RenderRuns(raw, -5, -1, 0, 0, canvas);
    } catch (const EBraskError &) {
        if (raw.Size != 0)
            std::abort();
    }
    return 0;
}
