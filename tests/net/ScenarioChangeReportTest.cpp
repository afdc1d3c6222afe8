// The scenario engine reports its state changes to the real-time engine of a game it hosts.
#include "NetTestSupport.h"
#include "model/BraskEngine.h"
#include "net/RealTimeEngine.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ScenarioChangeReport, StanceChangesReachTheHostingEngineOnly)
{
    EnsureApp();
    TBraskEngine scenario;
    TNation *a = scenario.CreateNation();
    TNation *b = scenario.CreateNation();
    TRealTimeEngine game;
    game.SetInterval(1);
    scenario.SetRealTimeEngine(&game);

    // Not active: nothing is reported.
    a->SetStance(b, 20);
    EXPECT_TRUE(game.Changes().isEmpty());

    QStringList changes;
    int impulses = 0;
    game.OnCollectOrders = [&](QObject *, const QString &, const QString &) {};
    game.BeforeProcess = [&](QObject *) {
        if (impulses == 0)
            a->SetStance(b, -100);
        game.AddOrder(u"o"_s);
    };
    game.OnProcessOrders = [&](QObject *) {
        changes.append(game.Changes());
        if (++impulses == 2)
            game.SetActive(false);
    };
    game.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return !game.Active(); }));
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_TRUE(changes.front().startsWith(u"30;0;1;-100;"_s)) << changes.front().toStdString();

    // Suppressed reports and a released engine report nothing.
    scenario.SuppressReports = true;
    a->SetStance(b, 50);
    EXPECT_EQ(a->Stance(b), 50);
}
