// The main window as a designer meets it from day to day: its title, the layout it keeps
// between sessions, its size on a small screen, the View menu's zoom and the find box.

#include "EditorTestSupport.h"

#include "editor/FindBox.h"
#include "editor/MapPage.h"
#include "editor/ScenarioDocument.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Caption = u"Brask 4.0 Scenario Editor - Build 6"_s;

// The window's settings are the user's: each test starts and ends without them.
class LayoutSettings
{
public:
    // Clearing at both ends keeps a test from starting with a layout left by an earlier run and
    // from leaving its own. Tests declare this object before the fixture: destruction runs in
    // reverse, so whatever the window stores while it closes is removed as well. Removing the key
    // "Window" removes the keys below it too, such as Window/Geometry.
    LayoutSettings() { Clear(); }
    ~LayoutSettings() { Clear(); }
    static void Clear() { QSettings(u"Brask"_s, u"Brask 4 Scenario Editor"_s).remove(u"Window"_s); }
};

std::function<bool(QDialog *)> ChooseMapSet(const QString &name)
{
    // The name is captured by value because the function runs later, when the dialog is open and
    // ChooseMapSet has long returned.
    return [name](QDialog *dialog) {
        auto *list = Child<QListWidget>(dialog, u"lbMapSets"_s);
        const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1);
        // EXPECT_EQ does not stop the function, so first() still needs this guard against an empty
        // list.
        if (!items.isEmpty())
            list->setCurrentItem(items.first());
        return true;
    };
}

TEST(MainWindowTitle, NamesTheFileThenTheCaptionAndMarksChanges)
{
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    // windowTitle() returns the title with Qt's [*] placeholder still in it. The string is
    // therefore the same with and without changes, and the mark itself has to be checked through
    // isWindowModified().
    EXPECT_EQ(frm.windowTitle(), Caption + u"[*]"_s) << "no scenario file yet";

    f.LoadSample();
    EXPECT_EQ(frm.windowTitle(), u"Aurelia1940.brkscen[*] - "_s + Caption);
    EXPECT_FALSE(frm.isWindowModified());

    // An edit marks the title; its undo takes the mark away.
    TBraskZone *raath = frm.Document().Engine().ZoneByName(u"Raath"_s);
    // Adding 1 to the present value makes this a real change whatever value the sample holds for
    // the zone.
    frm.Document().ChangeZones(u"Change zone Raath"_s, {raath}, [&] { raath->SetValue(raath->Value() + 1); });
    EXPECT_TRUE(frm.isWindowModified());
    EXPECT_EQ(frm.windowTitle(), u"Aurelia1940.brkscen[*] - "_s + Caption);
    frm.Document().UndoStack()->undo();
    EXPECT_FALSE(frm.isWindowModified());

    // Saved under another name: the new name.
    f.Prompts().SaveAsAnswers = {f.Path(u"Renamed.brkscen"_s)};
    frm.mniSaveAsClick();
    EXPECT_EQ(frm.windowTitle(), u"Renamed.brkscen[*] - "_s + Caption);
    EXPECT_FALSE(frm.isWindowModified());

    // A new scenario has no file: the caption alone.
    f.Prompts().DialogAnswers = {ChooseMapSet(u"Aurelia.mapset"_s)};
    // Both answers are queued before the command starts because it asks its questions while it
    // runs.
    f.Prompts().ConfirmAnswers = {false};
    frm.mniNewClick();
    EXPECT_EQ(frm.windowTitle(), Caption + u"[*]"_s);
}

TEST(MainWindowLayout, IsRestoredAtTheNextStartAndResetByTheViewMenu)
{
    const LayoutSettings clean;
    TEditorFixture f;
    TfrmMain &first = f.Frm();
    first.show();
    first.setGeometry(QRect(40, 50, 1000, 700));
    Child<QDockWidget>(first, u"dockUndoHistory"_s)->show();
    first.ProblemsDock().hide();
    first.ShowPage(first.MapPage());
    QApplication::processEvents();
    // The geometry is read back after the events are processed, not taken from the rectangle asked
    // for, because the window system may place or size the window differently. The second window
    // has to match what the first one really had.
    const QRect left = first.geometry();
    // The layout has to be stored by the time close() returns, since the next window is
    // constructed right after it. The first window still exists then, as the fixture holds it.
    first.close();

    // The next window, as the editor's next start makes it.
    TfrmMain frm;
    frm.show();
    QApplication::processEvents();
    EXPECT_EQ(frm.geometry().size(), left.size());
    EXPECT_EQ(frm.geometry().topLeft(), left.topLeft());
    EXPECT_TRUE(Child<QDockWidget>(frm, u"dockUndoHistory"_s)->isVisible());
    EXPECT_FALSE(frm.ProblemsDock().isVisible());
    EXPECT_FALSE(Child<QAction>(frm, u"mniProblems"_s)->isChecked());
    EXPECT_EQ(Child<QTabWidget>(frm, u"PageControl1"_s)->currentWidget(), &frm.MapPage());

    // The reset has to undo each of the choices made above: the undo history hidden again, the
    // Problems dock and its menu tick back, and the first page in front.
    Child<QAction>(frm, u"mniResetLayout"_s)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Child<QDockWidget>(frm, u"dockUndoHistory"_s)->isVisible());
    EXPECT_TRUE(frm.ProblemsDock().isVisible());
    EXPECT_TRUE(Child<QAction>(frm, u"mniProblems"_s)->isChecked());
    EXPECT_EQ(Child<QTabWidget>(frm, u"PageControl1"_s)->currentIndex(), 0);
    // expandedTo takes the larger value in each direction, so a minimum hint of 800 x 400 would
    // make the expected size 800 x 480.
    EXPECT_EQ(frm.size(), QSize(640, 480).expandedTo(frm.minimumSizeHint()));
    // The stored geometry has to be gone as well, or the next start would bring back the layout
    // that was just reset.
    EXPECT_FALSE(QSettings(u"Brask"_s, u"Brask 4 Scenario Editor"_s).contains(u"Window/Geometry"_s));
}

TEST(MainWindowLayout, FitsASmallScreenWithTheProblemsDock)
{
    const LayoutSettings clean;
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    frm.show();
    QApplication::processEvents();
    ASSERT_TRUE(frm.ProblemsDock().isVisible());
    // 1366 x 768, less a title bar and a panel of the desktop (about 70 pixels).
    const QSize least = frm.minimumSizeHint().expandedTo(frm.minimumSize());
    EXPECT_LE(least.width(), 1366);
    EXPECT_LE(least.height(), 768 - 70) << least.height();
    // Each page is brought to the front in turn because its content can raise the window's
    // minimum. Qt does not let the window go below that minimum, so a page that needs more than
    // 698 pixels shows up as a height above the limit after the resize.
    for (int page = 0; page < Child<QTabWidget>(frm, u"PageControl1"_s)->count(); ++page) {
        Child<QTabWidget>(frm, u"PageControl1"_s)->setCurrentIndex(page);
        frm.resize(least);
        QApplication::processEvents();
        EXPECT_LE(frm.height(), 768 - 70) << page;
    }
}

// The Map page in a window of the given size, the sample map loaded.
class MapZoom : public testing::Test
{
protected:
    // Has to run first in each test, as it fills page, view and surface. The window gets its size
    // and the page comes to the front before the events are processed, so that the view has its
    // final size when a test sets a zoom.
    void Open(QSize window)
    {
        f.LoadSample();
        TfrmMain &frm = f.Frm();
        frm.show();
        frm.resize(window);
        frm.ShowPage(frm.MapPage());
        QApplication::processEvents();
        page = &frm.MapPage();
        view = Child<TSpriteSurfaceView>(page, u"surfaceView"_s);
        surface = frm.Document().Surface();
    }
    // Zoom to Fit from the View menu, from another page.
    void Fit()
    {
        // Starting from the General page makes the check of the current page mean something: the
        // command itself has to bring the Map page to the front.
        f.Frm().ShowPage(f.Frm().GeneralPage());
        Child<QAction>(f.Frm(), u"mniZoomToFit"_s)->trigger();
        EXPECT_EQ(Child<QTabWidget>(f.Frm(), u"PageControl1"_s)->currentWidget(), page);
        QApplication::processEvents();
    }
    // The map's corners, in the window.
    QRect MapInWindow() const
    {
        // The offsets say which map point lies at the surface's top left, so a map point minus the
        // offset is its place on the surface. With an offset of 30 and a virtual width of 1000,
        // the map runs from -30 to 970 before ToWindow applies the view's scale and position. The
        // QRect of two points includes its bottom right corner, hence the final step back by one
        // pixel.
        const QPoint origin(surface->OffsetX(), surface->OffsetY());
        return QRect(view->ToWindow(-origin),
                     view->ToWindow(QPoint(surface->VirtualWidth(), surface->VirtualHeight()) - origin) - QPoint(1, 1));
    }
    // Offsets of 0 and a surface at least as large as the map mean that nothing is scrolled out of
    // sight; the rectangle in window pixels then has to agree with that.
    void ExpectWholeMapInView()
    {
        EXPECT_EQ(surface->OffsetX(), 0);
        EXPECT_EQ(surface->OffsetY(), 0);
        EXPECT_GE(surface->Width(), surface->VirtualWidth());
        EXPECT_GE(surface->Height(), surface->VirtualHeight());
        const QRect map = MapInWindow();
        EXPECT_TRUE(view->rect().contains(map)) << map.x() << ',' << map.y() << ' ' << map.width() << 'x' << map.height();
        // As large as fits: the map fills the view in one direction.
        const bool fillsWidth = map.width() >= view->width() * 95 / 100;
        // The other direction usually has room to spare because the map keeps its proportions, so
        // one filled direction is enough. Filled means 95 percent: a view 560 pixels high asks for
        // a map at least 532 pixels high.
        const bool fillsHeight = map.height() >= view->height() * 95 / 100;
        EXPECT_TRUE(fillsWidth || fillsHeight) << map.width() << 'x' << map.height();
        // Centred both ways.
        EXPECT_NEAR(map.center().x(), view->rect().center().x(), 2);
        EXPECT_NEAR(map.center().y(), view->rect().center().y(), 2);
    }
    // A click at the zone's centre as drawn selects the zone.
    void ExpectClickHits(const QString &name)
    {
        // The zone's centre takes the same way to the window as the drawing, and the click is a
        // real mouse event on the view. The test therefore fails if the view turns window points
        // into map points by another scale or margin than the one it draws with.
        TBraskZone *zone = f.Frm().Document().Engine().ZoneByName(name);
        const QPoint at = view->ToWindow(zone->Center() - QPoint(surface->OffsetX(), surface->OffsetY()));
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        EXPECT_EQ(f.Frm().SelectedZone(), zone) << name.toStdString() << " at " << at.x() << ',' << at.y();
    }

    // Declared first, so it is destroyed last and clears the settings after the fixture's window
    // is gone.
    const LayoutSettings clean;
    TEditorFixture f;
    // The three pointers are borrowed from the window and its document and stay null until Open
    // has run.
    TMapPage *page = nullptr;
    TSpriteSurfaceView *view = nullptr;
    TZoneSpriteSurface *surface = nullptr;
};

TEST_F(MapZoom, ToFitShrinksAMapLargerThanTheViewIntoIt)
{
    Open(QSize(700, 560));
    page->SetZoom(200);
    // This secures the premise: if the map already fitted at 200, the fit below would have nothing
    // to shrink.
    ASSERT_GT(surface->VirtualWidth(), surface->Width()) << "the map is larger than the view";
    Fit();
    EXPECT_LT(page->Zoom(), 200);
    ExpectWholeMapInView();
    ExpectClickHits(u"Bridor"_s);
    ExpectClickHits(u"Raath"_s);
    // Zoom In goes on from the fitted zoom to the next step, Actual Size to 100.
    const int fitted = page->Zoom();
    // The fitted zoom need not be one of the menu's steps, so Zoom In has to find the next step
    // above it instead of counting on from a known one.
    Child<QAction>(f.Frm(), u"mniZoomIn"_s)->trigger();
    EXPECT_GT(page->Zoom(), fitted);
    Child<QAction>(f.Frm(), u"mniActualSize"_s)->trigger();
    EXPECT_EQ(page->Zoom(), 100);
}

TEST_F(MapZoom, AMapSmallerThanTheViewStandsCentredAndToFitEnlargesIt)
{
    Open(QSize(1360, 700));
    page->SetZoom(50);
    // At zoom 50 a map pixel takes half a window pixel, so a map 1200 wide covers 600 pixels of
    // the view. Hence the division by two.
    ASSERT_LT(surface->VirtualWidth() / 2, view->width()) << "the map is smaller than the view";
    const QRect map = MapInWindow();
    EXPECT_NEAR(map.center().x(), view->rect().center().x(), 2);
    EXPECT_NEAR(map.center().y(), view->rect().center().y(), 2);
    // A left margin of more than 10 pixels proves that there is something to centre, and that the
    // pixel sampled at x = 2 below lies outside the map.
    EXPECT_GT(map.left(), 10);
    ExpectClickHits(u"Bridor"_s);
    // The frame as shown has the map in the middle and the window's colour around it.
    surface->Render();
    // The surface draws its frame first and the view paints it afterwards; in the other order the
    // grabbed picture could show an older frame.
    view->repaint();
    const QImage shown = view->grab().toImage();
    const QColor around = view->palette().window().color();
    EXPECT_EQ(shown.pixelColor(2, view->height() / 2), around);
    EXPECT_NE(shown.pixelColor(map.center()), around);

    Fit();
    EXPECT_GT(page->Zoom(), 50);
    ExpectWholeMapInView();
    ExpectClickHits(u"Raath"_s);
}

TEST_F(MapZoom, ViewMenuKeepsTheMapsZoomKeys)
{
    Open(QSize(900, 700));
    // The shortcuts are compared as lists, so their order counts too: Qt takes the first as the
    // action's primary shortcut.
    const struct
    {
        const char16_t *Action;
        QList<QKeySequence> Keys;
    } actions[] = {{u"mniZoomIn", {QKeySequence(u"Ctrl++"_s), QKeySequence(u"Ctrl+="_s)}},
                   {u"mniZoomOut", {QKeySequence(u"Ctrl+-"_s)}},
                   {u"mniActualSize", {QKeySequence(u"Ctrl+0"_s)}},
                   {u"mniZoomToFit", {QKeySequence(u"Ctrl+9"_s)}}};
    for (const auto &action : actions)
        EXPECT_EQ(Child<QAction>(f.Frm(), QString::fromUtf16(action.Action))->shortcuts(), action.Keys)
            << QString::fromUtf16(action.Action).toStdString();
    // One Zoom Out leads to 50 and two Zoom Ins from there to 200, so exactly one step lies
    // between the two.
    Child<QAction>(f.Frm(), u"mniZoomOut"_s)->trigger();
    EXPECT_EQ(page->Zoom(), 50);
    Child<QAction>(f.Frm(), u"mniZoomIn"_s)->trigger();
    Child<QAction>(f.Frm(), u"mniZoomIn"_s)->trigger();
    EXPECT_EQ(page->Zoom(), 200);
}

TEST(FindBoxReturn, OneReturnGoesToTheBestMatchWhileTheListIsOpen)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    frm.show();
    // Each case sets either Zone or Nation and leaves the other null, which decides the branch
    // taken after the Return. The "val" cases form a pair: with nothing highlighted the nation
    // Valdoria wins, and with Valovia highlighted the same text leads to that zone.
    const struct
    {
        const char16_t *Typed;
        bool Highlight; // the expected zone's entry highlighted in the list
        const char16_t *Zone;
        const char16_t *Nation;
    } cases[] = {
        {u"raath", false, u"Raath", nullptr},         // the name, in other letters
        {u"raat", false, u"Raath", nullptr},          // the first name that begins with it
        {u"valu", false, u"Gulf of Valugo", nullptr}, // the first name that holds it
        {u"val", false, nullptr, u"Valdoria"},        // one that begins with it before one that holds it
        {u"valdoria", false, nullptr, u"Valdoria"},   // a nation's own name
        {u"val", true, u"Valovia", nullptr},          // the entry highlighted in the list
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf16(c.Typed);
        SCOPED_TRACE(typed.toStdString());
        // Going back to the General page keeps the page reached by the previous case from
        // satisfying the checks of this one.
        frm.ShowPage(frm.GeneralPage());
        Child<QAction>(frm, u"mniFind"_s)->trigger();
        auto *edit = Child<QLineEdit>(frm.FindBox(), u"edtFind"_s);
        QTest::keyClicks(edit, typed);
        QAbstractItemView *popup = frm.FindBox().Completer()->popup();
        ASSERT_TRUE(popup->isVisible()) << "the completion list is open";
        if (c.Highlight) {
            // The search starts at the first row and stops after one exact match, so one row found
            // means that the entry is in the list, not that it is there once.
            const QModelIndexList rows = popup->model()->match(popup->model()->index(0, 0), Qt::DisplayRole,
                                                               QString::fromUtf16(c.Zone), 1, Qt::MatchExactly);
            ASSERT_EQ(rows.size(), 1);
            // This moves the highlight without activating the entry, so it is still the Return
            // that makes the choice.
            popup->setCurrentIndex(rows.first());
        }
        // The key goes to the popup because an open completion list is what receives the keyboard.
        // One key press has to choose the entry and close the find box together.
        QTest::keyClick(popup, Qt::Key_Return);
        EXPECT_FALSE(frm.FindBox().isVisible());
        if (c.Zone) {
            EXPECT_EQ(Child<QTabWidget>(frm, u"PageControl1"_s)->currentWidget(), &frm.MapPage());
            EXPECT_EQ(frm.SelectedZone(), frm.Document().Engine().ZoneByName(QString::fromUtf16(c.Zone)));
        } else {
            EXPECT_EQ(Child<QTabWidget>(frm, u"PageControl1"_s)->currentWidget(), &frm.NationsPage());
            EXPECT_EQ(frm.Document().SelectedNation(), frm.Document().Engine().NationByName(QString::fromUtf16(c.Nation)));
        }
    }
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u"; "_s).toStdString();
}

TEST(StatusPanels, ShowTheirTextWhole)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    frm.show();
    frm.ShowPage(frm.MapPage());
    QList<TBraskZone *> zones;
    for (int i = 0; i < 4; ++i)
        zones << frm.Document().Engine().Zones(i);
    frm.MapPage().SelectZones(zones);
    QApplication::processEvents();
    auto *panel = Child<QLabel>(frm, u"statusPanel0"_s);
    ASSERT_EQ(panel->text(), u"4 zones selected"_s);
    // The text needs its own width plus the frame and the margin on both sides. The contents
    // rectangle already leaves out the frame, so the frame is taken off again for the comparison.
    // With a text of 90, a frame of 1 and a margin of 2, needed is 96 and the contents have to be
    // at least 94 wide.
    const int needed = panel->fontMetrics().horizontalAdvance(panel->text()) + 2 * panel->frameWidth() + panel->margin() * 2;
    EXPECT_GE(panel->contentsRect().width(), needed - 2 * panel->frameWidth()) << panel->width();
    EXPECT_GE(panel->width(), 100);
}

TEST(StatusPanels, ForgetASelectionThatIsGone)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    frm.ShowPage(frm.MapPage());
    QList<TBraskZone *> zones;
    for (int i = 0; i < 3; ++i)
        zones << frm.Document().Engine().Zones(i);
    // The round with three zones expects a text in panel 0, and the round with one zone expects
    // panel 2 to be filled as well. Asserting the texts first shows that the empty selection is
    // what clears them.
    for (const bool several : {true, false}) {
        SCOPED_TRACE(several);
        frm.MapPage().SelectZones(several ? zones : QList<TBraskZone *>{zones.first()});
        ASSERT_FALSE(frm.StatusText(0).isEmpty());
        if (!several) {
            ASSERT_FALSE(frm.StatusText(2).isEmpty());
        }
        frm.MapPage().SelectZones({});
        // A null QString compares equal to an empty one, so either form of an empty text passes.
        EXPECT_EQ(frm.StatusText(0), QString());
        EXPECT_EQ(frm.StatusText(2), QString());
    }
}

TEST(StatusPanels, ALongHoverTextIsCutInsteadOfRunningOverItsNeighbours)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    frm.resize(900, 700);
    frm.show();
    auto *hover = Child<QLabel>(frm, u"statusHover"_s);
    // The text is put straight into the label, so the test needs no zone with such a name; the
    // events then let the status bar lay itself out around it.
    hover->setText(u"Bridor/ Kestria, value 25, a zone with a long name beside a long nation's name"_s);
    QApplication::processEvents();
    const QRect shown = hover->geometry();
    EXPECT_GE(shown.left(), Child<QLabel>(frm, u"statusPanel3"_s)->geometry().right());
    EXPECT_LE(shown.right(), Child<QLabel>(frm, u"statusProblems"_s)->geometry().left());
    // The neighbour's width is checked too, since the hover text could otherwise stay between its
    // neighbours by squeezing them.
    EXPECT_EQ(Child<QLabel>(frm, u"statusPanel3"_s)->width(), 200);
}

TEST(AboutBox, NamesTheProgramItsVersionAndTheLicences)
{
    // AboutText is static and is checked before any window exists; the fixture further down serves
    // the menu entry alone.
    const QString text = TfrmMain::AboutText();
    for (const char16_t *part : {u"Brask 4.0 Scenario Editor - Build 6", u"Version 4.0", u"MIT licence",
                                 u"GNU Lesser General Public License version 3", u"libjpeg-turbo",
                                 u"Independent JPEG Group", u"Clipper", u"Leptonica"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(part))) << QString::fromUtf16(part).toStdString();
    TEditorFixture f;
    EXPECT_EQ(Child<QAction>(f.Frm(), u"mniAbout"_s)->text(), u"About ..."_s);
}

} // namespace

namespace {

// The preview's view rectangle: the white outline's columns along its top row.
QRect OutlineIn(const QImage &preview)
{
    for (int y = 0; y < preview.height(); ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < preview.width(); ++x)
            if (preview.pixel(x, y) == qRgb(255, 255, 255)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        // More than 4 between the first and last white column means a span of at least 6 pixels,
        // so a stray white dot does not pass for the outline. Columns 10 to 60 give a width of 51;
        // gaps between them are not noticed.
        if (first >= 0 && last - first > 4)
            return QRect(first, y, last - first + 1, 1);
    }
    // With no outline the empty rectangle has a width of 0, which the caller's comparison of
    // widths then reports.
    return QRect();
}

TEST(MapPreview, ShowsTheViewsPartOfTheMapFromTheFirstFrame)
{
    const LayoutSettings clean;
    TEditorFixture f;
    TfrmMain &frm = f.Frm();
    frm.resize(900, 700);
    frm.show();
    QApplication::processEvents();
    // Loaded while another page is in front: the map's view gets its size when it shows.
    f.LoadSample();
    frm.ShowPage(frm.MapPage());
    QApplication::processEvents();
    const auto *view = Child<TSpriteSurfaceView>(frm.MapPage(), u"surfaceView"_s);
    const TZoneSpriteSurface *surface = frm.Document().Surface();
    // The virtual width is the divisor in the expected value below, so it must not be 0.
    ASSERT_GT(surface->VirtualWidth(), 0);
    const QPixmap shown = Child<QLabel>(frm.MapPage(), u"imPreview"_s)->pixmap();
    ASSERT_FALSE(shown.isNull());
    const QRect outline = OutlineIn(shown.toImage());
    // The map's width that the view shows, in the preview's pixels.
    const int viewed = std::min(surface->VirtualWidth(), (view->width() & ~3));
    // The outline covers the same share of the preview as the view covers of the map: 700 pixels
    // viewed of a map 1400 wide give half of PreviewWidth.
    const int expected = int(std::lround(double(viewed) * surface->PreviewWidth / surface->VirtualWidth()));
    EXPECT_NEAR(outline.width(), expected, 2) << "view " << view->width() << " map " << surface->VirtualWidth();
}

} // namespace

namespace {

// Deleting every record of a page with its Delete button: the last one deleted leaves no
// field showing it. Undoing the last delete brings the record back; redoing it (the same
// removal, from the history) empties the fields again.
TEST(RecordFields, AreEmptiedWhenTheRecordShownIsGoneAndNothingTakesItsPlace)
{
    TEditorFixture f;
    f.LoadSample();
    TfrmMain &frm = f.Frm();
    const struct
    {
        QWidget *Page;
        const char16_t *List;
        const char16_t *Delete;
        const char16_t *Field;
    } pages[] = {{&frm.ReinforcementsPage(), u"lbRein", u"btnDeleteRein", u"edtReinNation"},
                 {&frm.GeneralPage(), u"lbVC", u"btnDeleteVC", u"edtVCAppliesTo"},
                 {&frm.EventsPage(), u"lbRandomEvent", u"Button1", u"edtTarget1"}};
    // The three pages run through the same steps by means of their widgets' object names, so
    // another page with a record list needs just a row in the table.
    for (const auto &p : pages) {
        SCOPED_TRACE(QString::fromUtf16(p.List).toStdString());
        auto *list = Child<QAbstractItemView>(p.Page, QString::fromUtf16(p.List));
        auto *field = Child<QLineEdit>(p.Page, QString::fromUtf16(p.Field));
        int deleted = 0;
        QString lastShown;
        while (list->model()->rowCount() > 0) {
            SetCurrentRow(list, 0);
            // Read before the click, so that after the loop it holds what the last record to go
            // had in the field.
            lastShown = field->text();
            // Set anew in each round, so that an answer is ready for the question each click on
            // Delete may ask.
            f.Prompts().ConfirmAnswers = {true};
            Child<QPushButton>(p.Page, QString::fromUtf16(p.Delete))->click();
            ++deleted;
            // Without this limit a Delete button that removes nothing would keep the loop running
            // for ever.
            ASSERT_LT(deleted, 100);
        }
        // A field that was blank all along would pass the next check without proving anything.
        // This also fails if the list was empty from the start.
        ASSERT_FALSE(lastShown.isEmpty()) << "the last record shown had a text in the field";
        EXPECT_EQ(field->text(), QString());
        frm.Document().UndoStack()->undo();
        // Exactly one row comes back, so each click on Delete has to be an undo step of its own.
        EXPECT_EQ(list->model()->rowCount(), 1);
        frm.Document().UndoStack()->redo();
        EXPECT_EQ(list->model()->rowCount(), 0);
        EXPECT_EQ(field->text(), QString());
    }
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u"; "_s).toStdString();
}

} // namespace
