// The map page's working parts: the selection of many zones edited together, the brush's
// nation, the tools taking the mouse over the map, zoom and the keyboard.
#include "editor/MapPage.h"
#include "editor/tools/MoveElementTool.h"

#include "editor/NationLists.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "editor/tools/HoverTool.h"
#include "editor/tools/MapToolOverlay.h"
#include "editor/tools/PaintTool.h"
#include "editor/tools/SelectTool.h"
#include "map/view/BraskZoneSprite.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWheelEvent>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Map pixels one arrow key scrolls.
constexpr int kScrollStep = 64;
// Zoom In and Zoom Out go through these steps; Zoom to Fit takes any zoom from the least to
// the most.
constexpr int kZoomSteps[] = {50, 100, 200};
// These bounds are applied in FitZoom alone. ApplyZoom does not clamp, so a new caller must pass
// it a value that is already in range.
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 800;

// The value every zone shares, or none when two differ.
template <class F>
auto Common(const QList<TBraskZone *> &zones, F value) -> std::optional<decltype(value(zones.first()))>
{
    // The list must not be empty, as first() needs an element. An empty result means the values
    // differ, which is not the same as a shared null: zones that all have no owner give an
    // optional holding a null pointer. Values 3, 3, 5 give none; 3, 3, 3 give 3.
    auto first = value(zones.first());
    for (TBraskZone *zone : zones)
        if (value(zone) != first)
            return std::nullopt;
    return first;
}

void ShowSpin(QSpinBox *box, std::optional<int> value)
{
    if (value) {
        box->setValue(*value);
        return;
    }
    // Blank: one step below the range, shown as a space.
    box->setMinimum(-1);
    // Qt shows the special text in place of the number when the box is at its minimum. It is a
    // space because an empty text switches the feature off. The minimum has to be lowered before
    // setValue, which would otherwise clamp -1 to 0. ResetBlankFields restores both.
    box->setSpecialValueText(u" "_s);
    box->setValue(-1);
}

void ShowBox(QCheckBox *box, std::optional<bool> value)
{
    if (value) {
        box->setTristate(false);
        box->setChecked(*value);
        return;
    }
    // The partial state stands for zones that differ. Where the value is shared, tristate is
    // switched off so that a click goes straight between checked and unchecked.
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
}

QString NationText(const TNation *nation)
{
    return nation ? nation->Name() : u"no owner"_s;
}

} // namespace

// ---- selection ----

void TMapPage::SelectZones(const QList<TBraskZone *> &zones)
{
    // Pending fields belong to the zones still selected, so they are settled before anything
    // changes. When that fails, the old selection, its highlights and the typed text all stay.
    if (!ResolvePendingEdits(m_prompts, *this))
        return;
    // Has to come before the clear, because SetHighlights finds the sprites to unmark through
    // m_selection.
    SetHighlights(false);
    m_selection.clear();
    QSet<TBraskZone *> seen;
    for (TBraskZone *zone : zones)
        if (zone && !seen.contains(zone)) {
            // Nulls and repeats are dropped but the order is kept, since the first zone becomes
            // the document's selected zone: A, B, null, A gives A, B.
            seen.insert(zone);
            m_selection << zone;
        }
    ShowSelection();
}

void TMapPage::ToggleZone(TBraskZone *zone)
{
    if (!zone)
        return;
    // Works on a copy, since SelectZones clears m_selection before it reads the list it was given.
    // Taking out the first zone makes the next one the document's selected zone; taking out the
    // last one left empties the selection.
    QList<TBraskZone *> zones = m_selection;
    if (!zones.removeOne(zone))
        zones << zone;
    SelectZones(zones);
}

void TMapPage::ShowSelection()
{
    if (m_selection.isEmpty()) {
        // With an empty selection this unmarks just the document's selected sprite, so it must run
        // before ForgetSelectedZone drops that sprite.
        SetHighlights(false);
        m_document.ForgetSelectedZone();
        ResetBlankFields();
        edtZoneName->clear();
        m_shownFields.clear();
        // The owner and centre panels spoke of the zones that were selected.
        Q_EMIT StatusTextRequested(0, QString());
        Q_EMIT StatusTextRequested(2, QString());
    } else if (m_selection.size() == 1) {
        ShowZone(m_selection.first());
    } else {
        ShowZones(m_selection);
    }
    Q_EMIT SelectionChanged();
}

void TMapPage::SetHighlights(bool on)
{
    for (TBraskZone *zone : std::as_const(m_selection))
        if (TZoneSprite *sprite = zone->Sprite())
            sprite->Selected = on;
    // The document's selected sprite need not belong to a zone in m_selection, so switching off
    // covers it separately.
    if (!on)
        if (TBraskZoneSprite *sprite = m_document.SelectedSprite())
            sprite->Selected = false;
}

void TMapPage::ResetBlankFields()
{
    for (QSpinBox *box : {spinValue, spinZoneResources, spinFactories, spinResource, spinTerrain}) {
        // The special text goes first: with the minimum back at 0, a box holding 0 would otherwise
        // show as blank. Raising the minimum also moves a value of -1 up to 0.
        box->setSpecialValueText(QString());
        box->setMinimum(0);
    }
    for (QCheckBox *box : {cbCapital, cbPort, cbAirfield, cbRockets, cbArctic}) {
        // A partial mark is cleared before tristate goes off, so that no box is left in a state a
        // two-state box cannot have.
        if (box->checkState() == Qt::PartiallyChecked)
            box->setCheckState(Qt::Unchecked);
        box->setTristate(false);
    }
}

void TMapPage::ShowZones(const QList<TBraskZone *> &zones)
{
    // The old selection is unmarked while m_selection still holds it; the new one is marked after
    // the document knows its selected zone. ShowSelection passes m_selection itself as the
    // argument, and then the assignment changes nothing.
    SetHighlights(false);
    m_selection = zones;
    TBraskZone *first = zones.first();
    m_document.SetSelectedZone(first, static_cast<TBraskZoneSprite *>(first->Sprite()));
    SetHighlights(true);
    ResetBlankFields();

    edtZoneName->setText(u"%1 zones"_s.arg(zones.size()));
    Q_EMIT StatusTextRequested(0, u"%1 zones selected"_s.arg(zones.size()));
    Q_EMIT StatusTextRequested(2, QString());

    QList<TBraskZone *> land;
    for (TBraskZone *zone : zones)
        if (zone->IsSea() != 1)
            land << zone;
    // With sea zones alone, only the arctic box applies. Empty m_shownFields records that no land
    // fields are on show.
    if (land.isEmpty()) {
        pnlLandOnly->hide();
        lblTerrain->hide();
        spinTerrain->hide();
        cbArctic->show();
        ShowBox(cbArctic, Common(zones, [](TBraskZone *z) { return z->IsArctic(); }));
        m_shownFields.clear();
        return;
    }
    // The land fields edit the land zones; a field they differ in shows blank.
    pnlLandOnly->show();
    const auto owner = Common(land, [](TBraskZone *z) { return z->Owner(); });
    const auto original = Common(land, [](TBraskZone *z) { return z->OriginalOwner(); });
    // Index -1 leaves the chooser blank when owners differ. A shared null owner is a value of its
    // own and is looked up in the list like a nation.
    cmbOwner->setCurrentIndex(owner ? NationLists::IndexOf(cmbOwner, *owner) : -1);
    cmbOriginalOwner->setCurrentIndex(original ? NationLists::IndexOf(cmbOwner, *original) : -1);
    ShowSpin(spinValue, Common(land, [](TBraskZone *z) { return z->Value(); }));
    ShowSpin(spinResource, Common(land, [](TBraskZone *z) { return z->ResourceMultiple(); }));
    ShowSpin(spinFactories, Common(land, [](TBraskZone *z) { return z->Factories(); }));
    // Zones are compared by the rounded number the box can show, so resources of 1.9 and 2.2 both
    // count as 2 and are not shown as different.
    ShowSpin(spinZoneResources, Common(land, [](TBraskZone *z) { return int(std::nearbyint(double(z->Resources()))); }));
    ShowBox(cbCapital, Common(land, [](TBraskZone *z) { return z->Capital(); }));
    const TEngineOptions options = m_document.Engine().Options();
    // When an engine option gives all zones ports, or airfields, the box is left as it is and not
    // filled from the zones.
    if (!HasOption(options, eoAllPorts))
        ShowBox(cbPort, Common(land, [](TBraskZone *z) { return z->HasPort(); }));
    if (!HasOption(options, eoAllAirfields))
        ShowBox(cbAirfield, Common(land, [](TBraskZone *z) { return z->HasAirfield(); }));
    ShowSpin(spinTerrain, Common(land, [](TBraskZone *z) { return z->TerrainDefense(); }));
    ShowBox(cbRockets, Common(land, [](TBraskZone *z) { return z->Rockets(); }));
    lblTerrain->show();
    spinTerrain->show();
    cbArctic->hide();
    // Taken last, once every field is filled, so that it records what the panel shows. Taken
    // earlier, it would make the filling itself look like typed changes.
    m_shownFields = LandFields();
}

// ---- the tools and the brush ----

void TMapPage::SetTool(TMapTool *tool)
{
    if (!tool)
        tool = m_selectTool.get();
    // Choosing the tool that is already active does nothing, so its gesture goes on undisturbed.
    if (tool == m_tool)
        return;
    // Read before m_tool changes, since PaintMode is worked out from it. It is needed below to
    // clear the brush text only when paint mode is left.
    const bool wasPainting = PaintMode();
    m_tool->Deactivate();
    m_tool = tool;
    m_tool->Activate();
    surfaceView->setCursor(m_tool->Cursor());
    {
        // Blocked, so that setting the check mark to match the tool is not taken for the user
        // switching paint mode.
        const QSignalBlocker quiet(cbPaint);
        cbPaint->setChecked(PaintMode());
    }
    ShowActiveMapSetTool();
    if (PaintMode())
        ShowBrushStatus();
    else if (wasPainting)
        Q_EMIT StatusTextRequested(1, QString());
    UpdateToolOverlay();
}

void TMapPage::CancelTools()
{
    // The move element tool is cancelled as well, because it receives mouse events ahead of the
    // active tool and can have a gesture of its own under way.
    m_tool->Cancel();
    if (m_moveElementTool)
        m_moveElementTool->Cancel();
    UpdateToolOverlay();
}

void TMapPage::FinishTools()
{
    m_tool->Finish();
    UpdateToolOverlay();
}

void TMapPage::UpdateToolOverlay()
{
    // Only schedules a repaint, so several calls during one event cost a single drawing.
    m_toolOverlay->update();
}

bool TMapPage::PaintMode() const
{
    return m_tool == m_paintTool.get();
}

void TMapPage::SetPaintMode(bool on)
{
    // Switching paint mode off gives the select tool even when some other tool, such as Edit
    // Outline, was active.
    SetTool(on ? static_cast<TMapTool *>(m_paintTool.get()) : m_selectTool.get());
}

void TMapPage::ShowBrushStatus()
{
    if (PaintMode())
        Q_EMIT StatusTextRequested(1, u"Paint: "_s + NationText(BrushOwner()));
}

TNation *TMapPage::BrushOwner() const
{
    return NationLists::NationAt(cmbPaintOwner, cmbPaintOwner->currentIndex());
}

bool TMapPage::BrushSetsOriginal() const
{
    return cbPaintOriginal->isChecked();
}

void TMapPage::FloodFill(const QList<TBraskZone *> &zones)
{
    // The zones go to the document unfiltered; unlike PaintZones, this does not leave out sea
    // zones or those the nation already owns.
    m_document.FloodFill(zones, BrushOwner(), BrushSetsOriginal());
}

void TMapPage::PaintZones(const QList<TBraskZone *> &zones)
{
    TNation *owner = BrushOwner();
    const bool setOriginal = cbPaintOriginal->isChecked();
    TNation *original = setOriginal ? owner : nullptr;
    QList<TBraskZone *> changed;
    // Sea zones and zones that already are as the brush would make them are left out, so painting
    // over them again records nothing. The original owner is compared only when the brush sets it;
    // otherwise the null in original has no effect.
    for (TBraskZone *zone : zones)
        if (zone->IsSea() != 1 && (zone->Owner() != owner || (setOriginal && zone->OriginalOwner() != original)))
            changed << zone;
    if (changed.isEmpty())
        return;
    // One stroke number is taken for the whole call and passed with each zone, which is what ties
    // the zones together as one edit. It is taken only once there is something to paint.
    const int stroke = m_document.NextPaintStroke();
    for (TBraskZone *zone : std::as_const(changed))
        m_document.PaintZone(zone, owner, setOriginal, stroke);
    // The panel shows the painted owner where it shows a painted zone.
    for (TBraskZone *zone : std::as_const(changed))
        if (m_selection.contains(zone)) {
            // One refresh covers the whole selection, so the loop stops at the first painted zone
            // found in it.
            ShowSelection();
            break;
        }
}

// ---- the mouse over the map ----

TBraskZone *TMapPage::ZoneAtWindow(QPoint at) const
{
    return ZoneAt(WindowToMap(at));
}

TBraskZone *TMapPage::ZoneAt(QPoint map) const
{
    TZone *zone = m_surface->ZoneAt(map.x(), map.y());
    return zone ? zone->AsBraskZone() : nullptr;
}

QPoint TMapPage::WindowToMap(QPoint window) const
{
    // Window to surface first, then the scroll offset: surface point (50, 20) with offsets (300,
    // 100) is map point (350, 120). MapToWindow undoes the steps in reverse order, and the two
    // must be changed together.
    return surfaceView->ToSurface(window) + QPoint(m_surface->OffsetX(), m_surface->OffsetY());
}

QPoint TMapPage::MapToWindow(QPoint map) const
{
    return surfaceView->ToWindow(map - QPoint(m_surface->OffsetX(), m_surface->OffsetY()));
}

namespace {

TMapToolEvent ToolEvent(const TMapPage &page, const QEvent *event)
{
    // The cast is unchecked, so only press, double click, move and release events may come here.
    // In a move, button() is none and the buttons held are in buttons(); in a release, the
    // released button is no longer in buttons().
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    const QPoint window = mouse->position().toPoint();
    return {page.WindowToMap(window), window, mouse->button(), mouse->buttons(), mouse->modifiers()};
}

} // namespace

bool TMapPage::SurfaceMouse(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Alt and a drag move a background element, whatever tool is active.
        if (m_moveElementTool && m_moveElementTool->Press(ToolEvent(*this, event)))
            return true;
        return m_tool->Press(ToolEvent(*this, event));
    case QEvent::MouseButtonDblClick:
        return m_tool->DoubleClick(ToolEvent(*this, event));
    case QEvent::MouseMove: {
        // The hover tool sees every move first, whatever tool is active.
        const TMapToolEvent move = ToolEvent(*this, event);
        // The hover tool's move has no say in who takes the event; the move element tool and then
        // the active tool decide that.
        m_hoverTool->Move(move);
        if (m_moveElementTool && m_moveElementTool->Move(move))
            return true;
        return m_tool->Move(move);
    }
    case QEvent::MouseButtonRelease:
        if (m_moveElementTool && m_moveElementTool->Release(ToolEvent(*this, event)))
            return true;
        return m_tool->Release(ToolEvent(*this, event));
    case QEvent::Leave:
        m_hoverTool->Leave();
        m_tool->Leave();
        // Both tools are told, but the event is not taken, so the surface sees the mouse leave as
        // well.
        return false;
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // A wheel without Ctrl, or one turned only sideways, is left to the surface. Each event
        // taken moves one zoom step, however large its delta.
        if (!(wheel->modifiers() & Qt::ControlModifier) || wheel->angleDelta().y() == 0)
            return false;
        if (wheel->angleDelta().y() > 0)
            ZoomIn();
        else
            ZoomOut();
        return true;
    }
    default:
        return false;
    }
}

// ---- zoom, preview and keys ----

int TMapPage::Zoom() const
{
    return surfaceView->Zoom();
}

void TMapPage::SetZoom(int percent)
{
    // Snaps to one of three steps: 75 gives 50, 150 gives 200, and only exactly 100 gives 100.
    ApplyZoom(percent < 100 ? 50 : percent > 100 ? 200 : 100);
}

void TMapPage::ApplyZoom(int percent)
{
    if (percent == Zoom())
        return;
    // The view keeps the map point at its centre.
    const QPoint offsets(m_surface->OffsetX(), m_surface->OffsetY());
    // Offsets equal to those the last zoom left mean nothing has scrolled since, so the old centre
    // is kept. Otherwise it is worked out anew: offsets (300, 200) on a surface of 800 by 600 give
    // (700, 500). This must come before SetZoom, which changes the surface's width and height.
    if (offsets != m_zoomOffsets)
        m_zoomCentre = offsets + QPoint(m_surface->Width() / 2, m_surface->Height() / 2);
    surfaceView->SetZoom(percent);
    m_surface->CenterOn(m_zoomCentre.x(), m_zoomCentre.y());
    // Read back from the surface and not computed, because the map's edge may have kept CenterOn
    // from reaching the centre asked for.
    m_zoomOffsets = QPoint(m_surface->OffsetX(), m_surface->OffsetY());
    // The zone under a resting mouse can change with the zoom although no move event comes.
    m_hoverTool->Cancel();
    UpdateToolOverlay();
    DrawPreview();
    Q_EMIT StatusTextRequested(1, u"Zoom %1%"_s.arg(Zoom()));
}

// From a fitted zoom of 73 this goes to 100, and from 200 or more it does nothing.
void TMapPage::ZoomIn()
{
    // The next of the steps 50, 100 and 200 above the zoom shown (a fitted zoom lies between).
    for (const int step : kZoomSteps)
        if (step > Zoom())
            return ApplyZoom(step);
}

// Walks the steps from the largest down, so 73 goes to 50. At 50 or less nothing happens, which
// means a fitted zoom of 40 is left only by zooming in.
void TMapPage::ZoomOut()
{
    for (auto step = std::rbegin(kZoomSteps); step != std::rend(kZoomSteps); ++step)
        if (*step < Zoom())
            return ApplyZoom(*step);
}

int TMapPage::FitZoom() const
{
    const qint32 vw = m_surface->VirtualWidth(), vh = m_surface->VirtualHeight();
    const int w = surfaceView->width(), h = surfaceView->height();
    if (vw <= 0 || vh <= 0 || w <= 0 || h <= 0)
        return 100;
    // The smaller of the two ratios makes both sides fit; 64 bits keep the products from
    // overflowing. A window 803 wide for a map 2005 wide gives 40, but 80300 / 40 = 2007 rounds
    // down to 2004, less than the map, so the loop goes on to 39, where 2056 is enough. At the
    // least zoom the map may still not fit.
    int percent = std::clamp(int(std::min(qint64(w) * 100 / vw, qint64(h) * 100 / vh)), kMinZoom, kMaxZoom);
    // The surface's width is rounded down to a multiple of 4: a little smaller, until the
    // whole map is drawn.
    while (percent > kMinZoom && (((w * 100 / percent) & ~3) < vw || h * 100 / percent < vh))
        --percent;
    return percent;
}

void TMapPage::ZoomToFit()
{
    ApplyZoom(FitZoom());
    // ApplyZoom returns early when the zoom is already right, and otherwise keeps the old centre,
    // so the map is centred here in either case. Storing the offsets keeps this move from counting
    // as a scroll: after a fit that changed the zoom, the next zoom returns to the point centred
    // before it.
    m_surface->CenterOn(m_surface->VirtualWidth() / 2, m_surface->VirtualHeight() / 2);
    m_zoomOffsets = QPoint(m_surface->OffsetX(), m_surface->OffsetY());
}

QRect TMapPage::PreviewViewRect() const
{
    const qint32 vw = m_surface->VirtualWidth(), vh = m_surface->VirtualHeight();
    if (vw <= 0 || vh <= 0)
        return QRect();
    const double sx = double(m_surface->PreviewWidth) / vw;
    const double sy = double(m_surface->PreviewHeight) / vh;
    // With a map 2000 wide and a preview 200 wide, offset 500 and width 800 become 50 and 80. The
    // size is at least one pixel, so a tiny view on a huge map still has a frame, and the result
    // is cut to the picture.
    const QRect view(int(std::lround(m_surface->OffsetX() * sx)), int(std::lround(m_surface->OffsetY() * sy)),
                     std::max(1, int(std::lround(m_surface->Width() * sx))),
                     std::max(1, int(std::lround(m_surface->Height() * sy))));
    return view.intersected(QRect(0, 0, m_surface->PreviewWidth, m_surface->PreviewHeight));
}

void TMapPage::DrawPreview()
{
    if (m_previewBase.isNull())
        return;
    // The frame is drawn on a copy, so m_previewBase stays unmarked and the frame's last position
    // needs no erasing.
    QPixmap picture = m_previewBase;
    const QRect view = PreviewViewRect();
    if (view.isValid()) {
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        // A one pixel pen draws drawRect's right and bottom lines one pixel beyond the size given,
        // hence the -1; without it a frame at the picture's edge would lose those sides.
        painter.drawRect(view.adjusted(0, 0, -1, -1));
    }
    imPreview->setPixmap(picture);
}

void TMapPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The frame's size follows from the surface's size, which can change with the page.
    DrawPreview();
}

void TMapPage::ScrollBy(int dx, int dy)
{
    // CenterOn takes a centre, so half the surface is added to the offset: offset 300, width 800
    // and a step of 64 ask for centre 764, which is offset 364.
    m_surface->CenterOn(m_surface->OffsetX() + m_surface->Width() / 2 + dx,
                        m_surface->OffsetY() + m_surface->Height() / 2 + dy);
}

void TMapPage::keyPressEvent(QKeyEvent *event)
{
    // The active tool has first choice of every key, so one it takes, such as Enter while drawing
    // a zone, does not reach the shortcuts below.
    if (m_tool->KeyPress(*event))
        return;
    // Keys on the number pad carry a modifier of their own; dropping it lets its plus, minus and
    // Enter match like the others.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Shift is accepted along with Ctrl because many keyboard layouts need it to type a plus.
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (event->key()) {
        case Qt::Key_Minus:
            return ZoomOut();
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return ZoomIn();
        case Qt::Key_0:
            return SetZoom(100);
        default:
            break;
        }
    }
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_P:
            return SetPaintMode(!PaintMode());
        case Qt::Key_Left:
            return ScrollBy(-kScrollStep, 0);
        case Qt::Key_Right:
            return ScrollBy(kScrollStep, 0);
        case Qt::Key_Up:
            return ScrollBy(0, -kScrollStep);
        case Qt::Key_Down:
            return ScrollBy(0, kScrollStep);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter stores the land fields only while they are on show. isHidden asks about the
            // panel's own state and not that of its parents. Otherwise the key goes on to QWidget,
            // which leaves it to the parent.
            if (!m_selection.isEmpty() && !pnlLandOnly->isHidden()) {
                m_prompts.Run([this] { btnApplyZoneChangeClick(); });
                return;
            }
            break;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}
