/*
 * Owns a list of sprites and takes them through each frame: Update merges new sprites, moves the
 * live ones and frees the dead, RenderSprites draws them in list order, and CheckCollisions
 * reports pairs that meet. Additions and kills are queued, so event handlers may ask for them
 * while a list is being walked; Update carries them out. The live list is sorted by the ZOrder
 * each sprite had when it was merged. Changed counts revisions and invalidates the surface, while
 * m_resting lets Update skip the moves when no sprite has anything to do.
 */
#include "sprite/SpriteEngine.h"

#include "sprite/OffscreenCanvas.h"
#include "sprite/SpriteSurface.h"

#include <algorithm>
#include <iterator>


TSpriteEngine::TSpriteEngine() = default;

TSpriteEngine::~TSpriteEngine()
{
    // Clear reports the change through the surface, so it runs while the engine is still attached.
    // OnRemoveSprite is not called for these sprites.
    Clear();
    if (m_spriteSurface)
        m_spriteSurface->RemoveEngine(this);
}

void TSpriteEngine::SetSpriteSurface(TSpriteSurface *surface)
{
    // This call reaches the old surface, which has to redraw without the sprites; the one at the
    // end reaches the new surface.
    Changed();
    Stir();
    if (m_spriteSurface && m_spriteSurface != surface) {
        m_spriteSurface->RemoveEngine(this);
        RemoveFreeNotification(m_spriteSurface);
    }
    m_spriteSurface = surface;
    if (surface) {
        FreeNotification(surface);
        surface->AddEngine(this);
    }
    for (auto &sprite : m_sprites)
        sprite->Surface = surface;
    Changed();
}

void TSpriteEngine::Changed()
{
    // The revision goes up even when there is no surface to invalidate.
    ++m_revision;
    if (m_spriteSurface)
        m_spriteSurface->Invalidate();
}

bool TSpriteEngine::ShowsUnreportedSprite(const TRect &clip) const
{
    // m_unreportedSprites counts the live sprites whose ReportsChanges is false, so the usual zero
    // saves the walk. It goes up at the merge and down at removal, so a sprite's answer must stay
    // the same while it is live.
    if (m_unreportedSprites == 0 || !Visible)
        return false;
    for (const auto &sprite : m_sprites)
        if (!sprite->ReportsChanges() && sprite->Visible && SpriteMeetsClip(sprite->ScreenRect(), clip))
            return true;
    return false;
}

void TSpriteEngine::SetPriority(qint32 value)
{
    m_priority = value;
    if (m_spriteSurface)
        m_spriteSurface->SortEngines();
}

void TSpriteEngine::SetSpriteMover(TSpriteMover *mover)
{
    if (m_spriteMover && m_spriteMover != mover)
        RemoveFreeNotification(m_spriteMover);
    m_spriteMover = mover;
    Stir();
    if (mover) {
        // Lets Notification clear the pointers to the mover when it is destroyed.
        FreeNotification(mover);
        mover->Engine = this;
    }
    for (auto &sprite : m_sprites) {
        // The old data belongs to the previous mover, so it goes before the new mover prepares the
        // sprite. Setting the same mover again also starts its sprites afresh.
        sprite->SetMoverData(nullptr);
        sprite->Mover = mover;
        if (mover) {
            mover->InitSprite(sprite.get());
            // The handler runs after InitSprite, so it can adjust what the mover has set up.
            if (mover->OnInitSprite)
                mover->OnInitSprite(mover, sprite.get());
        }
        sprite->Moved = true;
    }
}

// Takes ownership of a sprite, which must not be null, and returns a plain pointer to it. The
// sprite is not moved or drawn, and OnAddSprite is not called, until an Update has merged it.
TSprite *TSpriteEngine::AddSprite(std::unique_ptr<TSprite> owned)
{
    TSprite *sprite = owned.get();
    // The surface has to be set before RandomizePosition, which does nothing without one.
    sprite->Surface = m_spriteSurface;
    sprite->Engine = this;
    sprite->SetMoverData(nullptr);
    if (RandomizeStartingPosition)
        sprite->RandomizePosition();
    if (m_spriteMover) {
        sprite->Mover = m_spriteMover;
        m_spriteMover->InitSprite(sprite);
        if (m_spriteMover->OnInitSprite)
            m_spriteMover->OnInitSprite(m_spriteMover, sprite);
    }
    m_pendingAdds.push_back(std::move(owned));
    return sprite;
}

void TSpriteEngine::RemoveSprite(TSprite *sprite)
{
    // Marks the sprite dead, which leads back to QueueRemoval. The sprite itself stays in memory
    // until Update frees it, so a handler may still hold its pointer.
    sprite->SetDead(true);
}

void TSpriteEngine::QueueRemoval(TSprite *sprite)
{
    // A sprite revived with SetDead(false) and killed again arrives here twice; a second entry
    // would outlive the sprite.
    if (std::find(m_pendingRemovals.begin(), m_pendingRemovals.end(), sprite)
        == m_pendingRemovals.end())
        m_pendingRemovals.push_back(sprite);
}

TSprite *TSpriteEngine::Sprites(qsizetype i) const
{
    // Indexes run through the live sprites and then the pending ones: with 5 live and 2 pending,
    // index 6 is the second pending sprite. An index past both makes at() throw.
    const auto live = qsizetype(m_sprites.size());
    if (i < live)
        return m_sprites[size_t(i)].get();
    return m_pendingAdds.at(size_t(i - live)).get();
}

void TSpriteEngine::Clear()
{
    // Tells an Update whose OnAddSprite handler called Clear that its list of added sprites now
    // points to freed objects.
    m_clearedDuringAdds = true;
    // Pending sprites have never been drawn, so dropping them alone changes nothing on the
    // surface.
    if (!m_sprites.empty())
        Changed();
    m_unreportedSprites = 0;
    m_pendingRemovals.clear();
    m_sprites.clear();
    m_pendingAdds.clear();
}

// Runs the additions, moves and removals of one frame in that order. A sprite whose Lifetime runs
// out in its Move is therefore freed in the same call, while one added during the moves waits for
// the next.
void TSpriteEngine::Update()
{
    // Additions: each goes before the first live sprite of the same or a higher ZOrder, so a
    // later addition goes before an earlier one of the same ZOrder. The pending sprites are
    // sorted into that order and merged into the live list in one pass. Handlers may add
    // further sprites, which are taken in the next round; a sprite killed before it became
    // live (also by the handler of one added before it) is freed here, without events.
    while (!m_pendingAdds.empty()) {
        std::vector<std::unique_ptr<TSprite>> batch;
        // The swap leaves an empty queue for sprites that handlers add during this round.
        batch.swap(m_pendingAdds);
        std::erase_if(batch, [this](const std::unique_ptr<TSprite> &sprite) {
            if (!sprite->Dead())
                return false;
            // The removal queue holds plain pointers, so the entry must go along with the sprite.
            std::erase(m_pendingRemovals, sprite.get());
            return true;
        });
        // Keeps the order of the AddSprite calls for the events, as the batch itself is about to
        // be reordered.
        std::vector<TSprite *> added;
        added.reserve(batch.size());
        for (const auto &sprite : batch)
            added.push_back(sprite.get());
        // Reversing before a stable sort puts later additions first among equals. Pending a(3),
        // b(2), c(3) become b, c, a, and merged into live sprites of ZOrder 1, 3, 3 give 1, b, c,
        // a, 3, 3.
        std::reverse(batch.begin(), batch.end());
        std::stable_sort(batch.begin(), batch.end(),
                         [](const auto &a, const auto &b) { return a->ZOrder < b->ZOrder; });
        std::vector<std::unique_ptr<TSprite>> merged;
        merged.reserve(m_sprites.size() + batch.size());
        auto live = m_sprites.begin();
        for (auto &sprite : batch) {
            for (; live != m_sprites.end() && (*live)->ZOrder < sprite->ZOrder; ++live)
                merged.push_back(std::move(*live));
            merged.push_back(std::move(sprite));
        }
        std::move(live, m_sprites.end(), std::back_inserter(merged));
        m_sprites.swap(merged);
        // Reset just before the handlers run, so that a Clear made earlier does not end this
        // round.
        m_clearedDuringAdds = false;
        for (TSprite *sprite : added) {
            if (!sprite->ReportsChanges())
                ++m_unreportedSprites;
        }
        Changed();
        Stir();
        for (TSprite *sprite : added) {
            if (m_clearedDuringAdds)
                break; // the sprites of this round are gone
            // A handler called earlier in this round may have killed this sprite; it then goes
            // without events of its own.
            if (sprite->Dead() && DropAddedSprite(sprite))
                continue;
            if (OnAddSprite)
                OnAddSprite(this, sprite);
        }
    }

    // Moves, dead and invisible sprites included. Index-based: a handler may add sprites.
    // An engine whose sprites all sit still, as the zones of a map do, skips the walk: on a
    // large map it is most of what an idle frame costs.
    if (!m_resting) {
        // Anything stirred while the walk runs (a handler changing another sprite) keeps the
        // engine walking in the next frame.
        m_resting = true;
        bool canRest = m_unreportedSprites == 0;
        for (size_t i = 0; i < m_sprites.size(); ++i) {
            TSprite *sprite = m_sprites[i].get();
            sprite->Move();
            // Read after Move, so a lifetime that has just run out no longer counts. Sprites that
            // do not report their changes must be moved in every frame and rule out resting from
            // the start.
            canRest = canRest && sprite->Lifetime <= 0 && !(sprite->Spin > 0) && !sprite->Mover;
        }
        // Both must hold: nothing was stirred during the walk and no sprite has steps left. A
        // position wrapped in Move, for instance, stirs the engine and costs one more walk.
        m_resting = m_resting && canRest;
    }

    // Removals.
    while (!m_pendingRemovals.empty()) {
        TSprite *sprite = m_pendingRemovals.front();
        // The entry is taken out before the handler runs, since the handler may queue further
        // removals.
        m_pendingRemovals.erase(m_pendingRemovals.begin());
        auto owns = [sprite](const auto &s) { return s.get() == sprite; };
        auto live = std::find_if(m_sprites.begin(), m_sprites.end(), owns);
        if (live != m_sprites.end()) {
            // The handler is called while the sprite still exists, so it can read it one last
            // time.
            if (OnRemoveSprite)
                OnRemoveSprite(this, sprite);
            // The handler may have changed the list: look the sprite up again.
            live = std::find_if(m_sprites.begin(), m_sprites.end(), owns);
            if (live != m_sprites.end()) {
                // Asked before the erase, which destroys the sprite.
                if (!(*live)->ReportsChanges())
                    --m_unreportedSprites;
                m_sprites.erase(live);
                Changed();
            }
            continue;
        }
        // A sprite killed while still pending was never announced or drawn, so it is freed without
        // an event or a redraw.
        auto pending = std::find_if(m_pendingAdds.begin(), m_pendingAdds.end(), owns);
        if (pending != m_pendingAdds.end())
            m_pendingAdds.erase(pending);
    }
}

// Frees a sprite that died between its merge and its own OnAddSprite event. Returns false when it
// is not in the live list.
bool TSpriteEngine::DropAddedSprite(TSprite *sprite)
{
    auto live = std::find_if(m_sprites.begin(), m_sprites.end(),
                             [sprite](const auto &s) { return s.get() == sprite; });
    if (live == m_sprites.end())
        return false;
    std::erase(m_pendingRemovals, sprite);
    if (!sprite->ReportsChanges())
        --m_unreportedSprites;
    m_sprites.erase(live);
    Changed();
    return true;
}

void TSpriteEngine::RenderSprites(OffscreenCanvas *canvas, TDIBCanvas *dibCanvas)
{
    if (!Visible || !m_spriteSurface)
        return;
    // `canvas` may be null, and the clip then comes from the pixel buffer, which must be given.
    const TRect clip = canvas ? canvas->ClipRect()
                              : TRect{0, 0, dibCanvas->Width(), dibCanvas->Height()};
    // Index-based: a Yield may let handlers add sprites, which only join at the next Update.
    for (size_t i = 0; i < m_sprites.size(); ++i) {
        TSprite *sprite = m_sprites[i].get();
        if (sprite->Visible && SpriteMeetsClip(sprite->ScreenRect(), clip))
            sprite->Render(canvas, dibCanvas);
        if (Yield && m_spriteSurface)
            m_spriteSurface->ProcessMessages();
        // Handlers run by ProcessMessages may detach the surface, and drawing then stops at once.
        if (!m_spriteSurface)
            return;
    }
}

void TSpriteEngine::CheckCollisions()
{
    if (!OnCollision)
        return;
    auto alive = [](const TSprite *s) { return s->Visible && !s->Dead(); };
    for (TSpriteEngine *partner : std::as_const(m_collisionEngines)) {
        for (size_t i = 0; i < m_sprites.size(); ++i) {
            TSprite *p = m_sprites[i].get();
            if (!alive(p))
                continue;
            // Within one engine each pair is tested once and no sprite meets itself: three sprites
            // give (0, 1), (0, 2) and (1, 2). Against another engine the whole list is tested.
            const size_t from = partner == this ? i + 1 : 0;
            for (size_t j = from; j < partner->m_sprites.size(); ++j) {
                TSprite *q = partner->m_sprites[j].get();
                // The first sprite passed is from this engine, the second from the partner. A kill
                // made in the handler is merely queued, so both pointers stay valid after it.
                if (alive(q) && RectsMeet(q->CollisionRect(), p->CollisionRect()))
                    OnCollision(this, p, q);
            }
        }
    }
}

void TSpriteEngine::AddCollisionEngine(TSpriteEngine *engine)
{
    // The engine may be added to its own list, which turns on collisions among its own sprites.
    if (!engine || m_collisionEngines.contains(engine))
        return;
    m_collisionEngines.append(engine);
    if (engine != this)
        FreeNotification(engine);
}

void TSpriteEngine::RemoveCollisionEngine(TSpriteEngine *engine)
{
    m_collisionEngines.removeAll(engine);
}

void TSpriteEngine::Notification(TComponent *component, TOperation operation)
{
    if (operation != TOperation::opRemove)
        return;
    m_collisionEngines.removeIf([component](TSpriteEngine *e) { return e == component; });
    if (component == m_spriteSurface) {
        m_spriteSurface = nullptr;
        for (auto &sprite : m_sprites)
            sprite->Surface = nullptr;
        // Pending sprites received the surface in AddSprite, so they too must lose it before it is
        // gone.
        for (auto &sprite : m_pendingAdds)
            sprite->Surface = nullptr;
    }
    // Sprites call their mover in each Move, so none may keep a pointer to one being destroyed.
    if (component == m_spriteMover) {
        m_spriteMover = nullptr;
        for (auto &sprite : m_sprites)
            sprite->Mover = nullptr;
        for (auto &sprite : m_pendingAdds)
            sprite->Mover = nullptr;
    }
}
