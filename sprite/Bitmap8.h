#pragma once

#include "model/Errors.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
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

// Reads a Windows BMP file that must hold an 8-bit (256-colour) picture, uncompressed or
// RLE8. The header is checked before any pixel is decoded, so a 1-, 4-, 16-, 24- or 32-bit
// bitmap is refused rather than silently converted. Raises EBitmapFile naming `name` for a
// file that is not a BMP, is truncated, or is not 8-bit ("Only 256 color bitmaps are
// supported"). Returns an indexed image with its colour table.
QImage ReadBitmap8(const QByteArray &data, const QString &name);
QImage ReadBitmap8File(const QString &fileName);

// Writes an indexed image as an 8-bit uncompressed BMP.
QByteArray WriteBitmap8(const QImage &image);
