#include "map/view/MapSetPictures.h"

#include "map/view/CompressedBitmapSprite.h"
#include "map/MapSetFile.h"
#include "model/text/Errors.h"
#include "model/text/StringUtils.h"

TMapSetBitmap::TMapSetBitmap() = default;
TMapSetBitmap::~TMapSetBitmap() = default;

TMapSetPictureReader::TMapSetPictureReader(QString fileName, std::vector<std::unique_ptr<TMapSetBitmap>> &bitmaps)
    : m_fileName(std::move(fileName)), m_bitmaps(bitmaps)
{
}

TMapSetPictureReader::TLine TMapSetPictureReader::HandleLine(QStringView keyword, const QString &value, int lineNumber,
                                                             TMapSetElement &element)
{
    try {
        // Map sets are read as Windows-1252: a UTF-8 mark makes the first keyword one that
        // nothing knows, and that line would be lost without a word.
        if (lineNumber == 1 && keyword.startsWith(QStringView(u"\u00EF\u00BB\u00BF")))
            throw EBraskError(QStringLiteral("the file starts with a UTF-8 byte-order mark; map set files are "
                                             "Windows-1252 text"));
        if (keyword == QLatin1String("Bitmap")) {
            auto bitmap = std::make_unique<TMapSetBitmap>();
            bitmap->FileName = value;
            bitmap->SpriteFactory = std::make_unique<TCompressedBitmapSpriteFactory>();
            // One decoding gives the runs and the colours.
            bitmap->SpriteFactory->LoadBitmapFile(value);
            m_bitmaps.push_back(std::move(bitmap));
            return TLine::Bitmap;
        }
        if (keyword != QLatin1String("Element"))
            return TLine::Other;
        QStringView rest(value);
        const QStringView key = NextToken(rest, QLatin1Char(':'));
        const int x = NextTokenInt(rest, QLatin1Char(','));
        const int y = NextTokenInt(rest, QLatin1Char(','));
        TMapSetBitmap *found = nullptr;
        for (const std::unique_ptr<TMapSetBitmap> &b : m_bitmaps)
            if (key.compare(b->FileName, Qt::CaseInsensitive) == 0) {
                found = b.get();
                break;
            }
        if (!found)
            throw EBraskError(QStringLiteral("No \"Bitmap\" line before this element names %1").arg(key));
        if (qint64(x) + found->SpriteFactory->Width() > kMaxMapExtent
            || qint64(y) + found->SpriteFactory->Height() > kMaxMapExtent || x < -kMaxMapExtent || y < -kMaxMapExtent)
            throw EBraskError(QStringLiteral("Element %1 at %2,%3 lies beyond the largest map of %4 pixels a side")
                                  .arg(key).arg(x).arg(y).arg(kMaxMapExtent));
        element = {found, x, y};
        return TLine::Element;
    } catch (const ELoadError &) {
        throw;
    } catch (const EBraskError &e) {
        throw ELoadError(m_fileName, lineNumber, keyword.toString(), e.Message());
    }
}

void CheckMapSetPictures(const QString &fileName)
{
    std::vector<std::unique_ptr<TMapSetBitmap>> bitmaps;
    TMapSetPictureReader reader(fileName, bitmaps);
    ReadMapSetLines(fileName, [&reader](QStringView keyword, const QString &value, int lineNumber) {
        TMapSetElement element;
        reader.HandleLine(keyword, value, lineNumber, element);
    });
}
