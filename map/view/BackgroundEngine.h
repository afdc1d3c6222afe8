#pragma once

#include "sprite/SpriteEngine.h"

#include <QtGlobal>
#include <vector>

// The engine of a map's background elements. The background is drawn first and changes far
// less often than what lies over it, yet drawing it (hundreds of thousands of runs on a large
// map, four times as many at 50% zoom) is most of a frame. So the engine keeps the picture
// it left in the frame buffer and copies it back while nothing it depends on has changed:
// the elements (the engine's revision), the view (offsets, size, depth), the clearing done
// before it (blank colour, wrapping) and its place as the first engine drawn.
class TBackgroundEngine : public TSpriteEngine
{
public:
    void RenderSprites(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas) override;

    // Frames whose background was copied from the kept picture rather than drawn.
    qint64 ReusedFrames() const { return m_reusedFrames; }
    // Drops the kept picture; the next frame draws the background again.
    void ForgetPicture();

private:
    struct Key
    {
        quint64 Revision = 0;
        qint32 OffsetX = 0, OffsetY = 0, Width = 0, Height = 0;
        int Depth = 0;
        bool AutoBlank = false;
        quint16 BlankIndex = 0;
        bool WrapHorizontal = false, WrapVertical = false;
        bool operator==(const Key &) const = default;
    };
    // Whether this frame's background may be kept or reused, and under what key.
    bool Keepable(const TDIBCanvas &dibCanvas, Key &key) const;

    std::vector<uchar> m_picture;
    Key m_key;
    bool m_kept = false;
    qint64 m_reusedFrames = 0;
};
