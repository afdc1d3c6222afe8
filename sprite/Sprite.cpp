#include "sprite/Sprite.h"

#include "sprite/KitMessages.h"
#include "sprite/SpriteEngine.h"
#include "sprite/SpriteSurface.h"

#include <QRandomGenerator>
#include <algorithm>
#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

TSharedDrawing &SharedDrawing()
{
    static TSharedDrawing shared;
    return shared;
}

TSprite::TSprite() = default;

TSprite::~TSprite() = default;

void TSprite::Changed()
{
    if (Engine)
        Engine->Changed();
    if (Surface)
        Surface->Invalidate();
}

void TSprite::Stir()
{
    if (Engine)
        Engine->Stir();
}

void TSprite::SetX(float value)
{
    if (!(value == m_x))
        Changed();
    m_x = value;
    Moved = true;
    Stir(); // a position outside a wrapped plane is wrapped in the next step
}

void TSprite::SetY(float value)
{
    if (!(value == m_y))
        Changed();
    m_y = value;
    Moved = true;
    Stir();
}

namespace {
// Positions are kept within a range whose bounds arithmetic cannot overflow 32 bits, even
// with the widest bitmap added; a position that is not a number counts as 0.
constexpr double kPositionLimit = double(1 << 30);

qint32 PositionCoordinate(float value)
{
    if (std::isnan(value))
        return 0;
    return qint32(std::trunc(std::clamp(double(value), -kPositionLimit, kPositionLimit)));
}

// The value moved into [0, period) by whole periods, in one step however far away it is.
float WrapInto(float value, float period)
{
    if (!std::isfinite(value))
        return 0;
    float r = std::fmod(value, period);
    if (r < 0)
        r += period;
    return r >= period ? 0 : r;
}

// A position outside [0, period] moved back onto the plane by whole periods: one below 0
// lands in [0, period), one beyond it in (0, period].
float WrapPosition(float value, float period)
{
    if (!std::isfinite(value))
        return 0;
    float r = std::fmod(value, period);
    if (value < 0)
        return r < 0 ? r + period : r;
    return r == 0 ? period : r;
}
} // namespace

QPoint TSprite::GetPosition() const
{
    return QPoint(PositionCoordinate(m_x), PositionCoordinate(m_y));
}

qint32 TSprite::Width() const
{
    TRect r;
    GetBounds(r);
    return r.Right - r.Left + 1;
}

qint32 TSprite::Height() const
{
    TRect r;
    GetBounds(r);
    return r.Bottom - r.Top + 1;
}

QRect TSprite::OpaqueScreenRect(const TDIBCanvas &) const
{
    return {};
}

TRect TSprite::ScreenRect() const
{
    TRect r;
    GetBounds(r);
    if (Surface) {
        // In 64 bits, held within 32: bounds and offsets may both be far out.
        const qint64 ox = Surface->OffsetX(), oy = Surface->OffsetY();
        auto hold = [](qint64 v) { return qint32(std::clamp<qint64>(v, INT_MIN, INT_MAX)); };
        r = {hold(r.Left - ox), hold(r.Top - oy), hold(r.Right - ox), hold(r.Bottom - oy)};
    }
    return r;
}

TRect TSprite::CollisionRect() const
{
    TRect r = ScreenRect();
    r.Left += CollisionMargins.Left;
    r.Top += CollisionMargins.Top;
    r.Right -= CollisionMargins.Right;
    r.Bottom -= CollisionMargins.Bottom;
    return r;
}

void TSprite::RandomizePosition()
{
    if (!Surface)
        return;
    auto *rng = QRandomGenerator::global();
    SetX(float(Surface->VirtualWidth() > 0 ? rng->bounded(Surface->VirtualWidth()) : 0));
    SetY(float(Surface->VirtualHeight() > 0 ? rng->bounded(Surface->VirtualHeight()) : 0));
}

void TSprite::SetDirection(float degrees)
{
    const float direction = WrapInto(degrees, 360);
    if (!(direction == m_direction))
        Changed();
    m_direction = direction;
}

void TSprite::SetDead(bool value)
{
    if (!value) {
        m_dead = false;
        return;
    }
    if (m_dead)
        return;
    m_dead = true;
    Visible = false;
    Changed();
    if (Engine)
        Engine->QueueRemoval(this);
}

void TSprite::Move()
{
    if (Lifetime > 0) {
        Lifetime = Lifetime - 1;
        if (Lifetime == 0) {
            Kill();
            return;
        }
    }
    if (Spin > 0)
        SetDirection(SpinReverse ? m_direction - Spin : m_direction + Spin);
    if (Mover)
        Mover->MoveSprite(this);
    if (Surface) {
        // A plane of no width would never end the wrap, so it is skipped.
        // The position equal to the plane's size itself stays where it is; one that is not a
        // number goes to 0.
        const float vw = float(Surface->VirtualWidth());
        if (Surface->WrapHorizontal() && vw > 0 && !(m_x >= 0 && m_x <= vw))
            SetX(WrapPosition(m_x, vw));
        const float vh = float(Surface->VirtualHeight());
        if (Surface->WrapVertical() && vh > 0 && !(m_y >= 0 && m_y <= vh))
            SetY(WrapPosition(m_y, vh));
    }
    Moved = false;
}

TSpriteMover::~TSpriteMover() = default;

void TSpriteMover::InitSprite(TSprite *sprite)
{
    sprite->SetMoverData(nullptr);
}

void TSpriteMover::Notification(TComponent *component, TOperation operation)
{
    if (operation == TOperation::opRemove && component == Engine)
        Engine = nullptr;
}

TSpriteFactory::~TSpriteFactory() = default;

void TSpriteFactory::SetSpriteSurface(TSpriteSurface *surface)
{
    if (m_spriteSurface)
        RemoveFreeNotification(m_spriteSurface);
    m_spriteSurface = surface;
    if (m_spriteSurface)
        FreeNotification(m_spriteSurface);
    CheckBitDepth();
}

void TSpriteFactory::CheckBitDepth()
{
    if (m_spriteSurface && !SupportedBitDepths().Contains(m_spriteSurface->BitDepth())) {
        ShowKitMessage(u"This TSpriteFactory does not support the TSpriteSurface's BitDepth"_s);
        SetSpriteSurface(nullptr);
    }
}

void TSpriteFactory::Loaded()
{
    CheckBitDepth();
}

void TSpriteFactory::Notification(TComponent *component, TOperation operation)
{
    if (operation == TOperation::opRemove && component == m_spriteSurface)
        m_spriteSurface = nullptr;
}
