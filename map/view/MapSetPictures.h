#pragma once

#include "map/MapSetCheck.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class TCompressedBitmapSpriteFactory;
class TMapSet;

// A "Bitmap" line's factory under the file name as written.
struct TMapSetBitmap
{
    QString FileName;
    std::unique_ptr<TCompressedBitmapSpriteFactory> SpriteFactory;

    TMapSetBitmap();
    ~TMapSetBitmap();
};

// Where an "Element" line places a copy of one of the bitmaps read before it.
struct TMapSetElement
{
    TMapSetBitmap *Bitmap = nullptr;
    qint32 X = 0;
    qint32 Y = 0;
};

// The picture lines of a map set, read as the zone surface's load reads them: each "Bitmap"
// line decodes its file into a compressed factory, each "Element" line names a bitmap read
// before it and a place within the largest map. It draws nothing and needs no display, so a
// check refuses exactly what the load refuses.
class TMapSetPictureReader
{
public:
    // The largest map: element positions and sizes stay within this many pixels of the
    // origin, where their float positions are exact.
    static constexpr qint32 kMaxMapExtent = kMaxMapSetExtent;

    enum class TLine { Other, Bitmap, Element };

    // Bitmaps are appended to `bitmaps`, which the caller keeps.
    TMapSetPictureReader(QString fileName, std::vector<std::unique_ptr<TMapSetBitmap>> &bitmaps);

    // Handles line `index` (0-based) of the map set, lines taken in order. For an "Element"
    // line `element` tells where it goes. Raises ELoadError naming the file, the line and the
    // keyword when the line is refused (a bitmap that cannot be read or is not 8-bit, an
    // element beyond the map or before its bitmap, a byte-order mark at the start of the file).
    TLine HandleLine(const TMapSet &set, int index, TMapSetElement &element);

private:
    QString m_fileName;
    std::vector<std::unique_ptr<TMapSetBitmap>> &m_bitmaps;
};

// Reads the picture lines of a whole map set file as the load does, without keeping them.
// Raises EFileError when the file cannot be read and ELoadError at the first line the load
// would refuse.
void CheckMapSetPictures(const QString &fileName);
// The same for a map set read already, named `fileName` in the errors.
void CheckMapSetPictures(const TMapSet &set, const QString &fileName);
