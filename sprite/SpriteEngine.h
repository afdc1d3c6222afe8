#pragma once

#include "sprite/Sprite.h"

#include <QList>
#include <memory>
#include <vector>

// Owns a list of sprites and, once per frame for its surface, adds the pending ones, moves
// them all, removes the killed ones and draws the visible ones in ZOrder.
class TSpriteEngine : public TComponent
{
public:
    TSpriteEngine();
    ~TSpriteEngine() override;
    TSpriteEngine(const TSpriteEngine &) = delete;
    TSpriteEngine &operator=(const TSpriteEngine &) = delete;

    TSpriteSurface *SpriteSurface() const { return m_spriteSurface; }
    void SetSpriteSurface(TSpriteSurface *surface);

    TSpriteMover *SpriteMover() const { return m_spriteMover; }
    void SetSpriteMover(TSpriteMover *mover);

    qint32 Priority() const { return m_priority; }
    void SetPriority(qint32 value);

    bool ClickSprites = true;
    bool RandomizeStartingPosition = false;
    bool Yield = false;
    // An invisible engine draws nothing but still updates.
    TDrawnValue<bool, TSpriteEngine> Visible{this, true};
    TCollisionEvent OnCollision;
    TSpriteEvent OnRemoveSprite;
    TSpriteEvent OnAddSprite;
    // Partners of the collision test; the engine itself may be one of them.
    const QList<TSpriteEngine *> &CollisionEngines() const { return m_collisionEngines; }
    void AddCollisionEngine(TSpriteEngine *engine);
    void RemoveCollisionEngine(TSpriteEngine *engine);

    // Takes ownership; the sprite joins the live list at the next Update.
    TSprite *AddSprite(std::unique_ptr<TSprite> sprite);
    // Kills the sprite; it is freed at the next Update.
    void RemoveSprite(TSprite *sprite);
    // Live sprites first, then the pending ones in the order added.
    TSprite *Sprites(qsizetype i) const;
    qsizetype SpriteCount() const { return qsizetype(m_sprites.size() + m_pendingAdds.size()); }
    qsizetype LiveCount() const { return qsizetype(m_sprites.size()); }
    // Frees every sprite without events.
    void Clear();

    void Update();
    virtual void RenderSprites(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas);
    void CheckCollisions();

    // Called by a sprite when it is killed.
    void QueueRemoval(TSprite *sprite);
    // What the engine draws changed: its surface draws the next frame.
    void Changed();
    // Counts the changes reported through Changed(), its sprites' included: an engine drew
    // the same picture at the same view while it stays the same.
    quint64 Revision() const { return m_revision; }
    // Live sprites that cannot report their changes.
    qsizetype UnreportedSprites() const { return m_unreportedSprites; }
    // A sprite has something to do in its next step, or the plane they wrap on changed: the
    // next Update moves every sprite again.
    void Stir() { m_resting = false; }
    // Whether the last Update found nothing that the next step of any sprite would do (every
    // sprite reports its changes and has no lifetime, spin or mover): Update then skips it.
    bool Resting() const { return m_resting; }
    // Whether a live, visible sprite that does not report its changes meets `clip` (window
    // pixels) in a visible engine: such a sprite is drawn in every frame.
    bool ShowsUnreportedSprite(const TRect &clip) const;

protected:
    void Notification(TComponent *component, TOperation operation) override;

private:
    // A sprite merged into the live list in this Update's additions that an earlier added
    // sprite's handler killed before its own event: it is freed without events, as it would
    // have been had it still been pending. False when it is no longer live.
    bool DropAddedSprite(TSprite *sprite);

    TSpriteSurface *m_spriteSurface = nullptr;
    std::vector<std::unique_ptr<TSprite>> m_sprites;
    std::vector<std::unique_ptr<TSprite>> m_pendingAdds;
    std::vector<TSprite *> m_pendingRemovals;
    TSpriteMover *m_spriteMover = nullptr;
    qint32 m_priority = 0;
    QList<TSpriteEngine *> m_collisionEngines;
    qsizetype m_unreportedSprites = 0; // live sprites whose ReportsChanges() is false
    bool m_resting = false;
    bool m_clearedDuringAdds = false; // Clear ran while OnAddSprite handlers did
    quint64 m_revision = 0;
};
