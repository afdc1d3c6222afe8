#pragma once

#include <QImage>

// Turns an 8-bit indexed frame into the window's RGB32 picture in one pass over its pixels,
// written into `target`, which is kept between frames and reallocated only when its size
// changes. At 100 the picture is the frame's colours pixel for pixel; at 50 each output pixel
// is the average of a 2 x 2 block of the frame's colours (rounded to nearest), an odd last
// row or column dropped; at 200 each frame pixel becomes a 2 x 2 block. Returns false, leaving
// `target` untouched, for other scales, a frame that is not indexed or one too small to halve.
bool ConvertIndexedFrame(const QImage &frame, int percent, QImage &target);

// The scales ConvertIndexedFrame draws.
inline bool IndexedFrameScaleDrawn(int percent)
{
    return percent == 100 || percent == 50 || percent == 200;
}
