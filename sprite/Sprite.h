#pragma once

#include "sprite/Component.h"
#include "sprite/DIBCanvas.h"
#include "sprite/DrawnValue.h"
#include "sprite/Kitesprite.h"

#include <QPoint>
#include <QRect>
#include <memory>
#include <type_traits>

// Per-sprite data that a mover keeps; owned by the sprite.
class TMoverData
{
public:
    virtual ~TMoverData() = default;
};

struct TCollisionMargins
{
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Bottom = 0;
    qint32 Right = 0;
};

class TSprite;

// A sprite's value that makes it step from frame to frame (a lifetime, a spin, a mover). It
// reads like the plain value; assigning it wakes the sprite's engine, which skips the
// per-frame step while none of its sprites has anything to do.
template <class T>
class TMotionValue
{
public:
    TMotionValue(TSprite *owner, T value) : m_owner(owner), m_value(value) {}
    TMotionValue(const TMotionValue &) = delete;
    TMotionValue &operator=(const TMotionValue &) = delete;

    TMotionValue &operator=(T value);
    operator T() const { return m_value; }
    T operator->() const
        requires std::is_pointer_v<T>
    {
        return m_value;
    }

private:
    TSprite *m_owner;
    T m_value;
};

// Everything drawn on a sprite surface. A sprite keeps its position in virtual coordinates;
// it is owned by one engine, which moves and draws it once per frame.
class TSprite
{
public:
    TSprite();
    TSprite(const TSprite &) = delete;
    TSprite &operator=(const TSprite &) = delete;
    virtual ~TSprite();

    // Bounds in virtual coordinates with inclusive right and bottom edges.
    virtual void GetBounds(TRect &rect) const = 0;
    // The per-frame step: lifetime, spin, mover, wrapping.
    virtual void Move();
    // Draws the sprite into both views of the frame buffer, in window pixels.
    virtual void Render(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas) = 0;
    // True when every change of what the sprite draws is reported through Changed() (its
    // position, visibility and death are reported here), and its Move does nothing beyond
    // the lifetime, spin, mover and wrapping it is given. False, the default, means the
    // sprite cannot tell: every frame in which it is in view is drawn, and it is moved in
    // every frame.
    virtual bool ReportsChanges() const { return false; }
    // The rectangle (window pixels, right and bottom exclusive) of which the sprite writes
    // every pixel when drawn now on `dibCanvas`; empty when some of its pixels let the frame
    // show through or it cannot tell. A surface need not clear what such a sprite covers.
    virtual QRect OpaqueScreenRect(const TDIBCanvas &dibCanvas) const;
    // What the sprite draws changed: its surface draws the next frame.
    void Changed();
    // The sprite has something to do in its next step: its engine moves its sprites again.
    void Stir();

    float X() const { return m_x; }
    float Y() const { return m_y; }
    void SetX(float value);
    void SetY(float value);
    QPoint GetPosition() const;
    qint32 Width() const;
    qint32 Height() const;
    TRect ScreenRect() const;
    TRect CollisionRect() const;
    void RandomizePosition();

    float Direction() const { return m_direction; }
    void SetDirection(float degrees);
    TMotionValue<float> Spin{this, 0};
    bool SpinReverse = false;
    TMotionValue<qint32> Lifetime{this, 0};
    qint32 ZOrder = 0;
    TCollisionMargins CollisionMargins;
    TDrawnValue<bool, TSprite> Visible{this, true};
    bool Moved = false;

    bool Dead() const { return m_dead; }
    void SetDead(bool value);
    void Kill() { SetDead(true); }

    TMoverData *MoverData() const { return m_moverData.get(); }
    void SetMoverData(std::unique_ptr<TMoverData> data) { m_moverData = std::move(data); }

    TSpriteFactory *Factory = nullptr;
    TSpriteSurface *Surface = nullptr;
    TSpriteEngine *Engine = nullptr;
    TMotionValue<TSpriteMover *> Mover{this, nullptr};

private:
    float m_y = 0;
    float m_x = 0;
    std::unique_ptr<TMoverData> m_moverData;
    bool m_dead = false;
    float m_direction = 0;
};

template <class T>
TMotionValue<T> &TMotionValue<T>::operator=(T value)
{
    m_value = value;
    m_owner->Stir();
    return *this;
}

// Moves the sprites of one engine.
class TSpriteMover : public TComponent
{
public:
    ~TSpriteMover() override;

    // Prepares a sprite for this mover; the base clears the sprite's mover data.
    virtual void InitSprite(TSprite *sprite);
    virtual void MoveSprite(TSprite *sprite) = 0;

    TSpriteEvent OnInitSprite;
    // The engine whose mover this is; set by that engine.
    TSpriteEngine *Engine = nullptr;

protected:
    void Notification(TComponent *component, TOperation operation) override;
};

// Makes sprites of one kind and states which frame buffer depths they can draw into.
class TSpriteFactory : public TComponent
{
public:
    ~TSpriteFactory() override;

    virtual TBitDepths SupportedBitDepths() const = 0;
    // A new sprite that the caller owns until it gives it to an engine.
    virtual std::unique_ptr<TSprite> CreateSprite() = 0;

    TBitDepths BitDepths() const { return SupportedBitDepths(); }
    void SetBitDepths(TBitDepths) {}

    TSpriteSurface *SpriteSurface() const { return m_spriteSurface; }
    void SetSpriteSurface(TSpriteSurface *surface);
    // Drops the surface, with a message, when the factory cannot draw at its depth.
    void CheckBitDepth();
    void Loaded() override;

protected:
    void Notification(TComponent *component, TOperation operation) override;

private:
    TSpriteSurface *m_spriteSurface = nullptr;
};
