/*
 * Shows the zone map with a side panel of zone fields and a small preview, and keeps all three in
 * step with the document. Showing a zone fills the fields and records them in m_shownFields;
 * saving compares the fields with that record and writes just the differences through the
 * document's ChangeZones. The document's signals come back here to refresh the lists, the fields
 * and the preview. m_selection holds plain zone pointers, so it is trimmed or cleared whenever
 * zones go away. Mouse events on the map and the preview pass through eventFilter before the
 * widgets see them.
 */
#include "editor/MapPage.h"

#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "editor/NationLists.h"
#include "editor/tools/EditOutlineTool.h"
#include "editor/tools/HoverTool.h"
#include "editor/tools/LinkZonesTool.h"
#include "editor/tools/MoveElementTool.h"
#include "editor/tools/SplitZoneTool.h"
#include "editor/tools/DrawZoneTool.h"
#include "editor/tools/MapToolOverlay.h"
#include "editor/tools/PaintTool.h"
#include "editor/tools/SelectTool.h"
#include "map/view/BraskZoneSprite.h"
#include "map/view/ZoneSpriteSurface.h"
#include "map/widgets/SpriteSurfaceScroller.h"
#include "model/BraskEngine.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// The surface gets its callbacks before the widgets around it are built, and the document's
// signals are connected last, when the fields, lists and tools their handlers use exist.
TMapPage::TMapPage(TScenarioDocument &document, TPromptService &prompts, QWidget *parent)
    : QWidget(parent), m_document(document), m_prompts(prompts)
{
    setObjectName(u"pageMap"_s);
    // The view takes over ownership in the move below; m_surface stays behind as a plain pointer
    // that is valid only while the view lives.
    auto owned = std::make_unique<TZoneSpriteSurface>();
    m_surface = owned.get();
    surfaceView = new TSpriteSurfaceView(std::move(owned), this);
    TZoneSpriteSurface &s = *m_surface;
    s.SetAnimationInterval(100);
    s.SetAutoBlank(false);
    s.SetAutoBlankColorIndex(0);
    s.SetBitDepth(TBitDepth::bd8);
    s.SetColorPalette(&document.Palette());
    s.SetUseVirtualSize(true);
    s.SetWrapHorizontal(false);
    s.SetWrapVertical(false);
    s.SetShowPerformance(false);
    s.SetColorIndexLand(62);
    s.SetColorIndexSea(218);
    s.GridMarginTop = 16;
    s.GridWidth = 20;
    s.GridHeight = 26;
    s.PreviewWidth = 172;
    s.PreviewHeight = 132;
    // The surface creates its zones and sprites through these two callbacks, which is what lets
    // the rest of the page treat them as TBraskZone and TBraskZoneSprite.
    s.OnCreateZone = [this](TZoneGraph *sender, const QString &text) { return surfaceCreateZone(sender, text); };
    s.OnCreateZoneSprite = [this](TZoneSpriteSurface *, TZone *zone) { return surfaceCreateZoneSprite(zone); };
    s.OnZoneClick = [this](TZoneSpriteSurface *, TZone *zone) {
        m_prompts.Run([this, zone] { surfaceZoneClick(zone); });
    };

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    surfaceView->setObjectName(u"surfaceView"_s);
    surfaceView->setMinimumSize(200, 150);
    auto *mapColumn = new QVBoxLayout;
    mapColumn->setContentsMargins(0, 0, 0, 0);
    mapColumn->setSpacing(0);
    mapColumn->addWidget(BuildMapSetToolBar());
    mapColumn->addWidget(surfaceView, 1);
    layout->addLayout(mapColumn, 1);
    SpriteSurfaceScroller1 = new TSpriteSurfaceScroller(surfaceView);
    SpriteSurfaceScroller1->setObjectName(u"SpriteSurfaceScroller1"_s);
    SpriteSurfaceScroller1->setGeometry(0, 0, 65, 65);
    SpriteSurfaceScroller1->setCursor(Qt::CrossCursor);
    SpriteSurfaceScroller1->SetColorHighlight(Qt::black);
    SpriteSurfaceScroller1->SetColorShadow(Qt::black);
    SpriteSurfaceScroller1->SetGlyph(TSpriteSurfaceScroller::DefaultGlyph());
    SpriteSurfaceScroller1->SetSpriteSurface(m_surface);
    SpriteSurfaceScroller1->Loaded();
    // The tools' previews are drawn over the map and under the scroller.
    m_toolOverlay = new TMapToolOverlay(surfaceView);
    m_toolOverlay->stackUnder(SpriteSurfaceScroller1);
    m_selectTool = std::make_unique<TSelectTool>(*this);
    m_paintTool = std::make_unique<TPaintTool>(*this);
    m_hoverTool = std::make_unique<THoverTool>(*this);
    // Set before the overlay gets its paint callback, which calls through m_tool without a null
    // check.
    m_tool = m_selectTool.get();
    m_toolOverlay->OnPaint = [this](QPainter &painter) {
        // Links go first so that the current tool's own drawing lies on top of them.
        if (ShowLinks())
            PaintLinks(painter);
        m_tool->PaintOverlay(painter);
    };
    // A press on the scroller is the scroller's: it must not also reach the surface under it,
    // which would take it for a click on the zone there.
    surfaceView->installEventFilter(this);
    // The map takes the keyboard when clicked or tabbed to: arrows scroll it.
    surfaceView->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(BuildSidePanel());
    s.OnOffsetChange = [this](TComponent *) {
        DrawPreview();
        UpdateToolOverlay();
    };
    // The view's rectangle on the preview follows the view's size, first shown size included.
    surfaceView->OnBoundsChanged = [this] { DrawPreview(); };

    // The owner lists follow the nations; the zone fields follow an edit of a zone shown.
    connect(&m_document, &TScenarioDocument::NationsChanged, this, &TMapPage::ShowNationLists);
    connect(&m_document, &TScenarioDocument::ZonesChanged, this, &TMapPage::DocumentZonesChanged);
    connect(&m_document, &TScenarioDocument::GeneralInfoChanged, this, [this] { m_surface->Invalidate(); });
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, &TMapPage::DocumentLoaded);
    connect(&m_document, &TScenarioDocument::ScenarioClosing, this, &TMapPage::CancelTools);
    // A map set edit, its undo or redo: the tools' handles, the links and the panel follow.
    connect(&m_document, &TScenarioDocument::MapSetChanged, this, [this] {
        UpdateToolOverlay();
        // Zones a merge or a delete took out leave the selection.
        const qsizetype selected = m_selection.size();
        // A negative index means the surface no longer holds the zone. The pointer is only looked
        // up here and not followed, as the zone may have left the map.
        m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                         [this](TBraskZone *zone) { return m_surface->IndexOf(zone) < 0; }),
                          m_selection.end());
        // Shows the selection again if zones remain or if the last one has just gone. With 3
        // selected and 1 merged away, the other 2 are shown; with 1 selected and deleted, 0
        // differs from 1 and the panel is still refreshed; with none before and none after,
        // nothing is done.
        if (!m_selection.isEmpty() || m_selection.size() != selected)
            ShowSelection();
        // Zones that came or went are drawn on a new preview.
        if (m_surface->Preview().cacheKey() != m_previewKey)
            CopyPreview();
    });
    connect(m_surface, &TZoneGraph::GraphClearing, this, &TMapPage::GraphClearing);
}

TMapPage::~TMapPage()
{
    // The surface is freed with the view after this page's members: it must not call back.
    disconnect(m_surface, nullptr, this, nullptr);
    m_surface->OnOffsetChange = nullptr;
    surfaceView->OnBoundsChanged = nullptr;
    // The overlay is a child of the view and outlives the tools, which are members of this page; a
    // late paint would otherwise reach a destroyed tool.
    m_toolOverlay->OnPaint = nullptr;
}

QWidget *TMapPage::BuildSidePanel()
{
    auto *side = new QWidget(this);
    side->setObjectName(u"pnlSide"_s);
    side->setFixedWidth(176);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);

    edtZoneName = new QLineEdit(side);
    edtZoneName->setObjectName(u"edtZoneName"_s);
    edtZoneName->setReadOnly(true);
    QFont bold = edtZoneName->font();
    bold.setBold(true);
    edtZoneName->setFont(bold);
    QPalette grey = edtZoneName->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    edtZoneName->setPalette(grey);
    edtZoneName->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(edtZoneName);

    auto *brush = new QHBoxLayout;
    brush->setContentsMargins(0, 0, 0, 0);
    cbPaint = new QCheckBox(u"Paint"_s, side);
    cbPaint->setObjectName(u"cbPaint"_s);
    cbPaint->setToolTip(u"Paint mode (P): a click or drag gives zones to the nation chosen below; "
                        "Shift-click paints the whole connected area of the clicked zone's owner. "
                        "Escape leaves it."_s);
    cbPaintOriginal = new QCheckBox(u"Original too"_s, side);
    cbPaintOriginal->setObjectName(u"cbPaintOriginal"_s);
    cbPaintOriginal->setToolTip(u"Painting also makes the nation chosen below the original owner"_s);
    brush->addWidget(cbPaint);
    brush->addWidget(cbPaintOriginal);
    layout->addLayout(brush);
    // The brush's own nation: choosing it changes no zone and leaves the zone fields alone.
    cmbPaintOwner = new QComboBox(side);
    cmbPaintOwner->setObjectName(u"cmbPaintOwner"_s);
    cmbPaintOwner->setToolTip(u"The nation Paint gives zones to"_s);
    cmbPaintOwner->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbPaintOwner->setMinimumContentsLength(6);
    // Row 0 is the choice of no owner. ShowNationLists puts it back after every clear and falls
    // back to it, so the nations start at row 1 in this list, unlike in the two owner lists.
    cmbPaintOwner->addItem(u"no owner"_s);
    layout->addWidget(cmbPaintOwner);

    pnlLandOnly = new QFrame(side);
    pnlLandOnly->setObjectName(u"pnlLandOnly"_s);
    // Three columns: short labels, the drop-down lists beside them, and the spin fields
    // under labels that may reach into the second column.
    auto *form = new QGridLayout(pnlLandOnly);
    form->setContentsMargins(0, 0, 0, 0);
    form->setVerticalSpacing(1);
    form->setHorizontalSpacing(3);
    form->setColumnStretch(1, 1);
    auto spin = [this](const QString &name, int maximum) {
        auto *box = new QSpinBox(pnlLandOnly);
        box->setObjectName(name);
        // The box limits what is shown to this range: with a maximum of 100, a zone value of 150
        // appears as 100. The record in m_shownFields then holds 100 too, so saving without
        // touching the box leaves the 150 in the zone.
        box->setRange(0, maximum);
        box->setFixedWidth(62);
        return box;
    };
    // Both helpers below share this counter by reference, so the order of their calls is the order
    // on screen. The two lists take rows 0 and 1, the five spin fields rows 2 to 6, the check
    // boxes row 7 and the buttons rows 8 and 9.
    int row = 0;
    auto comboRow = [&](const QString &caption, const QString &name) {
        auto *label = new QLabel(caption, pnlLandOnly);
        auto *combo = new QComboBox(pnlLandOnly);
        combo->setObjectName(name);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(6);
        label->setBuddy(combo);
        form->addWidget(label, row, 0);
        form->addWidget(combo, row, 1, 1, 2);
        ++row;
        return combo;
    };
    auto spinRow = [&](QLabel *label, QSpinBox *box) {
        label->setBuddy(box);
        form->addWidget(label, row, 0, 1, 2);
        form->addWidget(box, row, 2);
        ++row;
    };
    cmbOwner = comboRow(u"Owner:"_s, u"cmbOwner"_s);
    cmbOriginalOwner = comboRow(u"Original:"_s, u"cmbOriginalOwner"_s);
    spinValue = spin(u"spinValue"_s, 100);
    spinValue->setFont(bold);
    spinZoneResources = spin(u"spinZoneResources"_s, 32000);
    spinFactories = spin(u"spinFactories"_s, 20);
    spinResource = spin(u"spinResource"_s, 10);
    spinTerrain = spin(u"spinTerrain"_s, 100);
    lblTerrain = new QLabel(u"Terrain Defense:"_s, pnlLandOnly);
    lblTerrain->setObjectName(u"lblTerrain"_s);
    spinRow(new QLabel(u"Value:"_s, pnlLandOnly), spinValue);
    spinRow(new QLabel(u"Res:"_s, pnlLandOnly), spinZoneResources);
    spinRow(new QLabel(u"Factories:"_s, pnlLandOnly), spinFactories);
    spinRow(new QLabel(u"Resource Multiple:"_s, pnlLandOnly), spinResource);
    spinRow(lblTerrain, spinTerrain);
    auto *flags = new QGridLayout;
    flags->setContentsMargins(0, 0, 0, 0);
    flags->setVerticalSpacing(0);
    cbCapital = new QCheckBox(u"Capital"_s, pnlLandOnly);
    cbCapital->setObjectName(u"cbCapital"_s);
    cbPort = new QCheckBox(u"Port"_s, pnlLandOnly);
    cbPort->setObjectName(u"cbPort"_s);
    cbAirfield = new QCheckBox(u"Airfield"_s, pnlLandOnly);
    cbAirfield->setObjectName(u"cbAirfield"_s);
    cbRockets = new QCheckBox(u"Rockets"_s, pnlLandOnly);
    cbRockets->setObjectName(u"cbRockets"_s);
    flags->addWidget(cbCapital, 0, 0);
    flags->addWidget(cbPort, 0, 1);
    flags->addWidget(cbAirfield, 1, 0);
    flags->addWidget(cbRockets, 1, 1);
    form->addLayout(flags, row++, 0, 1, 3);
    btnApplyZoneChange = new QPushButton(u"Save Changes"_s, pnlLandOnly);
    btnApplyZoneChange->setObjectName(u"btnApplyZoneChange"_s);
    btnBorders = new QPushButton(u"Borders ..."_s, pnlLandOnly);
    btnBorders->setObjectName(u"btnBorders"_s);
    form->addWidget(btnApplyZoneChange, row++, 0, 1, 3);
    form->addWidget(btnBorders, row++, 0, 1, 3);
    layout->addWidget(pnlLandOnly);

    cbArctic = new QCheckBox(u"Arctic"_s, side);
    cbArctic->setObjectName(u"cbArctic"_s);
    cbArctic->hide();
    layout->addWidget(cbArctic);
    btnForces = new QPushButton(u"Specify Forces ..."_s, side);
    btnForces->setObjectName(u"btnForces"_s);
    layout->addWidget(btnForces);
    layout->addStretch(1);

    pnlMove = new QFrame(side);
    pnlMove->setObjectName(u"pnlMove"_s);
    // The picture's 172 by 132 plus a frame of one pixel on each side. The picture size equals the
    // surface's PreviewWidth and PreviewHeight, so the three places change together.
    pnlMove->setFixedSize(174, 134);
    pnlMove->setFrameStyle(QFrame::Box | QFrame::Plain);
    pnlMove->setLineWidth(1);
    pnlMove->setCursor(Qt::CrossCursor);
    imPreview = new QLabel(pnlMove);
    imPreview->setObjectName(u"imPreview"_s);
    imPreview->setGeometry(1, 1, 172, 132);
    imPreview->setScaledContents(true);
    imPreview->setCursor(Qt::CrossCursor);
    imPreview->setStyleSheet(u"background: black"_s);
    // The label covers the panel inside its frame and gets the mouse events there first, so both
    // widgets need the filter for a drag to work everywhere.
    pnlMove->installEventFilter(this);
    imPreview->installEventFilter(this);
    layout->addWidget(pnlMove);

    // toggled also fires when code changes the box, so paint mode follows the box however it is
    // set.
    connect(cbPaint, &QCheckBox::toggled, this, [this](bool on) { SetPaintMode(on); });
    connect(cmbPaintOwner, &QComboBox::currentIndexChanged, this, &TMapPage::ShowBrushStatus);
    connect(btnApplyZoneChange, &QPushButton::clicked, this, [this] { m_prompts.Run([this] { btnApplyZoneChangeClick(); }); });
    // activated, and clicked for the Arctic box, fire for the user's actions but not when ShowZone
    // fills the fields. With currentIndexChanged or toggled instead, merely showing a zone would
    // overwrite its original owner in the panel or write to the document.
    connect(cmbOwner, &QComboBox::activated, this, [this] { m_prompts.Run([this] { cmbOwnerChange(); }); });
    connect(cbArctic, &QCheckBox::clicked, this, [this] { m_prompts.Run([this] { cbArcticClick(); }); });
    connect(btnForces, &QPushButton::clicked, this, [this] { Q_EMIT SpecifyForcesRequested(); });
    connect(btnBorders, &QPushButton::clicked, this, [this] { Q_EMIT BordersRequested(); });
    return side;
}

// The new zone is tied to the document's engine and to the graph that asked for it; ownership
// passes to the caller.
std::unique_ptr<TZone> TMapPage::surfaceCreateZone(TZoneGraph *sender, const QString &text)
{
    return std::make_unique<TBraskZone>(&m_document.Engine(), text, sender);
}

// ShowZone casts a zone's sprite to TBraskZoneSprite with static_cast, which relies on this being
// the type made here.
std::unique_ptr<TZoneSprite> TMapPage::surfaceCreateZoneSprite(TZone *zone)
{
    return std::make_unique<TBraskZoneSprite>(zone->AsBraskZone());
}

// Takes the land fields as a list of strings, one for each widget in the order given. The position
// is the field number that the enums in btnApplyZoneChangeClick and WriteZone name, so a field
// added or moved here has to be added or moved there as well.
QStringList TMapPage::LandFields() const
{
    QStringList state = FieldState({cmbOwner, cmbOriginalOwner, spinValue, spinFactories, spinZoneResources,
                                    spinResource, cbCapital, cbPort, cbAirfield, spinTerrain, cbRockets});
    // A box that several zones differ in is partly checked: its three states are told apart.
    const std::pair<int, QCheckBox *> boxes[] = {{6, cbCapital}, {7, cbPort}, {8, cbAirfield}, {10, cbRockets}};
    // The state is stored as 0, 1 or 2 for clear, partly checked and checked. isChecked would be
    // true for both of the last two, and turning a mixed box into a checked one would go unnoticed
    // as a change.
    for (const auto &[field, box] : boxes)
        state[field] = QString::number(int(box->checkState()));
    return state;
}

// Names what has unsaved edits, or returns an empty string when there are none. An empty
// m_shownFields, as ShowZone leaves it for a sea zone, counts as nothing pending.
QString TMapPage::PendingRecord() const
{
    const TBraskZone *zone = m_document.SelectedZone();
    if (!zone || m_shownFields.isEmpty() || LandFields() == m_shownFields)
        return QString();
    if (m_selection.size() > 1)
        return u"the %1 selected zones"_s.arg(m_selection.size());
    return u"the zone \""_s + zone->Name() + u'"';
}

bool TMapPage::ApplyPending()
{
    btnApplyZoneChangeClick();
    return true;
}

void TMapPage::DiscardPending()
{
    ShowSelection();
}

void TMapPage::ShowSelectedZoneAgain()
{
    // A selection made before a load of other data keeps only the document's zone.
    if (m_selection.isEmpty() || m_selection.first() != m_document.SelectedZone()) {
        // Called while m_selection still holds the zones shown until now; after the clear they
        // could no longer be reached through it.
        SetHighlights(false);
        m_selection.clear();
        if (TBraskZone *zone = m_document.SelectedZone())
            m_selection << zone;
    }
    ShowSelection();
}

void TMapPage::surfaceZoneClick(TZone *clicked)
{
    TBraskZone *zone = clicked ? clicked->AsBraskZone() : nullptr;
    if (!zone)
        return;
    SelectZones({zone});
}

// Makes the zone the whole selection, tells the document, and fills the panel from it. The field
// record is taken at the very end for land and cleared for sea.
void TMapPage::ShowZone(TBraskZone *zone)
{
    SetHighlights(false);
    m_selection = {zone};
    ResetBlankFields();
    auto *sprite = static_cast<TBraskZoneSprite *>(zone->Sprite());
    m_document.SetSelectedZone(zone, sprite);
    // The zone may have no sprite, in which case the fields are still shown but nothing is marked
    // on the map.
    if (sprite)
        sprite->Selected = true;

    const TNation *owner = zone->Owner();
    Q_EMIT StatusTextRequested(0, owner ? owner->Name() + u" ("_s + QString::number(owner->NationTotalZoneValue()) + u")"_s
                                 : u"Unowned"_s);
    Q_EMIT StatusTextRequested(2, u"Center = %1, %2"_s.arg(zone->Center().x()).arg(zone->Center().y()));
    edtZoneName->setText(zone->Name());

    if (zone->IsSea() == 1) {
        pnlLandOnly->hide();
        lblTerrain->hide();
        spinTerrain->hide();
        cbArctic->show();
        cbArctic->setChecked(zone->IsArctic());
        // A sea zone shows no land fields, so there is no record to compare; this keeps
        // PendingRecord from reporting leftovers of the last land zone as edits.
        m_shownFields.clear();
        return;
    }
    pnlLandOnly->show();
    cmbOwner->setCurrentIndex(NationLists::IndexOf(cmbOwner, owner));
    // The index is looked up in cmbOwner but fits here too, because ShowNationLists fills both
    // lists with the same nations in the same order.
    cmbOriginalOwner->setCurrentIndex(NationLists::IndexOf(cmbOwner, zone->OriginalOwner()));
    spinValue->setValue(zone->Value());
    spinResource->setValue(zone->ResourceMultiple());
    spinFactories->setValue(zone->Factories());
    // Halves go to the even neighbour.
    spinZoneResources->setValue(int(std::nearbyint(double(zone->Resources()))));
    cbCapital->setChecked(zone->Capital());
    const TEngineOptions options = m_document.Engine().Options();
    // When an option gives every zone a port or an airfield, the box is not filled from the zone.
    // The record below takes whatever the box holds, so the zone's own flag is seen as unchanged
    // and survives a save.
    if (!HasOption(options, eoAllPorts))
        cbPort->setChecked(zone->HasPort());
    if (!HasOption(options, eoAllAirfields))
        cbAirfield->setChecked(zone->HasAirfield());
    spinTerrain->setValue(zone->TerrainDefense());
    cbRockets->setChecked(zone->Rockets());
    lblTerrain->show();
    spinTerrain->show();
    cbArctic->hide();
    // Read back from the widgets, not from the zone, so that rounding does not look like an edit:
    // resources of 9.5 show as 10 and are recorded as 10, and the 9.5 stays until the user enters
    // another number.
    m_shownFields = LandFields();
}

void TMapPage::btnApplyZoneChangeClick()
{
    TBraskZone *zone = m_document.SelectedZone();
    if (!zone)
        return m_prompts.ShowMessage(u"No zone is selected."_s);
    if (m_selection.size() > 1) {
        // Every selected land zone takes the fields changed since the selection was shown;
        // a blank field was not changed.
        const QStringList now = LandFields();
        // Without a record the sizes differ and every field counts as changed. Otherwise the two
        // strings decide: if just the value went from "5" to "8", only field 2 is written, and the
        // zones keep their differing owners.
        auto changed = [&](int field) { return m_shownFields.size() != now.size() || now.at(field) != m_shownFields.at(field); };
        m_document.ChangeZones(u"Change %1 zones"_s.arg(m_selection.size()), m_selection, [&] {
            // Sea zones in a mixed selection are passed over, since the land fields mean nothing
            // for them.
            for (TBraskZone *each : std::as_const(m_selection))
                if (each->IsSea() != 1)
                    WriteZone(each, changed);
        });
        // What was just saved becomes the new record, so that PendingRecord does not report the
        // same edit again.
        m_shownFields = now;
        return;
    }
    // Only the fields the designer changed since the zone was shown are written: a field
    // keeps what it cannot show (resources of 9.5, a value above its range, the zone's own
    // port while every zone has one).
    const QStringList now = LandFields();
    // Field numbers, in the order in which LandFields lists its widgets.
    enum { Owner, Original, Value, Factories, Resources, Multiple, Capital, Port, Airfield, Terrain, Rockets };
    auto changed = [&](int field) { return m_shownFields.size() != now.size() || now.at(field) != m_shownFields.at(field); };
    const QString text = (changed(Owner) ? u"Change owner of "_s : u"Change zone "_s) + zone->Name();
    m_document.ChangeZones(text, {zone}, [&] { WriteZone(zone, changed); });
    m_shownFields = now;
}

// Copies the fields for which `changed` is true from the widgets into one zone. It is run inside
// ChangeZones, so that the document knows about the edit; called by itself it would alter the zone
// without that.
void TMapPage::WriteZone(TBraskZone *zone, const std::function<bool(int)> &changed) const
{
    enum { Owner, Original, Value, Factories, Resources, Multiple, Capital, Port, Airfield, Terrain, Rockets };
    if (changed(Owner))
        zone->SetOwner(NationLists::NationAt(cmbOwner, cmbOwner->currentIndex()));
    // The index is turned back into a nation through the same list it was chosen in.
    if (changed(Original))
        zone->SetOriginalOwner(NationLists::NationAt(cmbOriginalOwner, cmbOriginalOwner->currentIndex()));
    if (changed(Value))
        zone->SetValue(spinValue->value());
    if (changed(Factories))
        zone->SetFactories(spinFactories->value());
    if (changed(Resources))
        zone->SetResources(float(spinZoneResources->value()));
    if (changed(Multiple))
        zone->SetResourceMultiple(spinResource->value());
    if (changed(Capital))
        zone->SetCapital(cbCapital->isChecked());
    if (changed(Port))
        zone->SetPort(cbPort->isChecked());
    if (changed(Airfield))
        zone->SetAirfield(cbAirfield->isChecked());
    if (changed(Terrain))
        zone->SetTerrainDefense(spinTerrain->value());
    if (changed(Rockets))
        zone->SetRockets(cbRockets->isChecked());
    if (m_selection.size() <= 1)
        zone->SetArctic(cbArctic->isChecked());
}

// Picking an owner sets the original owner as well. The two can still differ: choose the owner
// first and then the original, which has no handler that copies it back.
void TMapPage::cmbOwnerChange()
{
    cmbOriginalOwner->setCurrentIndex(cmbOwner->currentIndex());
}

void TMapPage::cbArcticClick()
{
    TBraskZone *zone = m_document.SelectedZone();
    if (!zone)
        return;
    if (m_selection.size() > 1) {
        // From this click on the box has two states only, so one plain answer goes to all the
        // selected zones.
        cbArctic->setTristate(false);
        m_document.ChangeZones(u"Set Arctic of %1 zones"_s.arg(m_selection.size()), m_selection, [&] {
            // Unlike the land fields, Arctic is written to every selected zone without asking
            // whether it is sea.
            for (TBraskZone *each : std::as_const(m_selection))
                each->SetArctic(cbArctic->isChecked());
        });
        return;
    }
    m_document.ChangeZones(u"Set Arctic of "_s + zone->Name(), {zone}, [&] { zone->SetArctic(cbArctic->isChecked()); });
}

void TMapPage::CopyPreview()
{
    m_previewBase = QPixmap::fromImage(m_surface->Preview());
    // Remembered so that the MapSetChanged handler can tell whether the surface has made a new
    // preview since this copy.
    m_previewKey = m_surface->Preview().cacheKey();
    DrawPreview();
}

void TMapPage::ShowNationLists()
{
    // The owner lists in the document's sorted order; the nations chosen stay chosen.
    for (QComboBox *combo : {cmbOwner, cmbOriginalOwner}) {
        const QSignalBlocker quiet(combo);
        // Read before the clear, which loses the current row. The nation and not the row is kept,
        // because a renamed or added nation can move the others in the sorted order.
        const TNation *chosen = NationLists::NationAt(combo, combo->currentIndex());
        combo->clear();
        for (TNation *nation : m_document.SortedNations())
            NationLists::Append(combo, nation->Name(), nation);
        combo->setCurrentIndex(chosen ? NationLists::IndexOf(combo, chosen) : -1);
    }
    {
        // The brush keeps its nation; one deleted leaves it with no owner.
        const QSignalBlocker quiet(cmbPaintOwner);
        const TNation *chosen = NationLists::NationAt(cmbPaintOwner, cmbPaintOwner->currentIndex());
        cmbPaintOwner->clear();
        cmbPaintOwner->addItem(u"no owner"_s);
        for (TNation *nation : m_document.SortedNations())
            NationLists::Append(cmbPaintOwner, nation->Name(), nation);
        // A nation that is not found gives a negative index, which max turns into row 0, the
        // choice of no owner.
        cmbPaintOwner->setCurrentIndex(std::max(0, NationLists::IndexOf(cmbPaintOwner, chosen)));
    }
    ShowBrushStatus();
    // Owner colours and markers show at the next frame.
    m_surface->Invalidate();
}

void TMapPage::DocumentZonesChanged(const QList<TBraskZone *> &zones)
{
    // The panel shows the zone's values again when one of the selected zones changed.
    for (TBraskZone *zone : zones)
        if (m_selection.contains(zone)) {
            ShowSelectedZoneAgain();
            // One refresh shows the whole selection, so the first match is enough: if 3 of the
            // selected zones changed, the panel is filled once and not three times.
            break;
        }
}

void TMapPage::DocumentLoaded()
{
    // The lists come first: showing a zone looks up its owners in them, and would not find the new
    // nations in lists left from the data before.
    ShowNationLists();
    CopyPreview();
    ShowSelectedZoneAgain();
}

void TMapPage::GraphClearing()
{
    // The zones are about to be freed.
    CancelTools();
    // Keeps no pointer to a freed zone. After the next load ShowSelectedZoneAgain finds the
    // selection empty and takes the document's zone, if there is one.
    m_selection.clear();
    m_hoverTool->Cancel();
}

void TMapPage::pnlMoveMouseDown()
{
    // A press only starts the drag; the map does not move until the first mouse move after it.
    m_dragging = true;
}

void TMapPage::pnlMoveMouseMove(int x, int y)
{
    if (!m_dragging)
        return;
    // The panel's size is used for moves over the picture too.
    const double fx = double(x) / double(pnlMove->width());
    const double fy = double(y) / double(pnlMove->height());
    // The position on the panel is scaled to the whole map: x = 87 on a panel 174 wide is 0.5,
    // which on a map 3000 wide centres the view on 1500. A drag past the panel's edge gives a
    // fraction below 0 or above 1, which goes to CenterOn as it is.
    const auto cx = qint32(double(m_surface->VirtualWidth()) * fx);
    const auto cy = qint32(double(m_surface->VirtualHeight()) * fy);
    m_surface->CenterOn(cx, cy);
}

void TMapPage::pnlMoveMouseUp()
{
    m_dragging = false;
}

// Returning true ends the event here, and the watched widget does not get it. What is not handled
// goes on to the base class and then to the widget.
bool TMapPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == surfaceView) {
        switch (event->type()) {
        // The scroller is a child of the view, so its geometry and the event's position are in the
        // same coordinates and can be compared directly. Releases are held back like presses, so
        // that the surface does not get one half of a click.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            // Passed on by the scroller, which does not accept its presses.
            if (SpriteSurfaceScroller1->isVisible()
                && SpriteSurfaceScroller1->geometry().contains(
                    static_cast<QMouseEvent *>(event)->position().toPoint()))
                return true;
            break;
        default:
            break;
        }
        // The page's own mouse handling has the first say; the view sees only those events it does
        // not take.
        if (SurfaceMouse(event))
            return true;
        return QWidget::eventFilter(watched, event);
    }
    if (watched == pnlMove || watched == imPreview) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends this in place of a second press, so without it a drag begun by a double click
        // would not start.
        case QEvent::MouseButtonDblClick: // the second press of a double click
            pnlMoveMouseDown();
            return true;
        case QEvent::MouseMove: {
            // The point is copied out first, so the function given to Run does not hold on to the
            // event.
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            m_prompts.Run([this, at] { pnlMoveMouseMove(at.x(), at.y()); });
            return true;
        }
        case QEvent::MouseButtonRelease:
            pnlMoveMouseUp();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
