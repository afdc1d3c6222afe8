/*
 * Turns a picture into a 256-colour image that shares one palette, cuts it into named tiles, and
 * lists those tiles in a map set or encodes them as BMP bytes. ReduceBackground checks its
 * arguments, then tries TFewColors, which keeps the colours exactly; only when that finds too many
 * does QuantizeColors run Leptonica's median cut. Both routes write pixel values from 10 up and
 * leave the fixed colours at the palette's ends alone. AddBackgroundLines and BackgroundTileFiles
 * both work from the finished result, so the names in the map set match those of the files.
 */
#include "map/BackgroundImport.h"

#include "model/text/Errors.h"
#include "sprite/Bitmap8.h"
#include "sprite/ColorPalette.h"

#include <leptonica/allheaders.h>

#include <array>
#include <memory>

namespace {

// The middle entries run from 10 to 245 (10 + 236 - 1), which leaves ten fixed colours at each end
// of the 256.
constexpr int kFirstMiddle = 10;
constexpr int kMiddleCount = 236;
// The largest map the load places elements on, in pixels from the origin.
constexpr int kMaxMapExtent = 1 << 24;

struct TPixDeleter
{
    // pixDestroy wants the pointer's address so that it can clear it; here it clears only the
    // by-value parameter.
    void operator()(PIX *pix) const { pixDestroy(&pix); }
};
using TPixPtr = std::unique_ptr<PIX, TPixDeleter>;

// The default palette: the system's fixed colours at both ends, a grey ramp between them.
QVector<QRgb> BasePalette()
{
    const TColorPalette palette;
    QVector<QRgb> out(256);
    for (int i = 0; i < 256; ++i) {
        const quint32 e = palette.GetEntry(i);
        // An entry holds red in its lowest byte, the reverse of QRgb: 0x00332211 becomes red 0x11,
        // green 0x22, blue 0x33.
        out[i] = qRgb(int(e & 0xff), int((e >> 8) & 0xff), int((e >> 16) & 0xff));
    }
    return out;
}

// The picture's colours when there are at most 236 of them: an open-addressed set of colours,
// each with its middle palette index, filled in order of first appearance.
class TFewColors
{
public:
    // False as soon as a 237th colour turns up.
    bool Collect(const QImage &rgb)
    {
        for (int y = 0; y < rgb.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            QRgb last = 0;
            for (int x = 0; x < rgb.width(); ++x) {
                // The forced alpha byte makes every colour nonzero, so 0 can mark a free slot in
                // m_keys and can start `last` without matching a pixel.
                const QRgb c = row[x] | 0xff000000u;
                if (c == last)
                    continue;
                last = c;
                // The reference stays valid across the push_back below, since it points into the
                // fixed array m_values and not into m_colors.
                int &slot = Slot(c);
                if (slot < 0) {
                    if (int(m_colors.size()) == kMiddleCount)
                        return false;
                    slot = int(m_colors.size());
                    m_colors.push_back(c);
                }
            }
        }
        return true;
    }

    const std::vector<QRgb> &Colors() const { return m_colors; }

    // Needs a Collect that returned true for the same picture. A colour it had not seen would get
    // the slot value -1 and so index 9, one of the fixed colours.
    void Index(const QImage &rgb, QImage &indexed)
    {
        for (int y = 0; y < rgb.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            uchar *out = indexed.scanLine(y);
            QRgb last = 0;
            uchar lastIndex = 0;
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb c = row[x] | 0xff000000u;
                if (c != last) {
                    last = c;
                    lastIndex = uchar(kFirstMiddle + Slot(c));
                }
                out[x] = lastIndex;
            }
        }
    }

private:
    static constexpr int kSlots = 1024; // a power of two, well above 236

    // Finds the colour's slot by linear probing, or claims a free one with the value -1, which
    // tells Collect that the colour is new. Probing ends because at most 237 of the 1024 slots are
    // ever taken.
    int &Slot(QRgb c)
    {
        // The shift keeps the top 10 bits of the 32-bit product, a slot from 0 to 1023, so it must
        // change together with kSlots.
        quint32 h = (c * 2654435761u) >> 22;
        while (m_keys[h] != 0 && m_keys[h] != c)
            h = (h + 1) & (kSlots - 1);
        if (m_keys[h] == 0) {
            m_keys[h] = c;
            m_values[h] = -1;
        }
        return m_values[h];
    }

    std::array<QRgb, kSlots> m_keys{};
    std::array<int, kSlots> m_values{};
    std::vector<QRgb> m_colors;
};

// Median cut over the whole picture to at most 236 colours; the found colours go to the middle
// entries of `palette` and the pixels into `indexed`.
void QuantizeColors(const QImage &rgb, bool dither, QVector<QRgb> &palette, QImage &indexed)
{
    const int width = rgb.width(), height = rgb.height();
    TPixPtr source(pixCreate(width, height, 32));
    if (!source)
        throw EBraskError(QStringLiteral("Not enough memory to reduce a background picture of %1 x %2 pixels")
                              .arg(width).arg(height));
    l_uint32 *data = pixGetData(source.get());
    const l_int32 wpl = pixGetWpl(source.get());
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        // A Leptonica row is wpl 32-bit words long. The shift below drops alpha and moves the
        // colours up: 0xff112233 becomes 0x11223300.
        l_uint32 *line = data + qsizetype(y) * wpl;
        // Leptonica keeps red, green and blue from the word's top byte down.
        for (int x = 0; x < width; ++x)
            line[x] = l_uint32(row[x]) << 8;
    }
    TPixPtr reduced(pixMedianCutQuantGeneral(source.get(), dither ? 1 : 0, 8, kMiddleCount, 0, 0, 0));
    source.reset();
    PIXCMAP *map = reduced ? pixGetColormap(reduced.get()) : nullptr;
    // More than 236 colours would spill into the fixed entries from 246 on, and the byte reads
    // below hold only for a depth of 8.
    if (!map || pixGetDepth(reduced.get()) != 8 || pixcmapGetCount(map) > kMiddleCount)
        throw EBraskError(QStringLiteral("The background picture of %1 x %2 pixels could not be reduced to %3 colours")
                              .arg(width).arg(height).arg(kMiddleCount));
    for (int i = 0; i < pixcmapGetCount(map); ++i) {
        l_int32 r = 0, g = 0, b = 0;
        pixcmapGetColor(map, i, &r, &g, &b);
        palette[kFirstMiddle + i] = qRgb(r, g, b);
    }
    const l_uint32 *out = pixGetData(reduced.get());
    const l_int32 outWpl = pixGetWpl(reduced.get());
    for (int y = 0; y < height; ++y) {
        // Leptonica packs four pixels into each 32-bit word, so GET_DATA_BYTE is used to pick the
        // right byte whatever the machine's byte order.
        const l_uint32 *line = out + qsizetype(y) * outWpl;
        uchar *target = indexed.scanLine(y);
        for (int x = 0; x < width; ++x)
            target[x] = uchar(kFirstMiddle + GET_DATA_BYTE(line, x));
    }
}

} // namespace

TReducedBackground ReduceBackground(const QImage &picture, const QString &baseName, int tileSize, bool dither)
{
    if (picture.isNull())
        throw EBraskError(QStringLiteral("The background picture is empty or could not be read"));
    if (tileSize < 1)
        throw EBraskError(QStringLiteral("The tile size must be at least 1 pixel, not %1").arg(tileSize));
    if (baseName.isEmpty())
        throw EBraskError(QStringLiteral("The background tiles need the map set's name"));
    // An "Element" line ends its key at the first ":".
    for (const QChar c : baseName)
        if (c == u':' || c == u'\r' || c == u'\n')
            throw EBraskError(QStringLiteral("The background tiles cannot be named after \"%1\": a bitmap's name holds no \":\" or line break")
                                  .arg(baseName));
    const int width = picture.width(), height = picture.height();
    if (width > kMaxMapExtent || height > kMaxMapExtent)
        throw EBraskError(QStringLiteral("The background picture of %1 x %2 pixels is larger than the largest map")
                              .arg(width).arg(height));
    // A tile size beyond the picture counts as the picture's own size, so a huge value is not
    // refused for a small picture. Tiles at the right and bottom edges are no larger than this
    // one, so one check covers them all.
    const int tileWidth = std::min(tileSize, width), tileHeight = std::min(tileSize, height);
    if (qint64(tileWidth) * tileHeight > TBitmap8Reader::kMaxPixels)
        throw EBraskError(QStringLiteral("A background tile of %1 x %2 pixels is larger than a map set bitmap can be")
                              .arg(tileWidth).arg(tileHeight));

    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QImage indexed(width, height, QImage::Format_Indexed8);
    if (rgb.isNull() || indexed.isNull())
        throw EBraskError(QStringLiteral("Not enough memory to reduce a background picture of %1 x %2 pixels")
                              .arg(width).arg(height));
    TReducedBackground out;
    out.Palette = BasePalette();
    auto few = std::make_unique<TFewColors>();
    // A Collect that fails has not touched out.Palette, so the median cut starts from the plain
    // base palette.
    if (few->Collect(rgb)) {
        for (size_t i = 0; i < few->Colors().size(); ++i)
            out.Palette[kFirstMiddle + int(i)] = few->Colors()[i];
        few->Index(rgb, indexed);
    } else {
        QuantizeColors(rgb, dither, out.Palette, indexed);
    }
    // Set before the cutting, because each copy below takes the colour table along.
    indexed.setColorTable(out.Palette);

    // The steps cannot overflow: a second step happens only when tileSize is below the picture's
    // side, itself at most 1 << 24.
    for (int row = 0, y = 0; y < height; ++row, y += tileSize) {
        for (int column = 0, x = 0; x < width; ++column, x += tileSize) {
            TBackgroundTile tile;
            tile.FileName = QStringLiteral("%1_%2_%3.bmp").arg(baseName).arg(column).arg(row);
            tile.Origin = QPoint(x, y);
            // Edge tiles are cut short instead of padded: a width of 100 with tiles of 64 gives
            // widths 64 and 36.
            tile.Image = indexed.copy(x, y, std::min(tileSize, width - x), std::min(tileSize, height - y));
            out.Tiles.push_back(std::move(tile));
        }
    }
    return out;
}

void AddBackgroundLines(TMapSet &set, const TReducedBackground &background)
{
    // Every bitmap before the first element, since an element names a bitmap read before it.
    const int count = int(background.Tiles.size());
    for (int i = 0; i < count; ++i)
        set.InsertBitmapLine(i, background.Tiles[size_t(i)].FileName);
    for (int i = 0; i < count; ++i) {
        const TBackgroundTile &tile = background.Tiles[size_t(i)];
        // Elements follow the block of bitmaps: with three tiles the bitmaps go in at 0 to 2 and
        // the elements at 3 to 5, both in tile order.
        set.InsertElementLine(count + i, tile.FileName, tile.Origin.x(), tile.Origin.y());
    }
}

std::vector<std::pair<QString, QByteArray>> BackgroundTileFiles(const TReducedBackground &background)
{
    std::vector<std::pair<QString, QByteArray>> files;
    files.reserve(background.Tiles.size());
    for (const TBackgroundTile &tile : background.Tiles)
        files.emplace_back(tile.FileName, WriteBitmap8(tile.Image));
    return files;
}
