// A property of every save: the generated sample, edited through the model with hostile texts
// and numbers, either is refused with a message (and the old file stays) or reads back as the
// model it was saved from, apart from the order of border entries.
#include "CurrentFolder.h"
#include "QtPrinters.h"
#include "model/text/AnsiText.h"
#include "model/ScenarioSave.h"
#include "tools/generator/Generator.h"
#include "tools/generator/ScenarioJson.h"
#include "tools/generator/ScenarioLoader.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Makes random changes to a loaded scenario, drawing each choice from the generator it is given.
// It holds that generator by reference, so the edits and the test's own draws share one sequence,
// and the generator must outlive this object.
class Edits
{
public:
    explicit Edits(std::mt19937 &random) : m_random(random) {}

    // Makes one edit, chosen among twelve kinds: Pick(12) gives 0 to 11, and 11 lands in the
    // default branch. Values are stored in the model without asking whether a save could hold
    // them, since judging that is the save's work here.
    void Apply(TBraskEngine &e)
    {
        switch (Pick(12)) {
        case 0: AnyNation(e)->SetName(Text()); break;
        case 1: {
            TNation *n = AnyNation(e);
            switch (Pick(4)) {
            case 0: n->SetAlliance(Text()); break;
            case 1: n->SetPossessive(Text()); break;
            case 2: n->SetAIScript(Text()); break;
            default: n->SetFlagFile(Text()); break;
            }
            break;
        }
        case 2: AnyNation(e)->SetTechLevel(Pick(UnitTypeCount), Single()); break;
        case 3: {
            TNation *n = AnyNation(e);
            // Pick(256) - 128 spans -128 to 127, the limits of a signed byte.
            n->SetStanceEntry(Pick(e.NationCount()), Pick(256) - 128);
            n->SetNeutrality(Integer());
            n->SetDiplomatic(Integer());
            n->SetStability(Integer());
            break;
        }
        case 4: {
            TBraskZone *z = AnyZone(e);
            z->SetValue(Integer());
            z->SetResources(Single());
            z->SetForceCount(Pick(8), Pick(UnitTypeCount), quint16(Pick(65536)));
            // Reaches 299, so some values do not fit in a byte.
            z->SetTerrainDefense(Pick(300));
            z->SetPort(Pick(2));
            break;
        }
        case 5: {
            TBraskZone *z = AnyZone(e);
            // One time in four the zone loses its owner. The original owner is then either that
            // same choice, null included, or a nation drawn separately, so the two can disagree.
            TNation *n = Pick(4) == 0 ? nullptr : AnyNation(e);
            z->SetOwner(n);
            z->SetOriginalOwner(Pick(2) ? n : AnyNation(e));
            z->SetCapital(Pick(3) == 0);
            break;
        }
        case 6: {
            TBraskZone *z = AnyZone(e);
            // A zone without neighbours must be skipped: Pick(0) returns 0, which would ask for a
            // first neighbour that does not exist.
            if (z->NeighborCount() > 0)
                z->SetBorderDefense(z->BraskNeighbors(Pick(z->NeighborCount())), Pick(20) - 5);
            break;
        }
        case 7: {
            // Needs at least one event in the sample, because Pick answers 0 for an empty list
            // too. The victory conditions and reinforcements below are indexed in the same way.
            TRandomEvent *r = e.RandomEvents[Pick(int(e.RandomEvents.Count()))];
            switch (Pick(4)) {
            case 0: r->Title = Text(); break;
            case 1: r->Description = Text(); break;
            case 2: r->LocationTarget = Text(); break;
            default: r->Classes = TUnitClasses(Pick(16)); break;
            }
            r->Duration = Integer();
            break;
        }
        case 8: {
            // The conditional chooses which of the two text fields receives the assignment, then
            // the value changes in either case.
            TVictoryCondition *c = e.VictoryConditions[Pick(int(e.VictoryConditions.Count()))];
            (Pick(2) ? c->AppliesTo : c->Target) = Text();
            c->Value = Integer();
            break;
        }
        case 9: {
            TReinforcement *r = e.Reinforcements[Pick(int(e.Reinforcements.Count()))];
            r->ZoneName = Text();
            r->Impulse = Integer();
            r->SetForces(Pick(UnitTypeCount), quint16(Pick(65536)));
            break;
        }
        case 10:
            switch (Pick(4)) {
            case 0: e.SetDescription(Text()); break;
            case 1: e.SetImpulseRate(Single()); break;
            case 2: e.SetStartDate(Date()); break;
            default: e.AddAlliance(Text()); break;
            }
            break;
        default:
            switch (Pick(3)) {
            case 0: {
                TNation *n = e.CreateNation();
                n->SetName(Text());
                n->SetMajorPower(Pick(2));
                break;
            }
            case 1: AnyNation(e)->SetMajorPower(Pick(2)); break;
            default:
                // The last nation is never removed, so later edits of the round still have one for
                // AnyNation to return.
                if (e.NationCount() > 1)
                    e.RemoveNation(AnyNation(e));
                break;
            }
            break;
        }
    }

private:
    // Gives 0 to n - 1, and 0 without drawing when n is not positive, which avoids a division by
    // zero. The remainder is taken unsigned, so a large draw cannot turn negative.
    int Pick(int n) { return n <= 0 ? 0 : int(m_random() % unsigned(n)); }
    TNation *AnyNation(TBraskEngine &e) { return e.Nations(Pick(e.NationCount())); }
    TBraskZone *AnyZone(TBraskEngine &e) { return e.Zones(Pick(e.ZoneCount())); }

    QString Text()
    {
        // Holds the separators of the record formats (comma, tilde, semicolon, # and =), line
        // breaks, outer blanks, non-ASCII letters, a 300-character text and names that the sample
        // itself uses.
        static const QString pool[] = {
            u""_s, u"Plain"_s, u"Germany, Reich"_s, u"Coup~Italy"_s, u"fr;ance.brkai"_s, u"a#b"_s, u"k=v"_s,
            u"two\nlines"_s, u"cr\r"_s, u"\u20AC uro"_s, u"\u00C5land"_s, u"\u03A9mega"_s, u"\u00EF\u00BB\u00BFbom"_s,
            u" padded "_s, u"\u0081"_s, u"NationCount=7"_s, QString(300, u'x'), u"Valdoria"_s, u"Raath"_s,
        };
        return pool[Pick(int(std::size(pool)))];
    }

    float Single()
    {
        constexpr float max = std::numeric_limits<float>::max();
        const float pool[] = {0.0f, -0.0f, 1.0f, 2.3f, 1e-45f, max, -max, 1e38f, 123456.789f,
                              std::numeric_limits<float>::infinity(), std::nanf(""), 0.1f, -7.5f};
        return pool[Pick(int(std::size(pool)))];
    }

    qint32 Integer()
    {
        // Not static, because the last entry is drawn anew. That draw happens on each call, even
        // if another entry is then picked, so a call advances the generator twice.
        const qint32 pool[] = {0, 1, -1, 100, 65535, 65536, std::numeric_limits<qint32>::max(),
                               std::numeric_limits<qint32>::min(), qint32(m_random())};
        return pool[Pick(int(std::size(pool)))];
    }

    double Date()
    {
        const double pool[] = {0, -1, 15000, 15000.5, 2958465, 2958466, -693593, -693594, double(Pick(100000))};
        return pool[Pick(int(std::size(pool)))];
    }

    std::mt19937 &m_random;
};

TEST(SaveRoundTripProperty, HostileEditsAreRefusedOrReadBackTheSame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString scenarioFile = QFileInfo(WriteSample(dir.path())).fileName();
    InFolder folder(dir.path());
    // A fixed seed makes a run repeatable: the round number in the trace is enough to find a
    // failing set of edits again.
    std::mt19937 random(20261215);
    Edits edits(random);
    int refused = 0;
    int saved = 0;
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        // The thresholds are reached without an engine, so a new scenario object does not reset
        // them. Without this line one round's values could carry over into the next.
        ResearchThresholds() = DefaultResearchThresholds;
        TLoadedScenario scenario;
        scenario.Load(scenarioFile);
        const int count = 1 + int(random() % 4);
        for (int k = 0; k < count; ++k)
            edits.Apply(scenario.Engine);
        // Taken before the save text is made, so a change that the save itself made to the model
        // would also show as a difference.
        const QJsonObject before = ComparableScenarioJson(scenario.Engine);
        WriteTextLines(u"Out.brkscen"_s, {u"old"_s});
        QStringList lines;
        try {
            // Yields the text alone; the test writes it to disk below. Another exception type than
            // EBraskError is not caught here and fails the test.
            lines = ScenarioSaveLines(scenario.Engine, scenario.SaveSet(u"Out.brkscen"_s, false));
        } catch (const EBraskError &e) {
            EXPECT_FALSE(e.Message().isEmpty());
            ++refused;
            continue;
        }
        WriteTextLines(u"Out.brkscen"_s, lines);
        ++saved;
        TLoadedScenario reread;
        reread.Load(u"Out.brkscen"_s);
        const QJsonObject after = ComparableScenarioJson(reread.Engine);
        if (after != before) {
            ADD_FAILURE() << "read back differently:\n" << lines.join(u'\n').left(4000).toStdString();
            // One differing scenario is enough to study. The counts below then cover a shortened
            // run and may fail as well.
            break;
        }
    }
    // Both outcomes must really occur, or the property says nothing.
    EXPECT_GT(refused, 100);
    EXPECT_GT(saved, 100);
}

} // namespace
