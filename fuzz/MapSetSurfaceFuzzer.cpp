// Feeds arbitrary bytes as a map set file to the zone surface, as the editor loads one: its
// "Bitmap" lines may name a small fixed set of bitmaps that the fuzzer writes once (8-bit
// uncompressed, top-down, RLE8 with move escapes, 24-bit, truncated), and its elements,
// zones and links build the map with scenario zones of an engine. A loaded map gets its
// marker spots and preview, is drawn at a few scroll positions and hit-tested; a failed load
// must leave no map and no name.
#include "map/view/BraskZoneSprite.h"
#include "map/view/ZoneIcons.h"
#include "model/BraskEngine.h"
#include "model/text/Errors.h"
#include "sprite/Bitmap8.h"
#include "sprite/ColorPalette.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdint>
#include <cstdlib>

namespace {

QImage Picture(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_Indexed8);
    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(i, (i * seed) & 255, 255 - i);
    image.setColorTable(colours);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, uint((x / 3 + y * seed) % 7 + 10));
    return image;
}

void Write(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// a.bmp 16 x 12; b.bmp the same turned top-down; c.bmp RLE8 20 x 10 with a move escape
// over three rows; d.bmp 24-bit; e.bmp cut short.
void WriteBitmaps(const QDir &dir)
{
    const QByteArray a = WriteBitmap8(Picture(16, 12, 3));
    Write(dir.filePath(QStringLiteral("a.bmp")), a);
    QByteArray b = WriteBitmap8(Picture(8, 8, 5));
    qToLittleEndian<qint32>(-8, b.data() + 22);
    Write(dir.filePath(QStringLiteral("b.bmp")), b);
    QByteArray c = WriteBitmap8(Picture(20, 10, 7));
    const int offset = qFromLittleEndian<quint32>(c.constData() + 10);
    c.truncate(offset);
    qToLittleEndian<quint32>(1, c.data() + 30);
    for (int row = 0; row < 3; ++row)
        c += QByteArray::fromHex("1411" "0000");
    c += QByteArray::fromHex("0002" "0503" "0812" "0000" "03031a1b1c00" "0001");
    Write(dir.filePath(QStringLiteral("c.bmp")), c);
    QImage(6, 4, QImage::Format_RGB888).save(dir.filePath(QStringLiteral("d.bmp")), "BMP");
    Write(dir.filePath(QStringLiteral("e.bmp")), a.left(a.size() - 40));
}

struct World
{
    World()
    {
        static int argc = 1;
        static char name[] = "fuzz_mapset_surface";
        static char *argv[] = {name, nullptr};
        static QGuiApplication *app = new QGuiApplication(argc, argv);
        (void)app;
        QDir::setCurrent(dir.path());
        WriteBitmaps(QDir(dir.path()));
        InstallZoneIcons(MakeZoneIcons(palette.ColorTable()));
        TBraskZoneSprite::RevealAll = true;
    }
    QTemporaryDir dir;
    TColorPalette palette;
};

} // namespace

// The font library keeps a few caches for the life of the process (text is drawn here); the
// leak checker is told to ignore them.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static World world;
    static int count = 0;
    // A new name each time: the surface does not reload the name it holds.
    const QString file = QStringLiteral("fuzz%1.mapset").arg(++count % 2);
    Write(file, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    TBraskEngine engine;
    TZoneSpriteSurface surface;
    surface.SetColorPalette(&world.palette);
    surface.OnCreateZone = engine.ZoneFactory();
    surface.OnCreateZoneSprite = [](TZoneSpriteSurface *, TZone *zone) -> std::unique_ptr<TZoneSprite> {
        return std::make_unique<TBraskZoneSprite>(zone->AsBraskZone());
    };
    surface.OnLoadWarning = [](const QString &) {};
    engine.SetZoneSpriteSurface(&surface);
    engine.Loaded();
    surface.SetBounds(0, 0, 64, 48);
    bool loaded = true;
    try {
        surface.SetMapSetFile(file);
    } catch (const EBraskError &) {
        loaded = false;
    }
    if (!loaded) {
        if (!surface.MapSetFile().isEmpty() || surface.ZoneCount() != 0 || surface.BitmapFactoryCount() != 0)
            std::abort(); // a failed load leaves no map behind
    } else {
        for (int i = 0; i < surface.ZoneCount(); ++i)
            if (surface.Zones(i)->GridPointCount() > surface.MaxGridPoints)
                std::abort();
        if (surface.ZoneCount() > 0) {
            TBraskZone *zone = engine.Zones(0);
            zone->SetValue(2);
            zone->SetFactories(3);
            zone->SetForceCount(7, 2, 9);
            if (surface.ZoneCount() > 1)
                zone->SetBorderDefense(engine.Zones(surface.ZoneCount() - 1), 4);
        }
        const int offsets[][2] = {{0, 0}, {7, 5}, {-20, -9}, {surface.VirtualWidth() - 30, surface.VirtualHeight() - 20}};
        for (const auto &o : offsets) {
            surface.SetOffsetX(o[0]);
            surface.SetOffsetY(o[1]);
            surface.Render();
            surface.ZoneAt(o[0] + 5, o[1] + 5);
        }
        if (surface.Preview().size() != QSize(surface.PreviewWidth, surface.PreviewHeight))
            std::abort();
    }
    engine.SetZoneSpriteSurface(nullptr);
    return 0;
}
