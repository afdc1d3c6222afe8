// The main window's part in the map set check: what it hands the Problems checker after a
// load and after each map set edit, how the dock lists what the check found, and where a
// double-click on such an entry goes.
#include "editor/ScenarioEditorMainForm.h"

#include "editor/MapPage.h"
#include "editor/ProblemsChecker.h"
#include "editor/ScenarioDocument.h"
#include "map/MapSet.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"

#include <QFileInfo>
#include <QTabWidget>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The bitmap and element lines as they will be written: what the pictures part of the check
// reads. A few lines, however many zones the map has.
QStringList PictureLines(const TMapSet &set)
{
    QStringList lines;
    for (int i = 0; i < set.LineCount(); ++i) {
        const TMapSetLineKind kind = set.Line(i).Kind;
        if (kind == TMapSetLineKind::Bitmap || kind == TMapSetLineKind::Element)
            lines << set.LineText(i);
    }
    return lines;
}

} // namespace

void TfrmMain::MapSetEdited()
{
    m_mapSetToCheck = true;
}

TCheckedMapSet TfrmMain::MapSetToCheck()
{
    if (!m_mapSetToCheck)
        return {};
    m_mapSetToCheck = false;
    const TMapSet *set = m_document->MapSet();
    if (!set) {
        // No map set: nothing of one to list.
        m_mapSetPicturesToCheck = false;
        m_checkedPictureLines.clear();
        m_mapSetPictureProblems.clear();
        m_mapSetLineProblems.clear();
        return {};
    }
    QStringList pictures = PictureLines(*set);
    const bool checkPictures = m_mapSetPicturesToCheck || pictures != m_checkedPictureLines;
    m_mapSetPicturesToCheck = false;
    m_checkedPictureLines = std::move(pictures);
    // The pictures are read from the folder the surface read them from.
    const QString file = m_document->MapSetFileName();
    return TCheckedMapSet::Of(m_document->SharedMapSet(), QFileInfo(file).fileName(), QFileInfo(file).absolutePath(),
                              checkPictures);
}

void TfrmMain::ShowMapSetProblems(const TMapSetCheckResult &result)
{
    m_mapSetProblemsFile = result.File;
    m_mapSetLineProblems.clear();
    if (result.Pictures)
        m_mapSetPictureProblems.clear();
    for (const TMapSetProblem &problem : result.Problems) {
        const bool picture = problem.Kind == TMapSetProblemKind::Bitmap || problem.Kind == TMapSetProblemKind::Element;
        (picture ? m_mapSetPictureProblems : m_mapSetLineProblems) << problem;
    }
    // Listed at once, with the scenario's problems as last checked: the scenario's check of
    // the same request follows and lists them again with its own.
    RefreshProblems();
}

QList<TProblemsDock::TEntry> TfrmMain::MapSetEntries() const
{
    // In line order, as the check gives them; the problems of the map as a whole last.
    QList<const TMapSetProblem *> problems;
    for (const TMapSetProblem &problem : m_mapSetPictureProblems)
        problems << &problem;
    for (const TMapSetProblem &problem : m_mapSetLineProblems)
        problems << &problem;
    std::stable_sort(problems.begin(), problems.end(), [](const TMapSetProblem *a, const TMapSetProblem *b) {
        return (a->Line == 0 ? INT_MAX : a->Line) < (b->Line == 0 ? INT_MAX : b->Line);
    });
    QList<TProblemsDock::TEntry> entries;
    entries.reserve(problems.size());
    for (const TMapSetProblem *problem : std::as_const(problems)) {
        TProblemsDock::TEntry entry;
        entry.Error = problem->Severity == u"error"_s;
        entry.Text = m_mapSetProblemsFile + (problem->Line > 0 ? u", line %1"_s.arg(problem->Line) : QString())
                   + u": "_s + (problem->Field.isEmpty() ? QString() : problem->Field + u": "_s) + problem->Message;
        entry.RecordKind = TProblemsDock::MapSetKind;
        entry.Zones = problem->Zones;
        entries << entry;
    }
    return entries;
}

void TfrmMain::GoToMapSetProblem(const QStringList &zones)
{
    PageControl1->setCurrentWidget(pageMap);
    // A problem of a link or a pair names two zones; one of more (the starts of groups that
    // no path joins) goes to the first.
    QList<TBraskZone *> found;
    for (const QString &name : zones.mid(0, zones.size() == 2 ? 2 : 1))
        if (TBraskZone *zone = brk->ZoneByName(name))
            found << zone;
    if (found.size() == 1) {
        ShowZone(found[0]);
    } else if (found.size() == 2) {
        pageMap->SelectZones(found);
        const QPoint between = (found[0]->Center() + found[1]->Center()) / 2;
        surface->CenterOn(between.x(), between.y());
    }
}
