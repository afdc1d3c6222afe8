#pragma once

#include "sprite/DIBCanvas.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteSurface.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// A frame of varied pixels, all other than the colours the tests draw with, so that a pixel
// written where it should not be, or left where it should be written, shows.
struct TPatternedFrame
{
    TPatternedFrame(TBitDepth depth, int width, int height, bool bottomUp = false)
        : memory(size_t(width) * size_t(height) * 2)
    {
        canvas.SetBitDepth(depth);
        canvas.SetWidth(width);
        canvas.SetHeight(height);
        canvas.SetBottomUp(bottomUp);
        canvas.SetBits(memory.data());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                canvas.SetPixel(x, y, quint16((x * 7 + y * 13) % 200 + 1));
    }
    std::vector<uchar> memory;
    TDIBCanvas canvas;
};

// A rectangular sprite that fills its window rectangle with one colour and records what
// happens to it.
class TBoxSprite : public TSprite
{
public:
    TBoxSprite(QString name, int w, int h, QStringList *log = nullptr, quint16 color = 1)
        : Name(std::move(name)), W(w), H(h), Color(color), Log(log)
    {
    }
    ~TBoxSprite() override
    {
        if (Log)
            Log->append(QStringLiteral("free ") + Name);
    }
    void GetBounds(TRect &rect) const override
    {
        const QPoint p = GetPosition();
        rect = {p.x(), p.y(), p.x() + W - 1, p.y() + H - 1};
    }
    void Move() override
    {
        ++Moves;
        TSprite::Move();
    }
    void Render(OffscreenCanvas *, TDIBCanvas *dib) override
    {
        if (Log)
            Log->append(QStringLiteral("draw ") + Name);
        const TRect r = ScreenRect();
        dib->BrushColor = Color;
        dib->FillRect({r.Left, r.Top, r.Right + 1, r.Bottom + 1});
    }

    QString Name;
    int W, H;
    quint16 Color;
    QStringList *Log;
    int Moves = 0;
};

// A change reported to the surface shows in the next frame and in that one only: the frame
// after it is skipped, and drawing the skipped frame anyway gives the picture that was kept.
inline void ExpectDrawnOnceAfter(TSpriteSurface &surface, const std::function<void()> &change)
{
    const qint64 skipped = surface.SkippedFrames();
    change();
    surface.Render();
    EXPECT_EQ(surface.SkippedFrames(), skipped) << "the change was not drawn";
    surface.Render();
    EXPECT_EQ(surface.SkippedFrames(), skipped + 1) << "the frame after it was drawn again";
    const QImage kept = surface.FrameImage();
    surface.Invalidate();
    surface.Render();
    EXPECT_EQ(surface.FrameImage(), kept);
}
