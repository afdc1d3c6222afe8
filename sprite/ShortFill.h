#pragma once

#include <QtGlobal>
#include <cstring>

// Short runs of bytes, written without a library call.

// Writes `n` (> 0) bytes of `value`. Most runs the map draws are a few pixels long (background
// runs, glyph strokes, label backgrounds), where a call to memset costs more than the bytes;
// short ones take two overlapping stores.
inline void FillShortRun(uchar *p, uchar value, qint64 n)
{
    if (n >= 16) {
        std::memset(p, value, size_t(n));
    } else if (n >= 8) {
        const quint64 word = 0x0101010101010101ULL * value;
        std::memcpy(p, &word, 8);
        std::memcpy(p + n - 8, &word, 8);
    } else if (n >= 4) {
        const quint32 word = 0x01010101u * value;
        std::memcpy(p, &word, 4);
        std::memcpy(p + n - 4, &word, 4);
    } else {
        p[0] = value;
        p[n / 2] = value;
        p[n - 1] = value;
    }
}

// Copies `n` (> 0) bytes between buffers that do not overlap, short rows (icons are 20 pixels
// wide) by two overlapping blocks rather than a call to memcpy.
inline void CopyShortRun(uchar *dst, const uchar *src, qint64 n)
{
    if (n >= 32 || n < 4) {
        std::memcpy(dst, src, size_t(n));
    } else if (n >= 16) {
        uchar a[16], b[16];
        std::memcpy(a, src, 16);
        std::memcpy(b, src + n - 16, 16);
        std::memcpy(dst, a, 16);
        std::memcpy(dst + n - 16, b, 16);
    } else if (n >= 8) {
        quint64 a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + n - 8, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + n - 8, &b, 8);
    } else {
        quint32 a, b;
        std::memcpy(&a, src, 4);
        std::memcpy(&b, src + n - 4, 4);
        std::memcpy(dst, &a, 4);
        std::memcpy(dst + n - 4, &b, 4);
    }
}
