// Starts the editor's main window on a scenario of the current folder, reports the time from
// start to the first frame drawn on the map, and saves a picture of each page, of the Map
// page's dialogs and of its tools at work:
//   BraskEditorScreenshots OUTPUT_FOLDER SCENARIO_FILE
// With "-" for the folder it ends at the first frame and prints the wall-clock time of that
// frame, for timing the start from outside the process. With "stay" for the folder (and an
// optional map view size WIDTHxHEIGHT) it shows the map page and keeps running untouched,
// for measuring what an idle editor costs.
#include "editor/ChildNamed.h"
#include "editor/EditorFolder.h"
#include "editor/FindBox.h"
#include "editor/GeneralInfoPage.h"
#include "editor/ProblemsChecker.h"
#include "editor/MapPage.h"
#include "editor/NationsPage.h"
#include "editor/StanceGrid.h"
#include "editor/RandomEventsPage.h"
#include "editor/ReinforcementsPage.h"
#include "editor/ScenarioDocument.h"
#include "editor/ScenarioEditorMainForm.h"
#include "editor/ZoneTableColumns.h"
#include "editor/ZoneTableModel.h"
#include "editor/ZonesDock.h"
#include "editor/tools/FloodFillTool.h"
#include "map/MapSet.h"
#include "map/MapSetEditing.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/Nation.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QUndoStack>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// The child of `parent` with the object name `name` and the type W; the run stops when it is
// missing.
template <class W>
W *Child(const QObject &parent, const QString &name)
{
    W *child = ChildNamed<W>(parent, name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}
template <class W>
W *Child(const QObject *parent, const QString &name)
{
    return Child<W>(*parent, name);
}

void Wait(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Nobody answers questions here: messages go to the error stream, questions are declined.
class TConsolePrompts : public TEditorPrompts
{
public:
    void ShowMessage(QWidget *, const QString &text) override
    {
        QTextStream(stderr) << text << "\n";
        ++Messages;
    }
    TSaveAnswer AskSaveChanges(QWidget *) override { return TSaveAnswer::Discard; }
    // With a picture file set, the question is shown, saved there and answered Cancel.
    TApplyAnswer AskApplyChanges(QWidget *parent, const QString &record) override
    {
        if (QuestionPicture.isEmpty())
            return TApplyAnswer::Cancel;
        const QString file = QuestionPicture;
        QuestionPicture.clear();
        QTimer::singleShot(400, [this, file] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                if (!box->grab().save(file))
                    ++Messages;
                QTextStream(stdout) << "Saved " << file << "\n";
                box->reject();
            }
        });
        return TEditorPrompts::AskApplyChanges(parent, record);
    }
    bool Confirm(QWidget *, const QString &) override { return false; }
    // With a picture file set, the dialog is shown, saved there and closed as cancelled.
    bool ExecDialog(QDialog *dialog) override
    {
        if (DialogPicture.isEmpty())
            return false;
        dialog->show();
        Wait(400);
        if (!dialog->grab().save(DialogPicture))
            ++Messages;
        QTextStream(stdout) << "Saved " << DialogPicture << "\n";
        dialog->hide();
        DialogPicture.clear();
        return false;
    }
    QString OpenFileName(QWidget *, const TFileDialogSettings &) override { return QString(); }
    QString SaveFileName(QWidget *, const TFileDialogSettings &) override { return QString(); }
    bool InputQuery(QWidget *, const QString &, const QString &, QString &) override { return false; }
    int Messages = 0;
    QString DialogPicture;
    QString QuestionPicture;
};

// The map page's tools: a connected area painted with the brush, three zones selected
// together (fields they differ in blank), the view zoomed out to 50% and the zone under the
// mouse in the status bar.
// The window as the screen shows it, popups and menus over it included.
bool SaveScreenPicture(TfrmMain &frm, const QString &file, QTextStream &out)
{
    const QRect area = frm.frameGeometry();
    if (!frm.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file))
        return false;
    out << "Saved " << file << "\n";
    return true;
}

bool SaveMapToolsPicture(TfrmMain &frm, const QDir &output, QTextStream &out)
{
    TMapPage *page = &frm.MapPage();
    Child<QTabWidget>(frm, u"PageControl1"_s)->setCurrentWidget(page);
    QList<TBraskZone *> land;
    for (int i = 0; i < frm.Document().Engine().ZoneCount(); ++i)
        if (TBraskZone *zone = frm.Document().Engine().Zones(i); zone->IsSea() != 1)
            land << zone;
    if (land.size() < 4)
        return true;
    page->SetPaintMode(true);
    Child<QComboBox>(page, u"cmbPaintOwner"_s)->setCurrentIndex(1); // the first nation, after "no owner"
    page->PaintZones(TFloodFillTool::ConnectedArea(land[0]));
    page->SetPaintMode(false);
    page->SelectZones({land[1], land[2], land[3]});
    page->SetZoom(50);
    const QPoint hover = page->SurfaceView().ToWindow(
        land[0]->Center() - QPoint(frm.Document().Surface()->OffsetX(), frm.Document().Surface()->OffsetY()));
    QMouseEvent move(QEvent::MouseMove, QPointF(hover), page->SurfaceView().mapToGlobal(QPointF(hover)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&page->SurfaceView(), &move);
    Wait(600);
    const QString file = output.filePath(u"map-tools.png"_s);
    if (!frm.grab().save(file))
        return false;
    out << "Saved " << file << "\n";
    page->SetZoom(100);
    return true;
}

// Copy and paste of zones: an owned land zone copied and pasted onto land zones near it of
// other owners, the Edit menu open over them; then the Paste Special dialog.
bool SaveCopyPastePictures(TfrmMain &frm, TConsolePrompts &console, const QDir &output, QTextStream &out)
{
    TMapPage *page = &frm.MapPage();
    frm.ShowPage(*page);
    TBraskEngine &engine = frm.Document().Engine();
    TBraskZone *source = nullptr;
    QList<TBraskZone *> targets;
    for (int i = 0; i < engine.ZoneCount() && targets.size() < 3; ++i) {
        source = engine.Zones(i);
        targets.clear();
        if (source->IsSea() == 1 || !source->Owner())
            continue;
        for (TZone *each : source->NeighborList())
            for (TZone *next : each->NeighborList())
                if (TBraskZone *zone = next->AsBraskZone(); zone && zone != source && zone->IsSea() != 1
                                                            && zone->Owner() != source->Owner()
                                                            && !targets.contains(zone) && targets.size() < 3)
                    targets << zone;
    }
    if (targets.size() < 3)
        return true;
    // A completion list left open by the pictures before would stand over the map.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->hide();
    frm.Document().Surface()->CenterOn(source->Center().x(), source->Center().y());
    // Copy and Paste as the keys give them with the map clicked: the window is active again
    // after the find box and the map has the focus.
    frm.activateWindow();
    Wait(200);
    page->SurfaceView().setFocus(Qt::MouseFocusReason);
    page->SelectZones({source});
    Child<QAction>(frm, u"mniCopy"_s)->trigger();
    page->SelectZones(targets);
    Child<QAction>(frm, u"mniPaste"_s)->trigger();
    Wait(400);
    QMenu *edit = qobject_cast<QMenu *>(Child<QAction>(frm, u"mniPaste"_s)->parent());
    if (!edit)
        return false;
    edit->popup(frm.menuBar()->mapToGlobal(frm.menuBar()->actionGeometry(edit->menuAction()).bottomLeft()));
    Wait(400);
    if (!SaveScreenPicture(frm, output.filePath(u"copy-paste-zones.png"_s), out))
        return false;
    edit->hide();
    console.DialogPicture = output.filePath(u"dialog-paste-special.png"_s);
    Child<QAction>(frm, u"mniPasteSpecial"_s)->trigger();
    return true;
}

// The Zones dock under the map, sorted by value, with the zones selected on the map picked
// out in the table.
bool SaveZonesTablePicture(TfrmMain &frm, const QDir &output, QTextStream &out)
{
    frm.ShowPage(frm.MapPage());
    Child<QAction>(frm, u"mniProblems"_s)->setChecked(false);
    Child<QAction>(frm, u"mniZones"_s)->setChecked(true);
    auto *table = Child<QTableView>(frm.ZonesDock(), u"tblZones"_s);
    table->sortByColumn(ZoneColumns::Value, Qt::DescendingOrder);
    // The three most valuable zones, the top rows.
    QList<TBraskZone *> top;
    TZonesDock &dock = frm.ZonesDock();
    for (int row = 0; row < std::min(3, dock.Filter().rowCount()); ++row)
        top << dock.Model().ZoneAt(dock.Filter().mapToSource(dock.Filter().index(row, 0)).row());
    frm.MapPage().SelectZones(top);
    // Taller, so that the side panel's height leaves the table room for its rows.
    const QSize size = frm.size();
    frm.resize(size.width(), size.height() + 200);
    Wait(300);
    frm.resizeDocks({&frm.ZonesDock()}, {260}, Qt::Vertical);
    Wait(600);
    const QString file = output.filePath(u"zones-table.png"_s);
    if (!frm.grab().save(file))
        return false;
    out << "Saved " << file << "\n";
    frm.MapPage().SelectZones({});
    frm.resize(size);
    Child<QAction>(frm, u"mniZones"_s)->setChecked(false);
    Child<QAction>(frm, u"mniProblems"_s)->setChecked(true);
    return true;
}

// Editing the map: a vertex of four zones dragged with Edit Outline, its handles and those of
// the zone under the mouse, with the links shown; the edit is undone after the picture.
bool SaveMapSetEditingPicture(TfrmMain &frm, const QDir &output, QTextStream &out)
{
    TMapPage *page = &frm.MapPage();
    const TMapSetEditing *editing = frm.Document().MapSetEditing();
    const TMapSet *set = frm.Document().MapSet();
    if (!editing || !set)
        return true;
    Child<QTabWidget>(frm, u"PageControl1"_s)->setCurrentWidget(page);
    page->SetZoom(100);
    // The vertex of the most zones nearest the view's middle, away from the scroller.
    const TZoneSpriteSurface &surface = *frm.Document().Surface();
    const QPoint middle(surface.OffsetX() + surface.Width() / 2, surface.OffsetY() + surface.Height() / 2);
    QPoint vertex;
    size_t most = 0;
    for (int i = 0; i < set->ZoneCount(); ++i)
        for (const QPoint p : set->Zone(i).Points) {
            const size_t zones = editing->ZonesAt(p).size();
            if (zones > most || (zones == most && (p - middle).manhattanLength() < (vertex - middle).manhattanLength())) {
                vertex = p;
                most = zones;
            }
        }
    Child<QAction>(*page, u"actShowLinks"_s)->setChecked(true);
    Child<QAction>(*page, u"actEditOutline"_s)->trigger();
    QWidget *view = &page->SurfaceView();
    auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons, Qt::ShiftModifier);
        QApplication::sendEvent(view, &event);
    };
    const QPoint at = page->MapToWindow(vertex);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, at + QPoint(18, 24), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + QPoint(18, 24), Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, at + QPoint(18, 40), Qt::NoButton, Qt::NoButton);
    Wait(600);
    const QString file = output.filePath(u"map-set-editing.png"_s);
    const bool saved = frm.grab().save(file);
    frm.Document().UndoStack()->undo();
    Child<QAction>(*page, u"actShowLinks"_s)->setChecked(false);
    page->SetTool(nullptr);
    if (!saved)
        return false;
    out << "Saved " << file << "\n";
    return true;
}

// The map set tools at work on the sample's middle, at 100%, each picture taken before the
// edit is finished or with its edit undone afterwards, so the pictures after it see the map
// as it was.
class TMapToolPictures
{
public:
    TMapToolPictures(TfrmMain &frm, TConsolePrompts &console, const QDir &output, QTextStream &out)
        : m_frm(frm), m_console(console), m_output(output), m_out(out), m_page(frm.MapPage()),
          m_view(&m_page.SurfaceView())
    {
    }

    // False when a picture could not be saved; a sample without the zones used here gives
    // no pictures.
    bool SaveAll()
    {
        TBraskEngine &engine = m_frm.Document().Engine();
        m_raath = engine.ZoneByName(u"Raath"_s);
        m_bridor = engine.ZoneByName(u"Bridor"_s);
        m_coreth = engine.ZoneByName(u"Coreth"_s);
        m_lunar = engine.ZoneByName(u"Lunar"_s);
        if (!m_frm.Document().MapSetEditing() || !m_raath || !m_bridor || !m_coreth || !m_lunar)
            return true;
        m_frm.ShowPage(m_page);
        // One zone selected, so that the status bar names its owner rather than the selection
        // of the pictures before.
        m_page.SelectZones({m_coreth});
        // At 200%, on the corner where Raath, Bridor, Coreth and Lunar meet.
        m_page.SetZoom(200);
        m_frm.Document().Surface()->CenterOn(m_raath->PointArray()[2].x(), m_raath->PointArray()[2].y() - 20);
        Wait(300);
        const bool saved = LinkZones() && DrawZone() && SplitZone() && MergeZones() && ZoneProperties();
        m_page.SetTool(nullptr);
        m_page.SelectZones({});
        m_page.SetZoom(100);
        Child<QAction>(m_page, u"actShowLinks"_s)->setChecked(false);
        return saved;
    }

private:
    void Send(QEvent::Type type, QPoint map, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint at = m_page.MapToWindow(map);
        QMouseEvent event(type, QPointF(at), m_view->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_view, &event);
    }
    void Click(QPoint map)
    {
        Send(QEvent::MouseButtonPress, map, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, map, Qt::LeftButton, Qt::NoButton);
    }
    void Hover(QPoint map) { Send(QEvent::MouseMove, map, Qt::NoButton, Qt::NoButton); }
    void Use(const char *action) { Child<QAction>(m_page, QString::fromLatin1(action))->trigger(); }
    bool Save(const QImage &picture, const QString &name)
    {
        const QString file = m_output.filePath(name);
        if (!picture.save(file))
            return false;
        m_out << "Saved " << file << "\n";
        return true;
    }
    bool SaveWindow(const QString &name)
    {
        Wait(600);
        return Save(m_frm.grab().toImage(), name);
    }
    // Undoes the commands pushed since `count`.
    void UndoTo(int count)
    {
        QUndoStack *stack = m_frm.Document().UndoStack();
        while (stack->index() > count)
            stack->undo();
    }

    // Links shown; Raath and Lunar, which meet at a point only, linked by hand (a dashed
    // line); then Coreth clicked and the mouse over Bridor, the link about to be made.
    bool LinkZones()
    {
        const int before = m_frm.Document().UndoStack()->index();
        Child<QAction>(m_page, u"actShowLinks"_s)->setChecked(true);
        Use("actLinkZones");
        Click(m_raath->Center());
        Click(m_lunar->Center());
        Click(m_coreth->Center());
        Hover(m_bridor->Center() + QPoint(10, 20));
        const bool saved = SaveWindow(u"map-link-zones.png"_s);
        m_page.SetTool(nullptr);
        UndoTo(before);
        return saved;
    }

    // Bridor deleted, and the gap it leaves drawn again: three of its corners clicked (each
    // snapped to the vertex there), the mouse at the fourth; then Enter and the dialog that
    // asks for the new zone's name, cancelled.
    bool DrawZone()
    {
        const int before = m_frm.Document().UndoStack()->index();
        const std::vector<QPoint> outline = m_bridor->PointArray();
        if (outline.size() < 4)
            return true;
        m_frm.Document().DeleteZone(m_bridor);
        Use("actDrawZone");
        for (size_t i = 0; i < 3; ++i)
            Click(outline[i] + QPoint(2, 1));
        Hover(outline[3] + QPoint(3, 3));
        bool saved = SaveWindow(u"map-draw-zone.png"_s);
        m_console.DialogPicture = m_output.filePath(u"dialog-new-zone.png"_s);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(m_view, &enter);
        saved = saved && m_console.DialogPicture.isEmpty();
        m_page.SetTool(nullptr);
        UndoTo(before);
        m_bridor = m_frm.Document().Engine().ZoneByName(u"Bridor"_s);
        return saved && m_bridor;
    }

    // The cut across Raath, from the sea to its border with Bridor, drawn up to the mouse.
    bool SplitZone()
    {
        Use("actSplitZone");
        const QRect bounds = QPolygon(QList<QPoint>(m_raath->PointArray().begin(), m_raath->PointArray().end()))
                                 .boundingRect();
        const int y = bounds.center().y();
        Click(QPoint(bounds.left() - 14, y));
        Hover(QPoint(bounds.right() + 14, y + 4));
        const bool saved = SaveWindow(u"map-split-zone.png"_s);
        m_page.SetTool(nullptr);
        return saved;
    }

    // Raath and Bridor selected, and the one zone Raath that Merge Zones makes of them, side
    // by side; the merge is undone.
    bool MergeZones()
    {
        const int before = m_frm.Document().UndoStack()->index();
        m_page.SelectZones({m_raath, m_bridor});
        Wait(600);
        const QImage selected = m_view->grab().toImage();
        // The two zones and a margin around them, from each picture.
        QPolygon both;
        for (const TBraskZone *zone : {m_raath, m_bridor})
            for (const QPoint p : zone->PointArray())
                both << m_page.MapToWindow(p);
        const QRect part = both.boundingRect().adjusted(-30, -30, 30, 30).intersected(selected.rect());
        QString dropped;
        if (!m_frm.Document().MergeZones({m_raath, m_bridor}, &dropped))
            return false;
        m_page.SelectZones({m_raath});
        Wait(600);
        const QImage merged = m_view->grab().toImage();
        UndoTo(before);
        m_raath = m_frm.Document().Engine().ZoneByName(u"Raath"_s);
        m_bridor = m_frm.Document().Engine().ZoneByName(u"Bridor"_s);
        QImage picture(part.width() * 2 + 12, part.height(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(QPoint(0, 0), selected, part);
        painter.drawImage(QPoint(part.width() + 12, 0), merged, part);
        painter.end();
        return m_raath && m_bridor && Save(picture, u"map-merge-zones.png"_s);
    }

    // The Zone Properties dialog of Raath, cancelled.
    bool ZoneProperties()
    {
        m_page.SelectZones({m_raath});
        m_console.DialogPicture = m_output.filePath(u"dialog-zone-properties.png"_s);
        Use("actZoneProperties");
        return m_console.DialogPicture.isEmpty();
    }

    TfrmMain &m_frm;
    TConsolePrompts &m_console;
    const QDir &m_output;
    QTextStream &m_out;
    TMapPage &m_page;
    TSpriteSurfaceView *m_view;
    TBraskZone *m_raath = nullptr;
    TBraskZone *m_bridor = nullptr;
    TBraskZone *m_coreth = nullptr;
    TBraskZone *m_lunar = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer started;
    started.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Brask 4 Scenario Editor"_s);
    QTextStream out(stdout);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3) {
        out << "usage: BraskEditorScreenshots OUTPUT_FOLDER SCENARIO_FILE\n";
        return 2;
    }
    const bool firstFrameOnly = arguments[1] == u"-"_s;
    const bool stay = arguments[1] == u"stay"_s;
    const QDir output(arguments[1]);
    if (!firstFrameOnly && !stay)
        QDir().mkpath(output.path());

    // The editor works in the scenario's folder.
    const QFileInfo scenario(arguments[2]);
    TfrmMain frm;
    frm.SetWorkingFolder(scenario.absolutePath());
    auto prompts = std::make_unique<TConsolePrompts>();
    TConsolePrompts *console = prompts.get();
    frm.SetPrompts(std::move(prompts));
    frm.ShowPage(frm.MapPage());
    // Loaded before the window first appears, as the editor does with a scenario named on its
    // command line.
    frm.Run([&] { frm.LoadScenarioPath(scenario.absoluteFilePath()); });
    frm.show();
    if (console->Messages > 0)
        return 1;
    TSpriteSurfaceView *view = &frm.MapPage().SurfaceView();
    while (view->FramesPainted() == 0 && started.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (view->FramesPainted() == 0)
        return 1;
    out << "First frame of " << arguments[2] << " drawn " << started.elapsed() << " ms after start\n";
    out.flush();
    if (stay) {
        // The window grows or shrinks by what the map view lacks of the size asked for.
        const QStringList size = arguments.value(3).split(u'x');
        if (size.size() == 2) {
            const QSize wanted(size[0].toInt(), size[1].toInt());
            frm.resize(frm.size() + wanted - view->size());
        }
        Wait(300);
        out << "Map view " << view->width() << " x " << view->height() << "\n";
        out.flush();
        frm.MarkUnmodified();
        // Every 10 s: how many frames reached the window and how many were not drawn.
        QTimer report;
        QObject::connect(&report, &QTimer::timeout, [&] {
            out << "Frames shown " << view->FramesShown() << ", not drawn " << view->Surface()->SkippedFrames() << "\n";
            out.flush();
        });
        report.start(10000);
        return app.exec();
    }
    if (firstFrameOnly) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        out << "First frame at " << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()
            << " ns since the epoch\n";
        frm.MarkUnmodified();
        return 0;
    }

    // Something chosen on every page, so that the pictures show filled fields.
    if (Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->count() > 0)
        Child<QListWidget>(frm.NationsPage(), u"lbNations"_s)->setCurrentRow(0);
    if (Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Count() > 0)
        Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->setCurrentRow(0);
    if (Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->Count() > 0)
        Child<TRecordListBox<TVictoryCondition>>(frm.GeneralPage(), u"lbVC"_s)->setCurrentRow(0);
    if (Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Count() > 0)
        Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->setCurrentRow(0);
    if (TBraskZone *zone = frm.Document().Engine().ZoneCount() > 10 ? frm.Document().Engine().Zones(10) : nullptr)
        frm.MapPage().surfaceZoneClick(zone);

    static const char *const names[] = {"general-info", "nations", "map", "random-events", "research", "reinforcements"};
    for (int page = 0; page < Child<QTabWidget>(frm, u"PageControl1"_s)->count() && page < 6; ++page) {
        Child<QTabWidget>(frm, u"PageControl1"_s)->setCurrentIndex(page);
        Wait(600);
        const QString file = output.filePath(u"page-%1-%2.png"_s.arg(page + 1).arg(QString::fromLatin1(names[page])));
        if (!frm.grab().save(file))
            return 1;
        out << "Saved " << file << "\n";
    }
    // The stance grid, with a cell chosen so that its two nations are named above it.
    {
        frm.ShowPage(frm.NationsPage());
        const QSize size = frm.size();
        frm.resize(std::max(size.width(), 860), size.height());
        Child<QTabWidget>(frm.NationsPage(), u"PageControl2"_s)->setCurrentIndex(2);
        TStanceGrid *grid = Child<TStanceGrid>(frm.NationsPage(), u"StanceGrid"_s);
        if (grid->Model().rowCount() > 3 && grid->Model().columnCount() > 1)
            Child<QTableView>(*grid, u"gridStances"_s)->setCurrentIndex(grid->Model().index(3, 1));
        Wait(400);
        const QString file = output.filePath(u"stance-grid.png"_s);
        if (!frm.grab().save(file))
            return 1;
        out << "Saved " << file << "\n";
        Child<QTabWidget>(frm.NationsPage(), u"PageControl2"_s)->setCurrentIndex(0);
        frm.resize(size);
    }
    // The two dialogs of the Map page, on the zone chosen above.
    frm.ShowPage(frm.MapPage());
    console->DialogPicture = output.filePath(u"dialog-specify-forces.png"_s);
    frm.OpenSpecifyForces();
    console->DialogPicture = output.filePath(u"dialog-border-defenses.png"_s);
    frm.OpenBorderDefenses();
    // The question about fields typed and not applied, asked when another event is chosen.
    if (Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->Count() > 1) {
        frm.ShowPage(frm.EventsPage());
        Child<QLineEdit>(frm.EventsPage(), u"edtMinDur"_s)
            ->setText(Child<QLineEdit>(frm.EventsPage(), u"edtMinDur"_s)->text() + u'0');
        console->QuestionPicture = output.filePath(u"dialog-apply-changes.png"_s);
        Child<TRecordListBox<TRandomEvent>>(frm.EventsPage(), u"lbRandomEvent"_s)->setCurrentRow(1);
    }
    // The Edit menu open over the Undo History after a few edits, one of them undone.
    {
        TScenarioDocument &document = frm.Document();
        frm.ShowPage(frm.NationsPage());
        document.AddAlliance(u"Entente"_s);
        if (TNation *nation =
                frm.Document().Engine().NationCount() > 0 ? frm.Document().Engine().Nations(0) : nullptr) {
            document.ApplyNation(nation, [&] { nation->SetStability(nation->Stability() / 2); });
            for (int i = 0; i < frm.Document().Engine().ZoneCount(); ++i)
                if (TBraskZone *zone = frm.Document().Engine().Zones(i); zone->Owner() && zone->Owner() != nation) {
                    document.ChangeZones(u"Change owner of "_s + zone->Name(), {zone}, [&] { zone->SetOwner(nation); });
                    break;
                }
        }
        document.UndoStack()->undo();
        // Wider for the Undo History dock, and all of it on the screen, whose picture this is.
        const QRect screen = frm.screen()->availableGeometry();
        frm.resize(std::min(frm.width() + 240, screen.width() - 24), frm.height());
        frm.move(screen.topLeft());
        Child<QAction>(frm, u"mniUndoHistory"_s)->setChecked(true);
        Wait(400);
        QMenu *edit = Child<QAction>(frm, u"mniUndo"_s)->menu()
                          ? Child<QAction>(frm, u"mniUndo"_s)->menu()
                          : qobject_cast<QMenu *>(Child<QAction>(frm, u"mniUndo"_s)->parent());
        QAction *editAction = edit ? edit->menuAction() : nullptr;
        if (edit && editAction) {
            edit->popup(frm.menuBar()->mapToGlobal(frm.menuBar()->actionGeometry(editAction).bottomLeft()));
            Wait(400);
            if (!SaveScreenPicture(frm, output.filePath(u"edit-menu-and-history.png"_s), out))
                return 1;
            edit->hide();
        }
    }
    // The Problems panel with a victory condition naming nothing, and the find box completing.
    {
        TScenarioDocument &document = frm.Document();
        Child<QAction>(frm, u"mniUndoHistory"_s)->setChecked(false);
        frm.ShowPage(frm.GeneralPage());
        if (document.VictoryConditions.Count() > 0) {
            TVictoryCondition *condition = document.VictoryConditions[0];
            document.ApplyVictoryCondition(condition, u"Apply changes to victory condition"_s,
                                           [&] { condition->Target = u"Atlantis"_s; });
        }
        Wait(300);
        frm.ProblemsChecker().WaitForIdle();
        Wait(300);
        const QString problems = output.filePath(u"problems-panel.png"_s);
        if (!frm.grab().save(problems))
            return 1;
        out << "Saved " << problems << "\n";
        Child<QAction>(frm, u"mniFind"_s)->trigger();
        frm.FindBox().move(frm.geometry().topLeft() + QPoint(120, 80));
        Wait(300);
        QTest::keyClicks(Child<QLineEdit>(frm.FindBox(), u"edtFind"_s), u"ra"_s);
        Wait(500);
        if (!SaveScreenPicture(frm, output.filePath(u"find-box.png"_s), out))
            return 1;
        frm.FindBox().hide();
    }
    // A record page's name field completing a zone name, beside its Duplicate button.
    {
        frm.ShowPage(frm.ReinforcementsPage());
        // The whole window on the screen, whatever the pictures before made of it.
        const QRect screen = frm.screen()->availableGeometry();
        frm.resize(std::min(frm.width(), screen.width() - 24), std::min(frm.height(), screen.height() - 64));
        frm.move(screen.topLeft());
        if (Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->Count() > 0)
            Child<TRecordListBox<TReinforcement>>(frm.ReinforcementsPage(), u"lbRein"_s)->setCurrentRow(0);
        Wait(300);
        QLineEdit *zone = Child<QLineEdit>(frm.ReinforcementsPage(), u"edtReinZone"_s);
        zone->setFocus();
        zone->selectAll();
        QTest::keyClicks(zone, u"ra"_s);
        Wait(500);
        if (!SaveScreenPicture(frm, output.filePath(u"record-pages.png"_s), out))
            return 1;
        QTest::keyClick(zone, Qt::Key_Escape);
        frm.ReinforcementsPage().DiscardPending();
    }
    if (!SaveZonesTablePicture(frm, output, out))
        return 1;
    if (!SaveMapToolsPicture(frm, output, out))
        return 1;
    if (!SaveCopyPastePictures(frm, *console, output, out))
        return 1;
    if (!SaveMapSetEditingPicture(frm, output, out))
        return 1;
    if (!TMapToolPictures(frm, *console, output, out).SaveAll())
        return 1;
    frm.MarkUnmodified();
    return console->Messages > 0 ? 1 : 0;
}
