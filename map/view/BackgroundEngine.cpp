#include "map/view/BackgroundEngine.h"

#include "sprite/SpriteSurface.h"

#include <cstring>

bool TBackgroundEngine::Keepable(const TDIBCanvas &dibCanvas, Key &key) const
{
    const TSpriteSurface *surface = SpriteSurface();
    // Only what comes before the background in a frame is in the kept picture: the surface's
    // clearing, nothing drawn by a handler or another engine; and only elements that tell
    // every change can be trusted to look the same while the revision stays.
    if (!surface || !dibCanvas.Bits() || surface->Engines().value(0) != this || surface->BeforeSpriteRender
        || UnreportedSprites() > 0 || !Resting())
        return false;
    key.Revision = Revision();
    key.OffsetX = surface->OffsetX();
    key.OffsetY = surface->OffsetY();
    key.Width = dibCanvas.Width();
    key.Height = dibCanvas.Height();
    key.Depth = int(dibCanvas.BitDepth()) | (dibCanvas.BottomUp() ? 0x100 : 0);
    key.AutoBlank = surface->AutoBlank();
    key.BlankIndex = surface->AutoBlankColorIndex();
    key.WrapHorizontal = surface->WrapHorizontal();
    key.WrapVertical = surface->WrapVertical();
    return true;
}

void TBackgroundEngine::RenderSprites(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas)
{
    Key key;
    const bool keepable = dibCanvas && Keepable(*dibCanvas, key);
    const size_t bytes = dibCanvas ? size_t(dibCanvas->BufferSize()) : 0;
    if (keepable && m_kept && key == m_key && m_picture.size() == bytes) {
        std::memcpy(dibCanvas->Bits(), m_picture.data(), bytes);
        ++m_reusedFrames;
        return;
    }
    TSpriteEngine::RenderSprites(canvas, dibCanvas);
    if (!keepable || !SpriteSurface()) {
        ForgetPicture();
        return;
    }
    m_picture.resize(bytes);
    std::memcpy(m_picture.data(), dibCanvas->Bits(), bytes);
    m_key = key;
    m_kept = true;
}

void TBackgroundEngine::ForgetPicture()
{
    m_kept = false;
    std::vector<uchar>().swap(m_picture);
}
