#pragma once

#include <QPoint>
#include <algorithm>
#include <cstdlib>

// Walks the pixels of the line from (x1, y1) to (x2, y2), the end point excluded, in the
// order a line is drawn, calling visit(x, y) for each.
template <class Visit>
void LineDDA(int x1, int y1, int x2, int y2, Visit &&visit)
{
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int x = x1;
    int y = y1;
    if (dx >= dy) {
        int error = dx / 2;
        for (int i = 0; i < dx; ++i) {
            visit(x, y);
            x += sx;
            error -= dy;
            if (error < 0) {
                y += sy;
                error += dx;
            }
        }
    } else {
        int error = dy / 2;
        for (int i = 0; i < dy; ++i) {
            visit(x, y);
            y += sy;
            error -= dx;
            if (error < 0) {
                x += sx;
                error += dy;
            }
        }
    }
}

// The same walk, but only over the pixels whose coordinate along the line's longer axis lies
// in [low, high] of that axis (left..right for lines wider than tall, top..bottom otherwise):
// visit(x, y, step) gets each such pixel with its 0-based place in the whole walk. The work
// is bounded by the window, however long the line; end points may be anywhere in 32 bits.
template <class Visit>
void LineDDAWithin(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, Visit &&visit)
{
    const qint64 dx = std::abs(qint64(x2) - x1);
    const qint64 dy = std::abs(qint64(y2) - y1);
    const bool wide = dx >= dy;
    const qint64 major = wide ? dx : dy, minor = wide ? dy : dx;
    const qint64 majorStart = wide ? x1 : y1, minorStart = wide ? y1 : x1;
    const int majorStep = (wide ? x1 < x2 : y1 < y2) ? 1 : -1;
    const int minorStep = (wide ? y1 < y2 : x1 < x2) ? 1 : -1;
    const qint64 low = wide ? left : top, high = wide ? right : bottom;
    if (major == 0)
        return;
    // Steps i whose major coordinate majorStart + majorStep * i lies in [low, high].
    qint64 first = majorStep > 0 ? low - majorStart : majorStart - high;
    qint64 last = majorStep > 0 ? high - majorStart : majorStart - low;
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, major - 1);
    if (first > last)
        return;
    // The walk's state before step `first`: the error starts at major / 2, loses minor per
    // step and gains major at each of the k minor steps taken so far, staying in [0, major).
    const __int128 owed = __int128(first) * minor - major / 2;
    const qint64 k = owed > 0 ? qint64((owed + major - 1) / major) : 0;
    qint64 error = qint64(major / 2 - __int128(first) * minor + __int128(k) * major);
    qint64 m = majorStart + majorStep * first;
    qint64 n = minorStart + qint64(minorStep) * k;
    for (qint64 i = first; i <= last; ++i) {
        if (wide)
            visit(int(m), int(n), i);
        else
            visit(int(n), int(m), i);
        m += majorStep;
        error -= minor;
        if (error < 0) {
            n += minorStep;
            error += major;
        }
    }
}
