#pragma once

#include "model/text/Errors.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

// An 8-bit bitmap held the way device-independent bitmaps are: rows bottom-up in memory,
// each padded to a multiple of 4 bytes, with a 256-entry colour table. Canvases made with
// TDIBCanvas(TBitmap8*) draw from and into its memory.
class TBitmap8
{
public:
    TBitmap8() = default;
    TBitmap8(int width, int height, const QList<QRgb> &colorTable = {});
    // Copies an 8-bit (indexed) image; raises "Only 256 color bitmaps are supported" for any
    // other format.
    static TBitmap8 FromImage(const QImage &image);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_stride; }
    bool IsNull() const { return m_width == 0 || m_height == 0; }
    const QList<QRgb> &ColorTable() const { return m_colorTable; }
    void SetColorTable(const QList<QRgb> &table) { m_colorTable = table; }

    // Lowest address of the pixel memory: the start of the bottom row.
    uchar *Bits() { return m_pixels.data(); }
    const uchar *Bits() const { return m_pixels.data(); }
    // Row r counted from the top.
    uchar *ScanLine(int r) { return m_pixels.data() + qsizetype(m_height - 1 - r) * m_stride; }
    const uchar *ScanLine(int r) const
    {
        return m_pixels.data() + qsizetype(m_height - 1 - r) * m_stride;
    }

    // A top-down indexed image with the same pixels and colour table.
    QImage ToImage() const;

private:
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::vector<uchar> m_pixels;
    QList<QRgb> m_colorTable;
};

// A bitmap file that cannot be used; the message names the file.
class EBitmapFile : public EBraskError
{
public:
    using EBraskError::EBraskError;
};

class QIODevice;

// Reads a Windows BMP file that holds an 8-bit (256-colour) picture, uncompressed or RLE8,
// row by row: the whole picture is never held in memory, so the size of a background is
// limited by what is made of its rows, not by a second copy of its pixels. The header and
// colour table are read and checked on construction, before any pixel is decoded; every
// failure raises EBitmapFile naming the file and its cause.
class TBitmap8Reader
{
public:
    // Pictures larger than this are not background pieces of any map.
    static constexpr qint64 kMaxPixels = qint64(1) << 28;

    // The device must stay open and unchanged while the reader is used.
    TBitmap8Reader(QIODevice &device, const QString &name);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 256 entries; those the file does not state are black.
    const QList<QRgb> &ColorTable() const { return m_colorTable; }

    // Calls row(r, pixels) for r = 0 (the top row) to Height() - 1, with Width() palette
    // indexes valid during the call. Pixels that an RLE8 file skips with its "move" escapes
    // or leaves out are 0.
    void ReadRows(const std::function<void(int row, const uchar *pixels)> &row);

private:
    EBitmapFile Fail(const QString &reason) const;
    QByteArray ReadAt(qint64 offset, qint64 length);
    void ReadUncompressedRows(const std::function<void(int, const uchar *)> &row);
    void ReadRle8Rows(const std::function<void(int, const uchar *)> &row);

    QIODevice &m_device;
    QString m_name;
    qint64 m_size = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_topDown = false;
    bool m_rle8 = false;
    qint64 m_dataOffset = 0;
    QList<QRgb> m_colorTable;
};

// Reads a Windows BMP file that must hold an 8-bit (256-colour) picture, uncompressed or
// RLE8, into one image (TBitmap8Reader does the decoding). The header is checked before any pixel is decoded, so a 1-, 4-, 16-, 24- or 32-bit
// bitmap is refused rather than silently converted. Raises EBitmapFile naming `name` for a
// file that is not a BMP, is truncated, or is not 8-bit ("Only 256 color bitmaps are
// supported"). Returns an indexed image with its colour table.
QImage ReadBitmap8(const QByteArray &data, const QString &name);
QImage ReadBitmap8File(const QString &fileName);

// Writes an indexed image as an 8-bit uncompressed BMP.
QByteArray WriteBitmap8(const QImage &image);
