/*
 * Decodes the picture lines of a map set and places their elements, for loading and for checking
 * alike. Lines go through HandleLine in file order: a bitmap line adds to the caller's list, and
 * an element line finds its bitmap in that list. The check runs a whole set through the same
 * reader with a list of its own, so it stops at the first line that raises an error.
 */
#include "map/view/MapSetPictures.h"

#include "map/view/CompressedBitmapSprite.h"
#include "map/MapSet.h"
#include "model/text/AnsiText.h"
#include "model/text/Errors.h"
#include "model/text/StringUtils.h"

// Defined here because destroying the unique_ptr needs the complete factory type, which the header
// only declares.
TMapSetBitmap::TMapSetBitmap() = default;
TMapSetBitmap::~TMapSetBitmap() = default;

TMapSetPictureReader::TMapSetPictureReader(QString fileName, std::vector<std::unique_ptr<TMapSetBitmap>> &bitmaps)
    : m_fileName(std::move(fileName)), m_bitmaps(bitmaps)
{
}

TMapSetPictureReader::TLine TMapSetPictureReader::HandleLine(const TMapSet &set, int index, TMapSetElement &element)
{
    const TMapSetLine &line = set.Line(index);
    const int lineNumber = index + 1;
    const QString text = set.LineText(index);
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    const QStringView keyword = eq < 0 ? QStringView(text) : QStringView(text).left(eq);
    try {
        // Map sets are read as Windows-1252: a UTF-8 mark makes the first keyword one that
        // nothing knows, and that line would be lost without a word.
        if (lineNumber == 1 && keyword.startsWith(QStringView(u"\u00EF\u00BB\u00BF")))
            throw EBraskError(QStringLiteral("the file starts with a UTF-8 byte-order mark; map set files are "
                                             "Windows-1252 text"));
        if (line.Kind == TMapSetLineKind::Bitmap) {
            auto bitmap = std::make_unique<TMapSetBitmap>();
            bitmap->FileName = line.Text();
            bitmap->SpriteFactory = std::make_unique<TCompressedBitmapSpriteFactory>();
            // One decoding gives the runs and the colours.
            bitmap->SpriteFactory->LoadBitmapFile(line.Text());
            // Added after the file has been decoded, so a bitmap that fails leaves no entry
            // behind.
            m_bitmaps.push_back(std::move(bitmap));
            return TLine::Bitmap;
        }
        if (line.Kind != TMapSetLineKind::Element)
            return TLine::Other;
        const QString &key = line.Text();
        const qint32 x = line.X;
        const qint32 y = line.Y;
        TMapSetBitmap *found = nullptr;
        // The first match wins: of two bitmap lines whose names differ only in case, elements use
        // the earlier.
        for (const std::unique_ptr<TMapSetBitmap> &b : m_bitmaps)
            if (key.compare(b->FileName, Qt::CaseInsensitive) == 0) {
                found = b.get();
                break;
            }
        if (!found)
            throw EBraskError(QStringLiteral("No \"Bitmap\" line before this element names %1").arg(key));
        // The sums are made in 64 bits, since an x near the 32-bit limit plus a width would
        // overflow.
        if (qint64(x) + found->SpriteFactory->Width() > kMaxMapExtent
            || qint64(y) + found->SpriteFactory->Height() > kMaxMapExtent || x < -kMaxMapExtent || y < -kMaxMapExtent)
            throw EBraskError(QStringLiteral("Element %1 at %2,%3 lies beyond the largest map of %4 pixels a side")
                                  .arg(key).arg(x).arg(y).arg(kMaxMapExtent));
        // The pointer survives growth of the list, which moves the unique_ptrs but not the bitmaps
        // they own.
        element = {found, x, y};
        return TLine::Element;
    } catch (const ELoadError &) {
        // Already names its file and line, so it goes on unwrapped.
        throw;
    } catch (const EBraskError &e) {
        throw ELoadError(m_fileName, lineNumber, keyword.toString(), e.Message());
    }
}

void CheckMapSetPictures(const QString &fileName)
{
    CheckMapSetPictures(TMapSet::Parse(ReadFileBytes(fileName)), fileName);
}

void CheckMapSetPictures(const TMapSet &set, const QString &fileName)
{
    std::vector<std::unique_ptr<TMapSetBitmap>> bitmaps;
    TMapSetPictureReader reader(fileName, bitmaps);
    for (int i = 0; i < set.LineCount(); ++i) {
        TMapSetElement element;
        reader.HandleLine(set, i, element);
    }
}
