#pragma once

#include <QtGlobal>
#include <cstring>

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
