/*
 * Runs the frame loop of a scrollable sprite view and keeps its pixel buffer, scroll offsets and
 * engine list in step. Render makes or resizes the buffer, lets the engines update, then either
 * skips the frame as unchanged or has the engines draw into the buffer and hands it to the host.
 * The setters take part by marking the picture dirty or stirring the engines, and the skip
 * decision reads those marks. Two canvases work on the same buffer memory, so it is replaced only
 * through FreeDIB and CreateDIB. Mouse and scroll bar input is translated between window pixels
 * and the virtual plane through the same offsets.
 */
#include "sprite/SpriteSurface.h"

#include "sprite/OffscreenCanvas.h"
#include "sprite/SpriteEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <new>

using namespace Qt::StringLiterals;

namespace {
quint32 MillisecondTick()
{
    // Initialised once, at the first call, so all surfaces share one time base. The 32-bit result
    // wraps after about 49 days.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Starts at 1 so that the first sample of a surface always falls due.
    return quint32(timer.elapsed()) + 1;
}
} // namespace

TSpriteSurface::TSpriteSurface() : m_dibCanvas(std::make_unique<TDIBCanvas>())
{
    // The width is rounded here: 185 & ~3 is 184, while the virtual width assigned below is 185.
    SetBounds(0, 0, 185, 41);
    // The first virtual size is set directly: the setters only store while the virtual
    // plane is in use.
    m_virtualWidth = 185;
    m_virtualHeight = 41;
}

TSpriteSurface::~TSpriteSurface()
{
    SetActive(false);
    // The engines stay alive; they only lose their surface.
    const QList<TSpriteEngine *> engines = m_engines;
    // Emptied before the engines are told, and walked as a copy, so that an engine calling back
    // into RemoveEngine cannot disturb the loop.
    m_engines.clear();
    for (TSpriteEngine *engine : engines)
        engine->SetSpriteSurface(nullptr);
    if (m_dibCreated)
        FreeDIB();
}

void TSpriteSurface::SetBounds(int left, int top, int width, int height)
{
    // Clears the two low bits, so 187 becomes 184. Rows of the 8-bit buffer are exactly one byte
    // per pixel wide, and this keeps each row a whole number of 32-bit words.
    if (width > 0)
        width &= ~3;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    Invalidate();
    // Without a virtual plane the plane is the view itself, so it follows the new size and sprites
    // have new edges to wrap on.
    if (!m_useVirtualSize) {
        m_virtualWidth = m_width;
        m_virtualHeight = m_height;
        StirEngines();
    }
    UpdateScrollBars();
}

void TSpriteSurface::SetActive(bool value)
{
    // The host hears only of real changes, so the error paths may call SetActive(false) on a
    // surface that has already stopped.
    if (value == m_active)
        return;
    m_active = value;
    Invalidate();
    if (m_host)
        m_host->ActiveChanged(this, value);
}

void TSpriteSurface::SetColorPalette(TColorPalette *palette)
{
    // Setting the same palette again keeps its registration. The free notification is what lets
    // Notification clear the pointer when the palette is destroyed.
    if (m_colorPalette && m_colorPalette != palette)
        RemoveFreeNotification(m_colorPalette);
    m_colorPalette = palette;
    if (palette)
        FreeNotification(palette);
    Invalidate();
}

void TSpriteSurface::SetUseVirtualSize(bool value)
{
    m_useVirtualSize = value;
    Invalidate();
    StirEngines();
    // The offsets are reset directly because SetOffsetX and SetOffsetY return early once the flag
    // is off; OnOffsetChange therefore does not fire. Turning the flag on keeps the present size
    // and offsets as the starting point.
    if (!value) {
        m_virtualWidth = m_width;
        m_virtualHeight = m_height;
        m_offsetX = 0;
        m_offsetY = 0;
    }
}

void TSpriteSurface::StirEngines()
{
    for (TSpriteEngine *engine : std::as_const(m_engines))
        engine->Stir();
}

void TSpriteSurface::SetVirtualWidth(qint32 value)
{
    if (m_useVirtualSize)
        m_virtualWidth = value;
    StirEngines();
    UpdateScrollBars();
}

void TSpriteSurface::SetVirtualHeight(qint32 value)
{
    if (m_useVirtualSize)
        m_virtualHeight = value;
    StirEngines();
    UpdateScrollBars();
}

void TSpriteSurface::SetOffsetX(qint32 value)
{
    if (!m_useVirtualSize)
        return;
    // Only a different offset needs a redraw, but the bar is set and OnOffsetChange fires even
    // when the value is the same. The value is stored without clamping; CenterOn does its own.
    if (value != m_offsetX)
        Invalidate();
    m_offsetX = value;
    // Moving the bar can make it fire OnScroll, which would come back through ScrollBarScroll and
    // set both offsets again. The flag breaks that loop.
    m_updatingScrollBar = true;
    if (m_scrollBarHorz)
        m_scrollBarHorz->SetPosition(value);
    m_updatingScrollBar = false;
    if (OnOffsetChange)
        OnOffsetChange(this);
}

void TSpriteSurface::SetOffsetY(qint32 value)
{
    if (!m_useVirtualSize)
        return;
    if (value != m_offsetY)
        Invalidate();
    m_offsetY = value;
    m_updatingScrollBar = true;
    if (m_scrollBarVert)
        m_scrollBarVert->SetPosition(value);
    m_updatingScrollBar = false;
    if (OnOffsetChange)
        OnOffsetChange(this);
}

// Puts the point in the middle of the view, then clamps to the plane. With a view 200 wide on a
// plane of 1000, vx 950 gives 850, and 200 + 850 passes the edge, so x becomes 800. The clamp to 0
// comes last so that a view larger than the plane starts at 0. Without a virtual plane the setters
// ignore the result.
void TSpriteSurface::CenterOn(qint32 vx, qint32 vy)
{
    qint32 x = vx - m_width / 2;
    if (m_width + x >= m_virtualWidth)
        x = m_virtualWidth - m_width;
    if (x < 0)
        x = 0;
    qint32 y = vy - m_height / 2;
    if (m_height + y >= m_virtualHeight)
        y = m_virtualHeight - m_height;
    if (y < 0)
        y = 0;
    SetOffsetX(x);
    SetOffsetY(y);
}

void TSpriteSurface::SetScrollBar(TScrollBarLink *&slot, TScrollBarLink *bar)
{
    TScrollBarLink *old = slot;
    slot = bar;
    // The slot already holds the new bar, so if the old one still matches a member it serves the
    // other direction too, and its free notification must stay.
    if (old && old != bar && old != m_scrollBarHorz && old != m_scrollBarVert)
        RemoveFreeNotification(old);
    if (!bar)
        return;
    FreeNotification(bar);
    bar->OnScroll = [this](TScrollBarLink *sender, int code, int &pos) {
        ScrollBarScroll(sender, code, pos);
    };
}

void TSpriteSurface::SetScrollBarHorz(TScrollBarLink *bar)
{
    SetScrollBar(m_scrollBarHorz, bar);
}

void TSpriteSurface::SetScrollBarVert(TScrollBarLink *bar)
{
    SetScrollBar(m_scrollBarVert, bar);
}

void TSpriteSurface::UpdateScrollBars()
{
    if (m_scrollBarHorz) {
        // The maximum is the largest offset that still keeps the view inside the plane: 1000 - 200
        // = 800. When the whole plane fits, the bar is disabled and its old maximum is left alone.
        const bool enabled = m_width < m_virtualWidth;
        m_scrollBarHorz->SetEnabled(enabled);
        if (enabled)
            m_scrollBarHorz->SetMax(m_virtualWidth - m_width);
    }
    if (m_scrollBarVert) {
        const bool enabled = m_height < m_virtualHeight;
        m_scrollBarVert->SetEnabled(enabled);
        if (enabled)
            m_scrollBarVert->SetMax(m_virtualHeight - m_height);
    }
}

// Ignores its arguments and reads both bars, so scrolling one bar also sets the other offset again
// and OnOffsetChange can fire twice.
void TSpriteSurface::ScrollBarScroll(TScrollBarLink *, int, int &)
{
    if (m_updatingScrollBar)
        return;
    if (m_scrollBarHorz)
        SetOffsetX(m_scrollBarHorz->Position());
    if (m_scrollBarVert)
        SetOffsetY(m_scrollBarVert->Position());
}

void TSpriteSurface::AddEngine(TSpriteEngine *engine)
{
    // Adding a registered engine again makes no duplicate, it only sorts the list anew.
    if (!m_engines.contains(engine))
        m_engines.append(engine);
    SortEngines();
}

void TSpriteSurface::RemoveEngine(TSpriteEngine *engine)
{
    m_engines.removeAll(engine);
    Invalidate();
}

void TSpriteSurface::SortEngines()
{
    // The comparison must stay strict, as std::sort requires. The sort is not stable, so engines
    // of equal Priority have no guaranteed order among themselves.
    std::sort(m_engines.begin(), m_engines.end(),
              [](const TSpriteEngine *a, const TSpriteEngine *b) {
                  return a->Priority() > b->Priority();
              });
    Invalidate();
}

void TSpriteSurface::Notification(TComponent *component, TOperation operation)
{
    if (operation != TOperation::opRemove)
        return;
    // These tests are independent, not alternatives, because one bar may fill both slots.
    if (component == m_scrollBarHorz)
        m_scrollBarHorz = nullptr;
    if (component == m_scrollBarVert)
        m_scrollBarVert = nullptr;
    if (component == m_colorPalette) {
        m_colorPalette = nullptr;
        Invalidate();
    }
}

// Makes the buffer at the size the canvas already has, not at the surface's size; Render sets the
// canvas size first when the two differ.
void TSpriteSurface::CreateDIB()
{
    // A change of depth takes effect here, when the buffer is made.
    if (m_dibCanvas->BitDepth() != m_bitDepth)
        m_dibCanvas->SetBitDepth(m_bitDepth);
    const qint64 bytes = m_dibCanvas->BufferSize();
    // Undoes the setup and returns the exception for the caller to throw. The message is built
    // first because the canvas dimensions it reports are zeroed below.
    const auto refuse = [this, bytes](const QString &reason) {
        const QString message = u"Cannot make a frame buffer of %1 x %2 pixels (%3 bytes): %4"_s
                                    .arg(m_dibCanvas->Width())
                                    .arg(m_dibCanvas->Height())
                                    .arg(bytes)
                                    .arg(reason);
        // The canvas goes back to empty, so that a later frame at a size that fits starts
        // afresh; the surface stops, as it would otherwise try again at every frame.
        m_dibCanvas->SetBits(nullptr);
        m_dibCanvas->SetWidth(0);
        m_dibCanvas->SetHeight(0);
        SetActive(false);
        return EKitesprite(message);
    };
    if (bytes > kMaxFrameBufferBytes)
        throw refuse(u"more than %1 bytes"_s.arg(kMaxFrameBufferBytes));
    // Every pixel starts at 0.
    try {
        // Rounds up to whole 8-byte words: 10 bytes take (10 + 7) / 8 = 2 words.
        m_frameBuffer.assign(size_t((bytes + 7) / 8), 0);
    } catch (const std::bad_alloc &) {
        // Swapping with an empty vector gives the memory back, which clear() would not do.
        std::vector<quint64>().swap(m_frameBuffer);
        throw refuse(u"not enough memory"_s);
    }
    m_dibCanvas->SetBits(reinterpret_cast<uchar *>(m_frameBuffer.data()));
    m_colorTable.clear();
    if (m_bitDepth == TBitDepth::bd8 && m_colorPalette) {
        m_colorTable.reserve(256);
        for (int i = 0; i < 256; ++i) {
            // Red is in the lowest byte of an entry: 0x00FF8040 gives red 0x40, green 0x80 and
            // blue 0xFF. The colours are copied, so later palette changes reach this table only
            // when the buffer is made again.
            const quint32 e = m_colorPalette->GetEntry(i);
            m_colorTable.append(qRgb(int(e & 0xFF), int(e >> 8 & 0xFF), int(e >> 16 & 0xFF)));
        }
    }
    m_offscreenCanvas = std::make_unique<OffscreenCanvas>(m_dibCanvas.get(), m_colorTable);
    m_offscreenCanvas->Font = m_font;
    m_dibCreated = true;
    Invalidate(); // a new buffer holds none of the last frame
}

void TSpriteSurface::FreeDIB()
{
    // The views let go before the memory does: first the canvas built on m_dibCanvas, then the
    // bits pointer, then the buffer.
    m_offscreenCanvas.reset();
    m_dibCanvas->SetBits(nullptr);
    std::vector<quint64>().swap(m_frameBuffer);
    m_dibCreated = false;
}

void TSpriteSurface::Render()
{
    // Stops the surface before throwing, so that an active host is told to end its pacing instead
    // of running into the same error at each frame.
    if (!m_colorPalette && m_bitDepth == TBitDepth::bd8) {
        SetActive(false);
        throw EKitesprite(u"ColorPalette property must be assigned"_s);
    }
    // Done before BeforeRender so that its handler finds a buffer and both canvases in place, even
    // if the size is corrected just after.
    if (!m_dibCreated)
        CreateDIB();
    if (BeforeRender)
        BeforeRender(this);
    // Compared after BeforeRender because that handler may resize the surface. A new depth alone
    // does not trigger this; it waits for the next CreateDIB.
    if (m_dibCanvas->Width() != m_width || m_dibCanvas->Height() != m_height) {
        FreeDIB();
        m_dibCanvas->SetBitDepth(m_bitDepth);
        m_dibCanvas->SetWidth(m_width);
        m_dibCanvas->SetHeight(m_height);
        CreateDIB();
    }
    // Handlers may register or drop engines while a frame runs: walk a copy.
    const QList<TSpriteEngine *> engines = m_engines;
    // A frame that would show what the last one showed is not drawn again. The engines still
    // update first, as they would in a drawn frame; a BeforeSpriteRender handler draws
    // something no report can tell, so with one every frame is drawn in the usual order.
    const bool mayskip = m_skipUnchangedFrames && !BeforeSpriteRender;
    if (mayskip) {
        // An update can lead to an engine being removed, or even destroyed, so each pointer in the
        // copy is looked up in the current list before it is used.
        for (TSpriteEngine *engine : engines)
            if (m_engines.contains(engine))
                engine->Update();
        // Asked only after the updates, since they are what reports moved or changed sprites. A
        // skipped frame is not counted in m_frameCount, and AfterRender and ProcessMessages do not
        // run for it.
        if (FrameUnchanged()) {
            ++m_skippedFrames;
            return;
        }
    }
    // Changes reported from here on, while the frame is drawn, show in the next one.
    KeepDrawnState();
    ++m_frameCount;
    // Selecting and realising the palette is a no-op on displays without palettes.
    if (m_autoBlank)
        m_dibCanvas->Clear(m_autoBlankColorIndex);
    PrepareFrame(m_dibCanvas.get());
    if (BeforeSpriteRender)
        BeforeSpriteRender(this, m_offscreenCanvas.get(), m_dibCanvas.get());
    // All engines update before the first one draws, so drawing and collision tests see every
    // engine at the same step.
    if (!mayskip)
        for (TSpriteEngine *engine : engines)
            if (m_engines.contains(engine))
                engine->Update();
    for (TSpriteEngine *engine : engines) {
        if (!m_engines.contains(engine))
            continue;
        engine->RenderSprites(m_offscreenCanvas.get(), m_dibCanvas.get());
        engine->CheckCollisions();
    }
    if (AfterSpriteRender)
        AfterSpriteRender(this, m_offscreenCanvas.get(), m_dibCanvas.get());
    if (m_showPerformance) {
        const auto tick = TickSource ? TickSource : MillisecondTick;
        // Once the tick passes the sample time, the frames drawn since the last sample become the
        // displayed rate. A first tick of 1 passes the initial 0, and the next sample then falls
        // due after 1001.
        if (tick() > m_nextSampleTime) {
            m_nextSampleTime = tick() + 1000;
            m_framesPerSecond = m_frameCount;
            m_frameCount = 0;
        }
        m_offscreenCanvas->Brush.Style = Qt::SolidPattern;
        m_offscreenCanvas->Brush.Color = Qt::black;
        m_offscreenCanvas->Font = m_font;
        m_offscreenCanvas->FontColor = m_fontColor;
        m_offscreenCanvas->TextOut(4, 4, QString::number(m_framesPerSecond));
    }
    if (m_host)
        m_host->PresentFrame(this);
    if (AfterRender)
        AfterRender(this);
    // Comes last because handling messages can run code that changes the surface, and by now the
    // frame needs nothing more from it.
    ProcessMessages();
}

bool TSpriteSurface::FrameUnchanged() const
{
    if (m_dirty || m_showPerformance || AfterSpriteRender || !m_dibCreated)
        return false;
    if (m_drawnSharedRevision != SharedDrawing().Revision())
        return false;
    // The presence of a palette is compared first, then all its entries by value, because a colour
    // changed inside the palette does not set m_dirty.
    if (m_drawnWithPalette != (m_colorPalette != nullptr)
        || (m_colorPalette && m_drawnPalette != m_colorPalette->LogicalPalette().palPalEntry))
        return false;
    const TRect clip{0, 0, m_width, m_height};
    for (const TSpriteEngine *engine : m_engines)
        if (engine->OnCollision || engine->ShowsUnreportedSprite(clip))
            return false; // collisions are reported in every frame
    return true;
}

void TSpriteSurface::KeepDrawnState()
{
    // Clears the mark before drawing rather than after, so that a change made by a handler during
    // the frame is not lost.
    m_dirty = false;
    m_drawnSharedRevision = SharedDrawing().Revision();
    m_drawnWithPalette = m_colorPalette != nullptr;
    // Without a palette the old entries stay in m_drawnPalette; m_drawnWithPalette keeps them from
    // being compared.
    if (m_colorPalette)
        m_drawnPalette = m_colorPalette->LogicalPalette().palPalEntry;
}

void TSpriteSurface::RebuildAndRender()
{
    // With m_dibCreated cleared, Render calls CreateDIB, which reads depth and palette again and
    // marks the frame dirty, so it cannot be skipped.
    FreeDIB();
    Render();
}

void TSpriteSurface::ProcessMessages()
{
    // The host takes precedence. Without one, Qt's own queue is processed if an application object
    // exists; otherwise nothing happens.
    if (m_host)
        m_host->ProcessMessages();
    else if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QImage TSpriteSurface::FrameView() const
{
    // Gives a null image when there are no pixels to show, as before the first frame or after a
    // refused buffer.
    if (!m_dibCreated || m_dibCanvas->Width() <= 0 || m_dibCanvas->Height() <= 0)
        return QImage();
    const auto *bits = reinterpret_cast<const uchar *>(m_frameBuffer.data());
    const int w = m_dibCanvas->Width(), h = m_dibCanvas->Height();
    switch (m_dibCanvas->BitDepth()) {
    case TBitDepth::bd15:
        return QImage(bits, w, h, 2 * w, QImage::Format_RGB555);
    case TBitDepth::bd16:
        return QImage(bits, w, h, 2 * w, QImage::Format_RGB16);
    case TBitDepth::bd8:
        break;
    }
    QImage image(bits, w, h, w, QImage::Format_Indexed8);
    QList<QRgb> table = m_colorTable;
    // Padded with black to 256 entries so that each 8-bit pixel value has a colour, even when the
    // table is empty for want of a palette.
    table.resize(256, qRgb(0, 0, 0));
    image.setColorTable(table);
    return image;
}

void TSpriteSurface::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x + m_offsetX, y + m_offsetY);
}

void TSpriteSurface::MouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x + m_offsetX, y + m_offsetY);
}

void TSpriteSurface::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // Window pixels plus offset give plane coordinates: x = 10 at offset 800 is 810.
    const int vx = x + m_offsetX, vy = y + m_offsetY;
    if (OnMouseUp)
        OnMouseUp(this, button, shift, vx, vy);
    if (!OnSpriteClick)
        return;
    const QList<TSpriteEngine *> engines = m_engines;
    for (TSpriteEngine *engine : engines) {
        if (!engine->ClickSprites)
            continue;
        // Only live sprites are tested, not pending ones. They are tried by index, engine by
        // engine in Priority order, and the first hit takes the click.
        for (qsizetype i = 0; i < engine->LiveCount(); ++i) {
            TSprite *sprite = engine->Sprites(i);
            if (!sprite->Visible)
                continue;
            TRect r = sprite->ScreenRect();
            // ScreenRect is in window pixels, so it is shifted by the offsets to match vx and vy.
            r = {r.Left + m_offsetX, r.Top + m_offsetY, r.Right + m_offsetX, r.Bottom + m_offsetY};
            // Right and bottom edges are outside: a sprite from 10 to 20 is hit at 10 to 19, so
            // two that touch never share a pixel.
            if (r.Left <= vx && vx < r.Right && r.Top <= vy && vy < r.Bottom) {
                OnSpriteClick(this, sprite);
                // Returns straight after the handler, which may have killed the sprite or changed
                // the lists being walked.
                return;
            }
        }
    }
}
