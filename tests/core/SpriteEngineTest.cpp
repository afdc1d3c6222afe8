/*
 * Tests how a sprite engine takes sprites in, steps, draws and frees them, reports collisions, and
 * links to surfaces and movers; a sprite factory's check of the surface depth is tested too. An
 * added sprite waits as pending until the next Update, which places the batch by ZOrder and fires
 * the add events, then moves the live sprites and finally frees the killed ones. Rendering the
 * surface runs such an Update as well as the drawing. Many tests read the outcome from one shared
 * log, written by the fixture's handlers and by the sprites themselves, so its entries show the
 * order of events.
 */
#include "GuiApplication.h"
#include "SpriteTestSupport.h"
#include "sprite/KitMessages.h"
#include "sprite/OffscreenCanvas.h"
#include "sprite/SpriteEngine.h"
#include "sprite/SpriteSurface.h"

#include <QMetaObject>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Lists sprites in index order, pending ones included. The cast holds because the tests that call
// this add only TBoxSprite objects.
QStringList Names(const TSpriteEngine &engine)
{
    QStringList out;
    for (qsizetype i = 0; i < engine.SpriteCount(); ++i)
        out.append(static_cast<TBoxSprite *>(engine.Sprites(i))->Name);
    return out;
}

// An engine on a 16-bit surface (no palette needed) with an event log.
class EngineFixture : public testing::Test
{
protected:
    EngineFixture()
    {
        surface.SetBitDepth(TBitDepth::bd16);
        surface.SetBounds(0, 0, 40, 20);
        engine.SetSpriteSurface(&surface);
        engine.OnAddSprite = [this](TComponent *, TSprite *s) {
            log.append(u"add "_s + static_cast<TBoxSprite *>(s)->Name);
        };
        engine.OnRemoveSprite = [this](TComponent *, TSprite *s) {
            log.append(u"remove "_s + static_cast<TBoxSprite *>(s)->Name);
        };
    }
    TBoxSprite *Add(const QString &name, int z = 0, int w = 4, int h = 4)
    {
        auto sprite = std::make_unique<TBoxSprite>(name, w, h, &log);
        sprite->ZOrder = z;
        // The engine now owns the sprite. The returned pointer is good only until the engine frees
        // it, so a test must not read through it after a removal.
        return static_cast<TBoxSprite *>(engine.AddSprite(std::move(sprite)));
    }
    // Members are destroyed in reverse order, so the log outlives the surface and the engine,
    // whose sprites hold a pointer to it.
    QStringList log;
    TSpriteSurface surface;
    TSpriteEngine engine;
};

} // namespace

TEST_F(EngineFixture, BatchOfEqualZOrderEndsReversed)
{
    Add(u"A"_s);
    Add(u"B"_s);
    Add(u"C"_s);
    EXPECT_EQ(engine.SpriteCount(), 3);
    EXPECT_EQ(Names(engine), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    // A goes in first, B lands before A, and C before B, because a newcomer goes before the first
    // sprite whose ZOrder is not lower.
    engine.Update();
    EXPECT_EQ(Names(engine), (QStringList{u"C"_s, u"B"_s, u"A"_s}));
    // Events follow the order of adding, not the final order in the list.
    EXPECT_EQ(log, (QStringList{u"add A"_s, u"add B"_s, u"add C"_s}));
    EXPECT_EQ(engine.Sprites(0)->Surface, &surface);
    EXPECT_EQ(engine.Sprites(0)->Engine, &engine);
}

TEST_F(EngineFixture, NewSpriteGoesBeforeEqualZOrder)
{
    Add(u"z1"_s, 1);
    Add(u"z5"_s, 5);
    Add(u"z9"_s, 9);
    engine.Update();
    // 5 stops at z5, the first ZOrder not below it; 12 finds none and goes to the end.
    Add(u"new5"_s, 5);
    Add(u"top"_s, 12);
    engine.Update();
    EXPECT_EQ(Names(engine), (QStringList{u"z1"_s, u"new5"_s, u"z5"_s, u"z9"_s, u"top"_s}));
}

// Batches of sprites with mixed ZOrders, over several updates, give the order of inserting
// each in turn before the first live sprite of the same or a higher ZOrder, and their events
// in the order they were added.
TEST_F(EngineFixture, BatchesOfMixedZOrdersGoWhereOneByOneInsertionPutsThem)
{
    struct Entry
    {
        QString Name;
        int Z;
    };
    QList<Entry> expected;
    int next = 0;
    for (const int batch : {1, 7, 0, 30, 5}) {
        QStringList added;
        for (int i = 0; i < batch; ++i, ++next) {
            // The ZOrders run through -2, 0, 2, -1, 1 and repeat, so they come unsorted and soon
            // give ties.
            const Entry entry{u"s"_s + QString::number(next), (next * 7) % 5 - 2};
            Add(entry.Name, entry.Z);
            added.append(u"add "_s + entry.Name);
            qsizetype at = 0;
            while (at < expected.size() && expected[at].Z < entry.Z)
                ++at;
            expected.insert(at, entry);
        }
        log.clear();
        engine.Update();
        QStringList names;
        for (const Entry &entry : std::as_const(expected))
            names.append(entry.Name);
        EXPECT_EQ(Names(engine), names) << "after a batch of " << batch;
        EXPECT_EQ(log, added);
    }
}

// A handler may add sprites, which join in the same Update after the batch, and may kill a
// sprite of the batch whose event has not fired yet: that one is freed without events, as a
// pending sprite killed is.
TEST_F(EngineFixture, HandlersThatAddOrKillDuringAdditionsKeepTheOneByOneResults)
{
    TBoxSprite *b = nullptr;
    engine.OnAddSprite = [this, &b](TComponent *, TSprite *s) {
        const QString name = static_cast<TBoxSprite *>(s)->Name;
        log.append(u"add "_s + name);
        if (name == u"A"_s) {
            engine.RemoveSprite(b);
            Add(u"D"_s);
        }
    };
    Add(u"A"_s);
    b = Add(u"B"_s);
    Add(u"C"_s);
    engine.Update();
    // B dies during A's event. C goes before A, and D, added by the handler, joins as a second
    // batch and goes before both.
    EXPECT_EQ(Names(engine), (QStringList{u"D"_s, u"C"_s, u"A"_s}));
    EXPECT_EQ(log, (QStringList{u"add A"_s, u"free B"_s, u"add C"_s, u"add D"_s}));
}

TEST_F(EngineFixture, LifetimeEndsInTheSameUpdate)
{
    TBoxSprite *s = Add(u"L"_s);
    // Lifetime counts moves: two Updates leave the sprite live, the third ends it. After that s
    // points to freed memory and only the log may be read.
    s->Lifetime = 3;
    engine.Update();
    engine.Update();
    EXPECT_EQ(s->Moves, 2);
    EXPECT_EQ(engine.SpriteCount(), 1);
    engine.Update(); // third move kills; the removal phase frees it
    EXPECT_EQ(engine.SpriteCount(), 0);
    // The remove event has to come before the freeing, since its handler still reads the sprite's
    // Name.
    EXPECT_EQ(log.filter(u"remove"_s), QStringList{u"remove L"_s});
    EXPECT_EQ(log.last(), u"free L"_s);
}

TEST_F(EngineFixture, KilledElsewhereMovesOnceMoreThenGoes)
{
    TBoxSprite *a = Add(u"A"_s);
    engine.Update();
    // Outside an Update, Kill just hides the sprite and queues its removal, so it can still be
    // read until the next Update.
    a->Kill();
    a->Kill(); // a second kill queues nothing
    EXPECT_FALSE(a->Visible);
    EXPECT_EQ(a->Moves, 1);
    engine.Update();
    EXPECT_EQ(engine.SpriteCount(), 0);
    EXPECT_EQ(log, (QStringList{u"add A"_s, u"remove A"_s, u"free A"_s}));
}

TEST_F(EngineFixture, PendingSpriteKilledIsFreedWithoutEvents)
{
    TBoxSprite *p = Add(u"P"_s);
    // P was never placed among the live sprites, so it gets no add event and, to match, no remove
    // event.
    engine.RemoveSprite(p);
    engine.Update();
    EXPECT_EQ(engine.SpriteCount(), 0);
    EXPECT_EQ(log, QStringList{u"free P"_s});
}

TEST_F(EngineFixture, ClearFreesAllWithoutEvents)
{
    Add(u"A"_s);
    engine.Update();
    // B is pending and killed, A is live: Clear has to free both kinds and drop the queued
    // removal.
    Add(u"B"_s)->Kill();
    engine.Clear();
    EXPECT_EQ(engine.SpriteCount(), 0);
    EXPECT_EQ(log, (QStringList{u"add A"_s, u"free A"_s, u"free B"_s}));
    engine.Update(); // the dropped removal entry must not touch freed memory
}

TEST_F(EngineFixture, InvisibleEngineStillUpdates)
{
    // Hiding the engine stops the drawing, so the log holds no draw entry, but Render still moves
    // the sprites and a Lifetime of 2 ends at the second call.
    engine.Visible = false;
    TBoxSprite *a = Add(u"A"_s);
    a->Lifetime = 2;
    surface.Render();
    EXPECT_EQ(a->Moves, 1);
    surface.Render();
    EXPECT_EQ(log, (QStringList{u"add A"_s, u"remove A"_s, u"free A"_s}));
}

TEST(Sprite, DirectionStaysInRange)
{
    // Angles are brought into the range from 0 up to but not including 360: -30 + 360 = 330, and
    // 360 becomes 0.
    const std::pair<float, float> cases[] = {{-30, 330}, {720, 0}, {359.5f, 359.5f}, {360, 0},
                                             {-720, 0}, {45, 45}};
    for (auto [in, out] : cases) {
        TBoxSprite s(u"s"_s, 1, 1);
        s.SetDirection(in);
        EXPECT_FLOAT_EQ(s.Direction(), out) << in;
    }
    TBoxSprite spinner(u"s"_s, 1, 1);
    // Move adds Spin: 340 + 50 = 390 becomes 30. Reversed, it subtracts: 30 - 50 = -20 becomes
    // 340.
    spinner.Spin = 50;
    spinner.SetDirection(340);
    spinner.Move();
    EXPECT_FLOAT_EQ(spinner.Direction(), 30);
    spinner.SpinReverse = true;
    spinner.Move();
    EXPECT_FLOAT_EQ(spinner.Direction(), 340);
}

TEST(Sprite, WrapsPositionsOnTheVirtualPlane)
{
    struct Case
    {
        float in, out;
    };
    // Whole plane sizes are added or taken off: -10 + 100 = 90, 250 - 200 = 50. The far edge
    // counts as inside, so 100 stays 100.
    const Case cases[] = {{-10, 90}, {250, 50}, {100, 100}, {0, 0}, {-200, 0}, {30.5f, 30.5f}};
    TSpriteSurface surface;
    surface.SetUseVirtualSize(true);
    surface.SetVirtualWidth(100);
    surface.SetVirtualHeight(100);
    surface.SetWrapHorizontal(true);
    for (const Case &c : cases) {
        TBoxSprite s(u"s"_s, 1, 1);
        s.Surface = &surface;
        s.SetX(c.in);
        s.SetY(c.in);
        s.Move();
        EXPECT_FLOAT_EQ(s.X(), c.out) << c.in;
        EXPECT_FLOAT_EQ(s.Y(), c.in) << "no vertical wrap";
        EXPECT_FALSE(s.Moved);
    }
    // A plane of no size is never wrapped (the loop would not end).
    surface.SetVirtualWidth(0);
    TBoxSprite s(u"s"_s, 1, 1);
    s.Surface = &surface;
    s.SetX(-5);
    s.Move();
    EXPECT_FLOAT_EQ(s.X(), -5);
}

TEST(Sprite, NonFiniteAndHugeValuesEndAtOnce)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TSpriteSurface surface;
    surface.SetUseVirtualSize(true);
    surface.SetVirtualWidth(100);
    surface.SetVirtualHeight(100);
    surface.SetWrapVertical(true);
    // Stepping by 360 degrees or by the plane's size would never end for these.
    for (const float in : {inf, -inf, nan, 1e30f, -1e30f, 3e9f, -3e9f}) {
        // At 1e30 a float cannot register a step of 360, and 3e9 is already beyond a 32-bit
        // integer; the sprite has to cope with both.
        TBoxSprite s(u"s"_s, 1, 1);
        s.Surface = &surface;
        s.SetDirection(in);
        EXPECT_TRUE(s.Direction() >= 0 && s.Direction() < 360) << in;
        if (!std::isfinite(in)) {
            EXPECT_EQ(s.Direction(), 0) << in;
        }
        s.Spin = in;
        s.Move();
        EXPECT_TRUE(s.Direction() >= 0 && s.Direction() < 360) << in;

        surface.SetWrapHorizontal(true);
        s.SetX(in);
        s.SetY(-in);
        s.Move();
        EXPECT_TRUE(s.X() >= 0 && s.X() <= 100) << in;
        EXPECT_TRUE(s.Y() >= 0 && s.Y() <= 100) << in;
        if (!std::isfinite(in)) {
            EXPECT_EQ(s.X(), 0) << in;
        }

        // Unwrapped, a position far off the plane is held where bounds cannot overflow.
        surface.SetWrapHorizontal(false);
        s.SetX(in);
        s.Move();
        const QPoint p = s.GetPosition();
        // The cap of 2^30 leaves room to add a width or an offset within 32 bits. Widening first
        // keeps abs from overflowing on the smallest int.
        EXPECT_LE(std::abs(qint64(p.x())), qint64(1) << 30) << in;
        TRect r;
        s.GetBounds(r);
        EXPECT_EQ(r.Right, p.x()) << in;
    }
}

TEST(Sprite, PositionTruncatesTowardZeroAndRectsFollowOffsets)
{
    TSpriteSurface surface;
    surface.SetUseVirtualSize(true);
    surface.SetVirtualWidth(1000);
    surface.SetVirtualHeight(1000);
    surface.SetOffsetX(100);
    surface.SetOffsetY(50);
    TBoxSprite s(u"s"_s, 10, 5);
    s.Surface = &surface;
    s.SetX(-2.7f);
    s.SetY(3.9f);
    EXPECT_EQ(s.GetPosition(), QPoint(-2, 3));
    EXPECT_EQ(s.Width(), 10);
    EXPECT_EQ(s.Height(), 5);
    // Left is -2 - 100 = -102 and, with the last column counted in, right is -102 + 10 - 1 = -93.
    // Top is 3 - 50 = -47 and bottom -47 + 5 - 1 = -43.
    EXPECT_EQ(s.ScreenRect(), (TRect{-102, -47, -93, -43}));
    s.CollisionMargins = {1, 2, 3, 4};
    // The first two margins move left and top inwards; the third comes off the bottom, -43 - 3 =
    // -46, and the fourth off the right, -93 - 4 = -97.
    EXPECT_EQ(s.CollisionRect(), (TRect{-101, -45, -97, -46}));
}

TEST_F(EngineFixture, DrawsOnlySpritesThatMeetTheFrame)
{
    struct Case
    {
        const char *name;
        float x, y;
        bool drawn;
    };
    // Frame is 40 x 20; sprites are 4 x 4. A sprite whose last column or row is the frame's
    // first is drawn: skipping it would leave a seam of one pixel at the left or top.
    const Case cases[] = {{"inside", 10, 10, true},       {"right edge at -1", -4, 5, false},
                          {"right edge at 0", -3, 5, true}, {"right edge at 1", -2, 5, true},
                          {"left edge at width", 40, 5, false}, {"left edge at 39", 39, 5, true},
                          {"above", 5, -4, false},        {"bottom edge at 0", 5, -3, true},
                          {"bottom edge at 1", 5, -2, true}, {"top edge at height", 5, 20, false}};
    // A sprite 4 wide ends at x + 3, so x = -4 ends at -1 and is skipped, while -3 ends at 0 and
    // is drawn. The names are the keys into the log, so they must differ.
    for (const Case &c : cases) {
        TBoxSprite *s = Add(QString::fromLatin1(c.name));
        s->SetX(c.x);
        s->SetY(c.y);
    }
    surface.Render();
    for (const Case &c : cases)
        EXPECT_EQ(log.contains(u"draw "_s + QString::fromLatin1(c.name)), c.drawn) << c.name;
}

TEST_F(EngineFixture, YieldHandlesQueuedMessagesBetweenSprites)
{
    EnsureGuiApplication();
    engine.Yield = true;
    Add(u"A"_s);
    Add(u"B"_s);
    engine.Update();
    QObject context;
    QMetaObject::invokeMethod(&context, [this] { log.append(u"message"_s); }, Qt::QueuedConnection);
    log.clear();
    surface.Render();
    EXPECT_EQ(log.mid(0, 3), (QStringList{u"draw B"_s, u"message"_s, u"draw A"_s}));
}

TEST_F(EngineFixture, CollisionsBetweenLiveVisibleSprites)
{
    QStringList hits;
    engine.OnCollision = [&hits](TSpriteEngine *, TSprite *p, TSprite *q) {
        hits.append(static_cast<TBoxSprite *>(p)->Name + u"-"_s + static_cast<TBoxSprite *>(q)->Name);
    };
    // The engine is its own partner, so its sprites are tested against each other.
    engine.AddCollisionEngine(&engine);
    TBoxSprite *a = Add(u"A"_s);
    TBoxSprite *b = Add(u"B"_s);
    TBoxSprite *c = Add(u"C"_s);
    TBoxSprite *d = Add(u"D"_s);
    a->SetX(0);
    b->SetX(2);  // overlaps A
    c->SetX(10); // alone
    d->SetX(3);  // overlaps A and B, but invisible
    d->Visible = false;
    surface.Render(); // live order D, C, B, A
    // A covers columns 0 to 3 and B 2 to 5. The pair is reported once, with the sprite earlier in
    // live order first, so no A-B follows.
    EXPECT_EQ(hits, QStringList{u"B-A"_s});

    {
        TSpriteEngine other;
        engine.AddCollisionEngine(&other);
    } // a destroyed partner leaves the list
    EXPECT_EQ(engine.CollisionEngines().size(), 1);
}

namespace {
class StepMover : public TSpriteMover
{
public:
    void MoveSprite(TSprite *sprite) override { sprite->SetX(sprite->X() + 1); }
};
struct Tag : TMoverData
{
};
} // namespace

TEST_F(EngineFixture, MoverPreparesAndMovesSprites)
{
    StepMover mover;
    int inits = 0;
    mover.OnInitSprite = [&inits](TComponent *, TSprite *) { ++inits; };
    TBoxSprite *live = Add(u"live"_s);
    live->SetMoverData(std::make_unique<Tag>());
    engine.Update();
    // Setting a mover prepares the live sprites at once: old mover data goes, Moved is set and
    // OnInitSprite fires.
    engine.SetSpriteMover(&mover);
    EXPECT_EQ(mover.Engine, &engine);
    EXPECT_EQ(live->Mover, &mover);
    EXPECT_EQ(live->MoverData(), nullptr);
    EXPECT_TRUE(live->Moved);
    auto pending = std::make_unique<TBoxSprite>(u"pending"_s, 1, 1);
    pending->SetMoverData(std::make_unique<Tag>());
    // A sprite added later is prepared in AddSprite, before it is live, which makes the second
    // init.
    TSprite *p = engine.AddSprite(std::move(pending));
    EXPECT_EQ(p->MoverData(), nullptr);
    EXPECT_EQ(inits, 2);
    engine.Update();
    EXPECT_FLOAT_EQ(live->X(), 1);
    EXPECT_FLOAT_EQ(p->X(), 1);
}

TEST(SpriteEngine, LinksToSurfaceFollowLifetimes)
{
    // Held by pointers so that the test can end an engine before its surface and a surface before
    // its engine.
    auto surface = std::make_unique<TSpriteSurface>();
    auto low = std::make_unique<TSpriteEngine>();
    TSpriteEngine high;
    low->SetPriority(100);
    high.SetPriority(101);
    low->SetSpriteSurface(surface.get());
    high.SetSpriteSurface(surface.get());
    EXPECT_EQ(surface->Engines(), (QList<TSpriteEngine *>{&high, low.get()}));
    low->SetPriority(200);
    EXPECT_EQ(surface->Engines().first(), low.get());
    high.SetSpriteSurface(surface.get()); // registering twice keeps one entry
    EXPECT_EQ(surface->Engines().size(), 2);
    low.reset();
    EXPECT_EQ(surface->Engines(), QList<TSpriteEngine *>{&high});
    high.AddSprite(std::make_unique<TBoxSprite>(u"s"_s, 1, 1));
    high.Update();
    // A dying surface must clear the link in the engine and in its live sprites, or both would
    // keep a dangling pointer.
    surface.reset();
    EXPECT_EQ(high.SpriteSurface(), nullptr);
    EXPECT_EQ(high.Sprites(0)->Surface, nullptr);
}

namespace {
class EightBitFactory : public TSpriteFactory
{
public:
    TBitDepths SupportedBitDepths() const override { return {TBitDepth::bd8}; }
    std::unique_ptr<TSprite> CreateSprite() override
    {
        return std::make_unique<TBoxSprite>(u"made"_s, 1, 1);
    }
};
} // namespace

TEST(SpriteFactory, RefusesSurfaceOfUnsupportedDepth)
{
    QStringList messages;
    const TKitMessageHook previous =
        SetKitMessageHook([&messages](const QString &m) { messages.append(m); });
    TSpriteSurface surface;
    EightBitFactory factory;
    // Before Loaded the link is accepted unchecked; Loaded compares the depths, gives the message
    // and drops the surface.
    factory.SetSpriteSurface(&surface);
    EXPECT_EQ(factory.SpriteSurface(), &surface);
    surface.SetBitDepth(TBitDepth::bd16);
    factory.Loaded();
    EXPECT_EQ(factory.SpriteSurface(), nullptr);
    EXPECT_EQ(messages,
              QStringList{u"This TSpriteFactory does not support the TSpriteSurface's BitDepth"_s});
    EXPECT_TRUE(factory.BitDepths().Contains(TBitDepth::bd8));
    EXPECT_FALSE(factory.BitDepths().Contains(TBitDepth::bd15));
    // The hook refers to the local messages list and must not stay set after that list is gone.
    SetKitMessageHook(previous);
}

namespace {
// A box that reports its changes, so that its engine may rest while it sits still.
class TStillBox : public TBoxSprite
{
public:
    using TBoxSprite::TBoxSprite;
    bool ReportsChanges() const override { return true; }
};
} // namespace

TEST_F(EngineFixture, EngineOfStillSpritesRestsAndEveryStirringChangeWakesIt)
{
    surface.SetUseVirtualSize(true);
    surface.SetVirtualWidth(100);
    surface.SetVirtualHeight(100);
    auto add = [this](float x) {
        auto sprite = std::make_unique<TStillBox>(u"still"_s, 2, 2);
        sprite->SetX(x);
        return static_cast<TBoxSprite *>(engine.AddSprite(std::move(sprite)));
    };
    TBoxSprite *a = add(10);
    TBoxSprite *b = add(20);
    engine.Update();
    EXPECT_EQ(a->Moves, 1);
    EXPECT_TRUE(engine.Resting());
    engine.Update();
    engine.Update();
    EXPECT_EQ(a->Moves + b->Moves, 2) << "a resting engine does not step its sprites";

    StepMover mover;
    struct Case
    {
        const char *what;
        std::function<void()> change;
        std::function<bool()> stepped; // what the next Update must have done
        std::function<void()> after = [] {};
    };
    TBoxSprite *added = nullptr;
    // The cases run in order and each starts from the state the last one left: a's X goes 10, 30,
    // 50, 10, 11, 12, 35. Reordering them changes the expected numbers.
    const Case cases[] = {
        // An ended lifetime frees the sprite in the same Update.
        {"lifetime", [&] { b->Lifetime = 1; }, [&] { return engine.LiveCount() == 1; }},
        {"spin", [&] { a->Spin = 30; }, [&] { return a->Direction() == 30; }},
        {"position outside a wrapped plane",
         [&] {
             surface.SetWrapHorizontal(true);
             a->SetX(130);
         },
         [&] { return a->X() == 30; }},
        {"wrapping turned on",
         [&] {
             surface.SetWrapHorizontal(false);
             engine.Update();
             a->SetX(150);
             // With wrapping off this Update leaves X at 150, so only turning wrapping on can
             // cause the step to 50.
             engine.Update();
             surface.SetWrapHorizontal(true);
         },
         [&] { return a->X() == 50; }},
        {"plane made smaller", [&] { surface.SetVirtualWidth(40); }, [&] { return a->X() == 10; }},
        {"mover given to the engine", [&] { engine.SetSpriteMover(&mover); }, [&] { return a->X() == 11; },
         [&] { engine.SetSpriteMover(nullptr); }},
        {"mover of one sprite", [&] { a->Mover = &mover; }, [&] { return a->X() == 12; },
         [&] { a->Mover = nullptr; }},
        {"sprite moved by hand", [&] { a->SetX(-5); }, [&] { return a->X() == 35; }},
        {"sprite added", [&] { added = add(99); }, [&] { return added->X() == 19; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        engine.Update();
        EXPECT_TRUE(c.stepped());
        // Takes the mover away before another Update can step X.
        c.after();
        // A spinning sprite would keep the engine from resting.
        a->Spin = 0;
        // Uses up the work left by these changes; the next Update must then step nothing.
        engine.Update();
        const int moves = a->Moves;
        engine.Update();
        EXPECT_TRUE(engine.Resting());
        EXPECT_EQ(a->Moves, moves) << "rests again once nothing is left to do";
    }

    // A sprite that cannot tell its changes is stepped in every frame.
    TBoxSprite *silent = Add(u"silent"_s);
    engine.Update();
    engine.Update();
    // One such sprite keeps the whole engine awake.
    EXPECT_EQ(silent->Moves, 2);
    EXPECT_FALSE(engine.Resting());
}
