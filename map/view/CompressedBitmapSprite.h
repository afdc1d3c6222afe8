#pragma once

#include "model/text/Errors.h"
#include "sprite/Sprite.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// A 256-colour bitmap as runs of one palette index, in reading order: the top row first,
// each row left to right, a run going on into the next row while the colour stays the
// same, and no run longer than 65535 pixels. One run entry is 4 bytes, little-endian:
// length (16 bits), palette index (8 bits), 0.
class TCompressedBitmap
{
public:
    // An empty bitmap, 0 x 0 with no runs.
    TCompressedBitmap() = default;
    // Compresses an 8-bit image; none gives an empty bitmap. Raises "Only 256 color bitmaps
    // are supported", "Bitmap must have size > 0" or "Could not allocate N bytes for bitmap
    // data".
    explicit TCompressedBitmap(const QImage *bitmap);

    qint32 Height = 0;
    qint32 Width = 0;
    qint32 Size = 0;
    qint32 RunCount = 0;
    // RunCount entries, each one little-endian 32-bit word: length | index << 16.
    const quint32 *Data() const { return m_data.data(); }
    // Bytes of memory the run block takes: Size once the bitmap is built.
    qint64 RunBlockBytes() const { return qint64(m_data.capacity() * sizeof(quint32)); }

    static quint16 RunLength(quint32 run) { return quint16(run & 0xFFFF); }
    static quint8 RunIndex(quint32 run) { return quint8(run >> 16 & 0xFF); }

    // The "BitmapData" stream form: Width, Height, Size, RunCount as signed 32-bit
    // little-endian values, then Size bytes of run entries.
    QByteArray WriteBitmapData() const;
    // Replaces this bitmap's contents; raises EBraskError for data that does not describe a
    // whole bitmap, leaving the bitmap empty.
    void ReadBitmapData(const QByteArray &data);

    // Where a row begins in the runs: the run holding its first pixel and how many pixels of
    // that run lie before it. Rows out of the bitmap give the start of the runs.
    struct RunPosition
    {
        qint32 Run = 0;
        qint32 Offset = 0;
    };
    RunPosition RowStart(qint32 row) const;

    // The pixels again, as an indexed image without a colour table.
    QImage Decompress() const;
    // Calls visit(r, pixels) for each row r of `rows` (ascending; rows off the bitmap are
    // skipped) with that row's Width palette indexes, in one pass over the runs.
    void DecodeRows(const std::vector<qint32> &rows,
                    const std::function<void(qint32 row, const uchar *pixels)> &visit) const;

private:
    friend class TCompressedBitmapBuilder;
    void Compress(const QImage &bitmap);
    void Reset();
    // Builds the row starts from the runs. Not part of the stored form.
    void IndexRows();

    std::vector<quint32> m_data;
    // The start of every m_rowStep-th row. The step grows only for bitmaps of far more rows
    // than runs, which keeps the index no larger than the runs it points into.
    std::vector<RunPosition> m_rowStarts;
    qint32 m_rowStep = 1;
};

// Compresses a bitmap given row by row, the top row first, so that the pixels never need to
// be held whole. Raises "Bitmap must have size > 0" for an empty size and "Could not
// allocate N bytes for bitmap data" when the run block cannot grow.
class TCompressedBitmapBuilder
{
public:
    TCompressedBitmapBuilder(qint32 width, qint32 height);
    // `row` holds the width's palette indexes; rows beyond the height are ignored.
    void AddRow(const uchar *row);
    // The compressed bitmap; rows not given count as index 0.
    TCompressedBitmap Finish();

private:
    EBraskError OutOfMemory();

    qint32 m_width;
    qint32 m_height;
    qint32 m_rows = 0;
    int m_current = -1;
    quint32 m_length = 0;
    std::vector<quint32> m_runs;
};

// A placement of a compressed bitmap on the map: draws its runs straight into the 8-bit
// frame buffer, clipped to the view. Opaque: every pixel is written, index 0 included.
class TCompressedBitmapSprite : public TSprite
{
public:
    explicit TCompressedBitmapSprite(std::shared_ptr<const TCompressedBitmap> bitmap);

    const TCompressedBitmap *Bitmap() const { return m_bitmap.get(); }

    void GetBounds(TRect &rect) const override;
    void Render(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas) override;
    // The bitmap never changes once made; the position reports its own changes.
    bool ReportsChanges() const override { return true; }
    // Its whole bitmap, clipped to the canvas, on the canvases RenderRuns draws on.
    QRect OpaqueScreenRect(const TDIBCanvas &dibCanvas) const override;

    // Draws the runs with the bitmap's top-left at (sx - ox, sy - oy) of an 8-bit top-down
    // canvas, from the first row in view to the last.
    static void RenderRuns(const TCompressedBitmap &bitmap, int sx, int sy, int ox, int oy,
                           TDIBCanvas &canvas);

private:
    std::shared_ptr<const TCompressedBitmap> m_bitmap;
};

// Holds one compressed background bitmap and makes sprites that show it.
class TCompressedBitmapSpriteFactory : public TSpriteFactory
{
public:
    TCompressedBitmapSpriteFactory();
    ~TCompressedBitmapSpriteFactory() override;

    // Compresses the bitmap, replacing the current one. After a failure the factory holds an
    // empty bitmap and the error goes to the caller.
    void SetBitmap(const QImage *bitmap);
    // Reads an 8-bit BMP file and compresses it in one pass, row by row, keeping its colour
    // table; errors name the file and their cause.
    void LoadBitmapFile(const QString &fileName);
    void LoadBitmapBytes(const QByteArray &bytes, const QString &name);
    // The colour table of the bitmap last given (256 entries from a file); empty without one.
    const QList<QRgb> &ColorTable() const { return m_colorTable; }

    qint32 Height() const { return m_bitmap->Height; }
    qint32 Width() const { return m_bitmap->Width; }
    qint32 Size() const { return m_bitmap->Size; }
    // Pixels per byte of run data; 0 without data.
    float Compression() const;
    const TCompressedBitmap &CompressedBitmap() const { return *m_bitmap; }

    QByteArray WriteBitmapData() const { return m_bitmap->WriteBitmapData(); }
    void ReadBitmapData(const QByteArray &data);

    TBitDepths SupportedBitDepths() const override { return {TBitDepth::bd8}; }
    std::unique_ptr<TSprite> CreateSprite() override;

private:
    void LoadBitmapDevice(QIODevice &device, const QString &name);

    std::shared_ptr<TCompressedBitmap> m_bitmap;
    QList<QRgb> m_colorTable;
};
