#pragma once

#include "sprite/ColorPalette.h"
#include "sprite/Component.h"
#include "sprite/DIBCanvas.h"
#include "sprite/Kitesprite.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <memory>
#include <array>
#include <vector>

class OffscreenCanvas;

// A scroll bar that follows and drives a surface's offsets. The window part adapts a real
// scroll bar to it; tests use a plain one.
class TScrollBarLink : public TComponent
{
public:
    virtual int Position() const = 0;
    virtual void SetPosition(int position) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetMax(int maximum) = 0;
    // Fired by the bar when the person scrolls it.
    std::function<void(TScrollBarLink *sender, int scrollCode, int &scrollPos)> OnScroll;
};

class TSpriteSurface;

// What a surface needs from the window that shows it. A surface without a host renders
// off screen only (command-line rendering, tests).
class TSurfaceHost
{
public:
    virtual ~TSurfaceHost() = default;
    // Copies the finished frame to the window in one block.
    virtual void PresentFrame(TSpriteSurface *surface) = 0;
    // Starts or stops the frame pacing.
    virtual void ActiveChanged(TSpriteSurface *surface, bool active) = 0;
    // Lets the window handle its pending messages.
    virtual void ProcessMessages() = 0;
};

using TSurfaceMouseEvent = std::function<void(TSpriteSurface *sender, Qt::MouseButton button,
                                              Qt::KeyboardModifiers shift, int x, int y)>;
using TSurfaceMouseMoveEvent =
    std::function<void(TSpriteSurface *sender, Qt::KeyboardModifiers shift, int x, int y)>;

// Shows a scrollable view of a larger virtual plane on which sprites live. Each frame is
// drawn into one block of pixel memory through two views, the TDIBCanvas and the
// OffscreenCanvas, by the registered engines in order of their Priority, and then handed to
// the host window in one block. This part needs no window: Render works off screen.
class TSpriteSurface : public TComponent
{
public:
    TSpriteSurface();
    ~TSpriteSurface() override;

    // Geometry of the control. A positive width is rounded down to a multiple of 4.
    virtual void SetBounds(int left, int top, int width, int height);
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    bool Active() const { return m_active; }
    void SetActive(bool value);
    qint32 AnimationInterval() const { return m_animationInterval; }
    void SetAnimationInterval(qint32 value) { m_animationInterval = value; }
    bool ShowPerformance() const { return m_showPerformance; }
    void SetShowPerformance(bool value)
    {
        m_showPerformance = value;
        Invalidate();
    }
    bool AutoBlank() const { return m_autoBlank; }
    void SetAutoBlank(bool value)
    {
        m_autoBlank = value;
        Invalidate();
    }
    quint16 AutoBlankColorIndex() const { return m_autoBlankColorIndex; }
    void SetAutoBlankColorIndex(quint16 value)
    {
        m_autoBlankColorIndex = value;
        Invalidate();
    }
    TBitDepth BitDepth() const { return m_bitDepth; }
    void SetBitDepth(TBitDepth value)
    {
        m_bitDepth = value;
        Invalidate();
    }
    TColorPalette *ColorPalette() const { return m_colorPalette; }
    void SetColorPalette(TColorPalette *palette);
    bool WrapHorizontal() const { return m_wrapHorizontal; }
    void SetWrapHorizontal(bool value)
    {
        m_wrapHorizontal = value;
        StirEngines();
    }
    bool WrapVertical() const { return m_wrapVertical; }
    void SetWrapVertical(bool value)
    {
        m_wrapVertical = value;
        StirEngines();
    }
    const QFont &Font() const { return m_font; }
    void SetFont(const QFont &font)
    {
        m_font = font;
        Invalidate();
    }
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor &color)
    {
        m_fontColor = color;
        Invalidate();
    }

    bool UseVirtualSize() const { return m_useVirtualSize; }
    void SetUseVirtualSize(bool value);
    qint32 VirtualWidth() const { return m_virtualWidth; }
    void SetVirtualWidth(qint32 value);
    qint32 VirtualHeight() const { return m_virtualHeight; }
    void SetVirtualHeight(qint32 value);
    qint32 OffsetX() const { return m_offsetX; }
    void SetOffsetX(qint32 value);
    qint32 OffsetY() const { return m_offsetY; }
    void SetOffsetY(qint32 value);
    void CenterOn(qint32 vx, qint32 vy);

    TScrollBarLink *ScrollBarHorz() const { return m_scrollBarHorz; }
    void SetScrollBarHorz(TScrollBarLink *bar);
    TScrollBarLink *ScrollBarVert() const { return m_scrollBarVert; }
    void SetScrollBarVert(TScrollBarLink *bar);
    void UpdateScrollBars();
    virtual void ScrollBarScroll(TScrollBarLink *sender, int scrollCode, int &scrollPos);

    // Engines, highest Priority first; not owned.
    const QList<TSpriteEngine *> &Engines() const { return m_engines; }
    void AddEngine(TSpriteEngine *engine);
    void RemoveEngine(TSpriteEngine *engine);
    void SortEngines();

    // The largest frame buffer a surface makes; a larger view or map is refused with
    // EKitesprite rather than drawn past the memory it got.
    static constexpr qint64 kMaxFrameBufferBytes = qint64(1) << 30;

    // One frame, on the window thread. With SkipUnchangedFrames, a frame in which nothing
    // it shows has changed is not drawn again: BeforeRender still fires and the engines
    // still update, but nothing is drawn or handed to the window. Changes are reported, not
    // searched for: every setter of the surface and its engines that changes the picture,
    // a sprite that moves, turns, shows, hides, joins or dies, and the owners of what sprites
    // draw (through TSprite::Changed or Invalidate) mark the next frame to be drawn. The
    // palette's colours and the drawing state that sprite classes share are compared at
    // each frame; a sprite that cannot report its changes is drawn in every frame in which
    // it is in view, and so is a frame with the frame rate shown, collisions to report or an
    // AfterSpriteRender handler.
    void Render();
    bool SkipUnchangedFrames() const { return m_skipUnchangedFrames; }
    void SetSkipUnchangedFrames(bool value)
    {
        m_skipUnchangedFrames = value;
        Invalidate();
    }
    // The next frame is drawn whatever it shows.
    void Invalidate() { m_dirty = true; }
    // Frames not drawn because nothing had changed.
    qint64 SkippedFrames() const { return m_skippedFrames; }
    // A fresh frame buffer with the palette's current colours, then a frame.
    void RebuildAndRender();

    // Mouse input at window pixels; the events receive virtual coordinates.
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    // The frame buffer and its two views; none before the first frame.
    bool DIBCreated() const { return m_dibCreated; }
    TDIBCanvas *DibCanvas() const { return m_dibCanvas.get(); }
    OffscreenCanvas *Offscreen() const { return m_offscreenCanvas.get(); }
    // The frame buffer as an image over the same memory (valid until the buffer is
    // replaced), and as a copy that owns its pixels.
    QImage FrameView() const;
    QImage FrameImage() const { return FrameView().copy(); }

    qint32 FrameCount() const { return m_frameCount; }
    qint32 FramesPerSecond() const { return m_framesPerSecond; }

    TSurfaceHost *Host() const { return m_host; }
    void SetHost(TSurfaceHost *host) { m_host = host; }
    void ProcessMessages();

    // The millisecond tick of the frame-rate sampling; replaceable for tests.
    std::function<quint32()> TickSource;

    TNotifyEvent AfterRender;
    TNotifyEvent BeforeRender;
    TCanvasEvent AfterSpriteRender;
    TCanvasEvent BeforeSpriteRender;
    TSurfaceMouseEvent OnMouseDown;
    TSurfaceMouseMoveEvent OnMouseMove;
    TSurfaceMouseEvent OnMouseUp;
    TNotifyEvent OnOffsetChange;
    TSpriteEvent OnSpriteClick;

protected:
    // The plane the sprites wrap on changed: every engine steps its sprites again.
    void StirEngines();

    void Notification(TComponent *component, TOperation operation) override;
    // Runs in every frame before the engines draw (after the AutoBlank clearing); a
    // descendant can clear what its sprites will not cover.
    virtual void PrepareFrame(TDIBCanvas *) {}
    void CreateDIB();
    void FreeDIB();

private:
    void SetScrollBar(TScrollBarLink *&slot, TScrollBarLink *bar);
    // Whether the frame would show what the last frame drawn showed.
    bool FrameUnchanged() const;
    // Notes what the frame about to be drawn is drawn from.
    void KeepDrawnState();

    bool m_skipUnchangedFrames = false;
    bool m_dirty = true;
    qint64 m_skippedFrames = 0;
    unsigned long long m_drawnSharedRevision = 0;
    bool m_drawnWithPalette = false;
    std::array<TPaletteEntry, 256> m_drawnPalette{};

    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_active = false;
    qint32 m_animationInterval = 0;
    bool m_showPerformance = false;
    bool m_autoBlank = false;
    quint16 m_autoBlankColorIndex = 0;
    quint32 m_nextSampleTime = 0;
    qint32 m_frameCount = 0;
    qint32 m_framesPerSecond = 0;
    QList<TSpriteEngine *> m_engines;
    bool m_wrapHorizontal = false;
    bool m_wrapVertical = false;
    bool m_useVirtualSize = false;
    qint32 m_virtualHeight = 0;
    qint32 m_offsetY = 0;
    qint32 m_offsetX = 0;
    qint32 m_virtualWidth = 0;
    TScrollBarLink *m_scrollBarHorz = nullptr;
    TScrollBarLink *m_scrollBarVert = nullptr;
    bool m_updatingScrollBar = false;
    TColorPalette *m_colorPalette = nullptr;
    std::unique_ptr<TDIBCanvas> m_dibCanvas;
    std::vector<quint64> m_frameBuffer; // 8-byte aligned pixel memory
    QList<QRgb> m_colorTable;           // colours of the 8-bit frame buffer
    std::unique_ptr<OffscreenCanvas> m_offscreenCanvas;
    bool m_dibCreated = false;
    TBitDepth m_bitDepth = TBitDepth::bd8;
    QFont m_font;
    QColor m_fontColor = Qt::white;
    TSurfaceHost *m_host = nullptr;
};
