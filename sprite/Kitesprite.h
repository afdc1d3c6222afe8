#pragma once

// The sprite kit: surfaces that draw frames of sprites held by engines. This header gathers
// the shared types; the classes live in Sprite.h, SpriteEngine.h and SpriteSurface.h.

#include "model/text/Errors.h"

#include <functional>

class OffscreenCanvas;
class TComponent;
class TDIBCanvas;
class TSprite;
class TSpriteEngine;
class TSpriteFactory;
class TSpriteMover;
class TSpriteSurface;

class EKitesprite : public EBraskError
{
public:
    using EBraskError::EBraskError;
};

// Handlers that draw into both views of a surface's frame buffer.
using TCanvasEvent =
    std::function<void(TSpriteSurface *sender, OffscreenCanvas *canvas, TDIBCanvas *dibCanvas)>;
using TSpriteEvent = std::function<void(TComponent *sender, TSprite *sprite)>;
using TCollisionEvent = std::function<void(TSpriteEngine *sender, TSprite *sprite1, TSprite *sprite2)>;
using TNotifyEvent = std::function<void(TSpriteSurface *sender)>;
