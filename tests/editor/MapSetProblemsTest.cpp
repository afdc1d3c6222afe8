// The map set check in the Problems dock: after a load and after every map set edit, undo or
// redo, beside the scenario's problems; and a double-click on one of its entries goes to the
// zones it names on the Map page.
#include "EditorTestSupport.h"

#include "editor/MapPage.h"
#include "editor/ProblemsChecker.h"
#include "editor/ProblemsDock.h"
#include "editor/ScenarioDocument.h"
#include "map/MapSet.h"
#include "map/MapSetEditing.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QFile>
#include <QTabWidget>
#include <QUndoStack>
#include <algorithm>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kMapSetFile = u"Aurelia.mapset"_s;
// The shared corner of Raath, Bridor and two seas, and the far end of the border of Raath and
// Bridor, in the sample map.
const QPoint kCorner(295, 87);
const QPoint kBorderEnd(310, 189);

QStringList MapSetEntries(const TfrmMain &frm)
{
    QStringList texts;
    for (const TProblemsDock::TEntry &entry : frm.ProblemsDock().Entries())
        if (entry.RecordKind == TProblemsDock::MapSetKind)
            texts << entry.Text;
    return texts;
}

class MapSetProblemsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        f.LoadSample();
        Settle();
        ASSERT_TRUE(MapSetEntries(frm()).isEmpty()) << MapSetEntries(frm()).join(u'\n').toStdString();
    }
    TfrmMain &frm() { return f.Frm(); }
    TScenarioDocument &doc() { return f.Frm().Document(); }
    void Settle() { ASSERT_TRUE(frm().ProblemsChecker().WaitForIdle()); }
    int Index(const QString &zone) { return doc().Surface()->ZoneIndexByName(zone); }

    TEditorFixture f;
};

struct TBreakingEdit
{
    const char *Name;
    std::function<bool(TScenarioDocument &)> Edit;
    QString Entry;
    bool Error;
};

// Each edit that breaks the map lists its problem after the check, naming the map set's file
// and line, as a warning as the check has it (the edits refuse what would be an error); its undo takes it away and its redo
// brings it back.
TEST_F(MapSetProblemsTest, AnEditThatBreaksTheMapIsListedAndItsUndoTakesItAway)
{
    const TBreakingEdit edits[] = {
        {"unlinking two zones of one border",
         [this](TScenarioDocument &d) { return d.ToggleLink(Index(u"Raath"_s), Index(u"Bridor"_s)); },
         u"Aurelia.mapset, line 20: neighbors: zones Raath and Bridor share a border but are not neighbours"_s, false},
        {"linking two zones far apart",
         [this](TScenarioDocument &d) { return d.ToggleLink(Index(u"Raath"_s), Index(u"Armont"_s)); },
         u"Link: zones Raath and Armont are neighbours but their outlines do not touch"_s, false},
    };
    for (const TBreakingEdit &edit : edits) {
        SCOPED_TRACE(edit.Name);
        ASSERT_TRUE(edit.Edit(doc()));
        Settle();
        const QList<TProblemsDock::TEntry> &entries = frm().ProblemsDock().Entries();
        const auto found = std::find_if(entries.cbegin(), entries.cend(),
                                        [&](const TProblemsDock::TEntry &entry) { return entry.Text.endsWith(edit.Entry); });
        ASSERT_NE(found, entries.cend()) << MapSetEntries(frm()).join(u'\n').toStdString();
        EXPECT_EQ(found->Error, edit.Error);
        EXPECT_TRUE(Child<QLabel>(frm(), u"statusProblems"_s)->text().startsWith(u"%1 problem(s)"_s.arg(entries.size())));

        doc().UndoStack()->undo();
        Settle();
        EXPECT_TRUE(MapSetEntries(frm()).isEmpty()) << MapSetEntries(frm()).join(u'\n').toStdString();
        EXPECT_EQ(Child<QLabel>(frm(), u"statusProblems"_s)->text(), u"No problems"_s);

        doc().UndoStack()->redo();
        Settle();
        EXPECT_TRUE(MapSetEntries(frm()).join(u'\n').contains(edit.Entry));
        doc().UndoStack()->undo();
        Settle();
    }
}

// Edits made in one pass of the event loop are one check; an edit made while a check runs is
// checked after it, and what stays listed is the map as it stands.
TEST_F(MapSetProblemsTest, EditsDuringACheckCoalesceAndTheLastStateIsListed)
{
    int checks = 0;
    QObject::connect(&frm().ProblemsChecker(), &TProblemsChecker::MapSetChecked, [&] { ++checks; });
    const int raath = Index(u"Raath"_s), bridor = Index(u"Bridor"_s);
    ASSERT_TRUE(doc().ToggleLink(raath, Index(u"Armont"_s)));
    ASSERT_TRUE(doc().ToggleLink(raath, bridor));
    doc().UndoStack()->undo();
    Settle();
    EXPECT_EQ(checks, 1);
    const QString linked = MapSetEntries(frm()).join(u'\n');
    EXPECT_TRUE(linked.contains(u"zones Raath and Armont are neighbours but their outlines do not touch"_s)) << linked.toStdString();
    EXPECT_FALSE(linked.contains(u"not neighbours"_s)) << "the link is back";

    // The check of the undo goes out, and the unlink follows while it may still run.
    doc().UndoStack()->undo();
    QApplication::processEvents();
    ASSERT_TRUE(doc().ToggleLink(raath, bridor));
    Settle();
    EXPECT_LE(checks, 3);
    EXPECT_EQ(MapSetEntries(frm()),
              QStringList{u"Aurelia.mapset, line 20: neighbors: zones Raath and Bridor share a border but are not neighbours"_s});
}

// The check holds the document's own map set rather than a copy of it: an edit made while it
// is held goes to a copy, which undo and redo then work on and the vertex lookups follow,
// and the set held stays as it was handed over. With no one holding it, an edit copies nothing.
struct THeldEdit
{
    const char *Name;
    std::function<bool(TScenarioDocument &)> Edit;
    QString Entry;                // a problem the edit brings; empty when none
    std::optional<QPoint> MovedTo; // where the edit moves kCorner
};

TEST_F(MapSetProblemsTest, AnEditWhileACheckHoldsTheMapSetLeavesTheHeldOneAsItWas)
{
    const QPoint moved = kCorner + QPoint(3, 3);
    const THeldEdit edits[] = {
        {"moving a shared vertex", [&](TScenarioDocument &d) { return d.MoveVertices({{kCorner, moved}}); }, QString(), moved},
        {"unlinking two zones of one border",
         [this](TScenarioDocument &d) { return d.ToggleLink(Index(u"Raath"_s), Index(u"Bridor"_s)); },
         u"zones Raath and Bridor share a border but are not neighbours"_s, std::nullopt},
        {"renaming a zone",
         [](TScenarioDocument &d) { return d.SetZoneProperties(d.Engine().ZoneByName(u"Bridor"_s), u"Bridmark"_s, false); },
         QString(), std::nullopt},
        {"deleting a zone", [](TScenarioDocument &d) { return d.DeleteZone(d.Engine().ZoneByName(u"Bridor"_s)); },
         QString(), std::nullopt},
    };
    for (const THeldEdit &edit : edits) {
        SCOPED_TRACE(edit.Name);
        const TCheckedMapSet held = TCheckedMapSet::Of(doc().SharedMapSet(), kMapSetFile, f.Folder(), false);
        const QByteArray before = MapSetBytes(*held.Set);
        ASSERT_TRUE(edit.Edit(doc()));
        const QByteArray after = MapSetBytes(*doc().MapSet());
        EXPECT_NE(doc().MapSet(), held.Set.get());
        EXPECT_NE(after, before);
        EXPECT_EQ(MapSetBytes(*held.Set), before);
        if (!edit.Entry.isEmpty()) {
            const std::vector<TMapSetProblem> found = CheckMapSet(*held.Set, f.Folder(), TMapSetCheckParts::AllButPictures);
            EXPECT_TRUE(found.empty()) << found.front().Message.toStdString();
        }
        if (edit.MovedTo) {
            EXPECT_TRUE(doc().MapSetEditing()->ZonesAt(kCorner).empty());
            EXPECT_EQ(doc().MapSetEditing()->ZonesAt(*edit.MovedTo).size(), 4u);
        }
        doc().UndoStack()->undo();
        EXPECT_EQ(MapSetBytes(*doc().MapSet()), before);
        doc().UndoStack()->redo();
        EXPECT_EQ(MapSetBytes(*doc().MapSet()), after);
        Settle();
        if (!edit.Entry.isEmpty()) {
            const QString listed = MapSetEntries(frm()).join(u'\n');
            EXPECT_TRUE(listed.contains(edit.Entry)) << listed.toStdString();
        }
        doc().UndoStack()->undo();
        EXPECT_EQ(MapSetBytes(*doc().MapSet()), before);
        EXPECT_EQ(MapSetBytes(*held.Set), before);
        Settle();
    }

    // The check is done and lets the set go: the next edit changes the document's own.
    Settle();
    const TMapSet *own = doc().MapSet();
    ASSERT_TRUE(doc().ToggleLink(Index(u"Raath"_s), Index(u"Bridor"_s)));
    EXPECT_EQ(doc().MapSet(), own);
    doc().UndoStack()->undo();
    EXPECT_EQ(doc().MapSet(), own);
}

// A double-click on an entry of one zone selects it and centres the view on it; on an entry of
// two zones it selects both and centres the view between them.
// (The edits refuse an outline that crosses itself, so the file brings one: Bridor's last two
// corners swapped.)
TEST(MapSetProblemsOfAnEntry, ADoubleClickSelectsAndCentresTheZoneOrBothZonesOfAPair)
{
    TEditorFixture f;
    QFile file(f.Path(kMapSetFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    ASSERT_TRUE(bytes.contains("Zone=295,87,409,93,394,186,310,189;Bridor"));
    bytes.replace("Zone=295,87,409,93,394,186,310,189;Bridor", "Zone=295,87,409,93,310,189,394,186;Bridor");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    TScenarioDocument &doc = frm.Document();
    frm.resize(700, 500);
    frm.show();
    QApplication::processEvents();
    TZoneSpriteSurface &surface = *doc.Surface();
    TBraskZone *raath = doc.Engine().ZoneByName(u"Raath"_s);
    TBraskZone *armont = doc.Engine().ZoneByName(u"Armont"_s);
    TBraskZone *bridor = doc.Engine().ZoneByName(u"Bridor"_s);
    ASSERT_TRUE(doc.ToggleLink(surface.ZoneIndexByName(u"Raath"_s), surface.ZoneIndexByName(u"Armont"_s)));
    ASSERT_TRUE(frm.ProblemsChecker().WaitForIdle());

    QAbstractItemView *list = Child<QAbstractItemView>(frm.ProblemsDock(), u"lbProblems"_s);
    const QList<TProblemsDock::TEntry> &entries = frm.ProblemsDock().Entries();
    const auto rowOf = [&](const QString &text) {
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].Text.endsWith(text))
                return i;
        return -1;
    };
    // Where CenterOn puts the view for a point of the map.
    const auto offsetsFor = [&](QPoint p) {
        const auto clamp = [](qint32 v, qint32 view, qint32 all) { return std::max(0, std::min(v - view / 2, all - view)); };
        return QPoint(clamp(p.x(), surface.Width(), surface.VirtualWidth()),
                      clamp(p.y(), surface.Height(), surface.VirtualHeight()));
    };
    ASSERT_GT(surface.Width(), 0);

    surface.SetOffsetX(0);
    surface.SetOffsetY(0);
    const int crossing = rowOf(u"the outline of zone Bridor crosses itself"_s);
    ASSERT_GE(crossing, 0) << MapSetEntries(frm).join(u'\n').toStdString();
    Q_EMIT list->activated(list->model()->index(crossing, 0));
    EXPECT_EQ(Child<QTabWidget>(frm, u"PageControl1"_s)->currentWidget(), &frm.MapPage());
    EXPECT_EQ(frm.MapPage().Selection(), QList<TBraskZone *>{bridor});
    EXPECT_EQ(QPoint(surface.OffsetX(), surface.OffsetY()), offsetsFor(bridor->Center()));

    frm.ShowPage(frm.GeneralPage());
    surface.SetOffsetX(0);
    surface.SetOffsetY(0);
    const int unlinked = rowOf(u"zones Raath and Armont are neighbours but their outlines do not touch"_s);
    ASSERT_GE(unlinked, 0);
    Q_EMIT list->activated(list->model()->index(unlinked, 0));
    EXPECT_EQ(Child<QTabWidget>(frm, u"PageControl1"_s)->currentWidget(), &frm.MapPage());
    EXPECT_EQ(frm.MapPage().Selection(), (QList<TBraskZone *>{raath, armont}));
    const QPoint between = (raath->Center() + armont->Center()) / 2;
    EXPECT_EQ(QPoint(surface.OffsetX(), surface.OffsetY()), offsetsFor(between));
    EXPECT_NE(offsetsFor(between), offsetsFor(raath->Center())) << "the view should move between the two";
    EXPECT_TRUE(f.Prompts().Messages.isEmpty());
}

// A map set whose file has faults: what the check finds is listed once the load is done.
TEST(MapSetProblemsOfTheLoad, AreListedAfterTheLoad)
{
    TEditorFixture f;
    QFile file(f.Path(kMapSetFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // Sea of Valdor and Gulf of Maria no longer linked; Sea of Valdor's neighbour field names a
    // zone that does not name it back.
    ASSERT_TRUE(bytes.contains("Link=0,1\r\n"));
    bytes.replace("Link=0,1\r\n", "");
    bytes.replace(";Sea of Valdor;1;8#", ";Sea of Valdor;1;8#30#");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    f.LoadSample();
    ASSERT_TRUE(f.Frm().ProblemsChecker().WaitForIdle());
    const QStringList entries = MapSetEntries(f.Frm());
    EXPECT_TRUE(entries.contains(
        u"Aurelia.mapset, line 10: neighbors: zones Sea of Valdor and Gulf of Maria share a border but are not neighbours"_s))
        << entries.join(u'\n').toStdString();
    EXPECT_TRUE(std::any_of(entries.cbegin(), entries.cend(), [](const QString &entry) {
        return entry.startsWith(u"Aurelia.mapset, line 9: neighbors: zone Sea of Valdor lists Raar as a neighbour"_s);
    })) << entries.join(u'\n').toStdString();
}

// The pictures are read at a load and not after an edit of the zones: a picture gone from the
// folder shows at the next load, not at the next outline edit.
TEST_F(MapSetProblemsTest, ThePicturesAreReadAtALoadAndNotAfterAnOutlineEdit)
{
    ASSERT_TRUE(QFile::remove(f.Path(u"AureliaB2.bmp"_s)));
    ASSERT_TRUE(doc().MoveVertices({{kCorner, kCorner + QPoint(1, 1)}}, 0));
    Settle();
    EXPECT_TRUE(MapSetEntries(frm()).isEmpty()) << MapSetEntries(frm()).join(u'\n').toStdString();

    // The same scenario loaded again keeps the map set as it stands, and checks its pictures.
    doc().UndoStack()->undo();
    doc().UndoStack()->setClean();
    f.LoadSample();
    Settle();
    EXPECT_EQ(MapSetEntries(frm()), QStringList{u"Aurelia.mapset, line 7: Bitmap: File does not exist: AureliaB2.bmp"_s});

    // Picture problems stay listed through the edits that do not touch the pictures.
    ASSERT_TRUE(doc().MoveVertices({{kCorner, kCorner + QPoint(1, 1)}}, 0));
    Settle();
    EXPECT_EQ(MapSetEntries(frm()), QStringList{u"Aurelia.mapset, line 7: Bitmap: File does not exist: AureliaB2.bmp"_s});
}

} // namespace
