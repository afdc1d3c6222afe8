#pragma once

#include "editor/PendingEdits.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QToolBar;
class QSpinBox;
class TBraskZone;
class TEditOutlineTool;
class TLinkZonesTool;
class TMoveElementTool;
class TSplitZoneTool;
class TDrawZoneTool;
class THoverTool;
class TMapTool;
class TMapToolOverlay;
class TPaintTool;
class TSelectTool;
class TZone;
class TZoneGraph;
class TZoneSprite;
class TZoneSpriteSurface;
class TNation;
class TPromptService;
class TScenarioDocument;
class TSpriteSurfaceView;
class TSpriteSurfaceScroller;

// "Map": the zone surface with the scroller, the side panel with the selected zone's
// properties, and the preview of the whole map on which a drag moves the view. Land fields
// typed and not stored with "Save Changes" are pending edits of the selected zones.
//
// The mouse over the surface works through tools (editor/tools/): selecting, with many
// zones that the panel edits together, and the ownership brush (paint mode) with its flood
// fill; the hover tool shows the zone under the mouse in the status bar and a tooltip.
// The page keeps zoom at 50, 100 and 200 percent, or at the zoom that fits the whole map in
// the view, scrolling and the keys for them.
class TMapPage : public QWidget, public TPendingEdits
{
    Q_OBJECT
public:
    TMapPage(TScenarioDocument &document, TPromptService &prompts, QWidget *parent = nullptr);
    ~TMapPage() override;

    // The window that shows the surface; it owns the surface.
    TSpriteSurfaceView &SurfaceView() const { return *surfaceView; }
    TZoneSpriteSurface *Surface() const { return m_surface; }

    // The zones the panel edits, the first being the document's selected zone.
    const QList<TBraskZone *> &Selection() const { return m_selection; }
    // Makes the zones the selection (after pending fields are resolved) and shows them.
    void SelectZones(const QList<TBraskZone *> &zones);
    // Adds the zone to the selection, or takes it out when it is in.
    void ToggleZone(TBraskZone *zone);

    // The tool that takes the surface's mouse and key events. The page's own tools are the
    // select tool and the paint tool; one set from outside stays its caller's, and none
    // gives back the select tool. The tool left ends its gesture as it ends it.
    TMapTool *ActiveTool() const { return m_tool; }
    void SetTool(TMapTool *tool);
    // Paint mode: the paint tool is the active one.
    bool PaintMode() const;
    void SetPaintMode(bool on);
    // One edit that gives the zones to the brush's nation.
    void PaintZones(const QList<TBraskZone *> &zones);
    // Ends the active tool's gesture under way, recording its edit (a paint drag's).
    void FinishTools();
    // Gives the zones to the brush's nation as one flood fill command.
    void FloodFill(const QList<TBraskZone *> &zones);
    // The brush: its nation (none for "no owner") and whether it sets the original owner too.
    TNation *BrushOwner() const;
    bool BrushSetsOriginal() const;

    // Zoom in percent: 50, 100 or 200, or the fitted zoom. The view keeps its centre.
    int Zoom() const;
    void SetZoom(int percent);
    // The next step of 50, 100 and 200 above or below the zoom shown.
    void ZoomIn();
    void ZoomOut();
    // The whole map in the view: the largest zoom at which it is drawn whole, centred.
    void ZoomToFit();
    int FitZoom() const;
    // The zone under a point of the surface window, or at a map point; or none.
    TBraskZone *ZoneAtWindow(QPoint at) const;
    TBraskZone *ZoneAt(QPoint map) const;
    // A point of the surface window in map coordinates, and back.
    QPoint WindowToMap(QPoint window) const;
    QPoint MapToWindow(QPoint map) const;
    TScenarioDocument &Document() const { return m_document; }

    // ---- map set authoring (MapPageMapSet.cpp) ----
    // "Edit Outline", "Link Zones", "Show Links" and "Zone Properties ...": the window's
    // "Map Set" menu and the page's tool bar hold them.
    QList<QAction *> MapSetActions() const;
    TEditOutlineTool &EditOutlineTool() const { return *m_editOutlineTool; }
    TLinkZonesTool &LinkZonesTool() const { return *m_linkZonesTool; }
    TSplitZoneTool &SplitZoneTool() const { return *m_splitZoneTool; }
    TDrawZoneTool &DrawZoneTool() const { return *m_drawZoneTool; }
    // The name and land or sea of a new zone, in a small dialog; false when it was cancelled.
    bool AskNewZone(QString &name, bool &isSea);
    // "Merge Zones": the selected zones become the first of them, which is told what records
    // went with the others. "Delete Zone": the selected zone and its record go.
    void MergeSelectedZones();
    void DeleteSelectedZone();
    bool ShowLinks() const;
    // The name and land or sea flag of the selected zone, in a small dialog.
    void ZoneProperties();
    // "Import Background ...": a picture chosen as the map set's background (one command).
    void ImportBackground();

    // Runs the tools' edits and shows what they raise.
    TPromptService &Prompts() const { return m_prompts; }
    // The active tool's preview is drawn again.
    void UpdateToolOverlay();
    // The part of the map the view shows, in the preview's pixels.
    QRect PreviewViewRect() const;

    // Handlers. The surface creates every zone of a map set, and its sprite, through the
    // first two: scenario zones of the window's engine.
    std::unique_ptr<TZone> surfaceCreateZone(TZoneGraph *sender, const QString &text);
    std::unique_ptr<TZoneSprite> surfaceCreateZoneSprite(TZone *zone);
    void surfaceZoneClick(TZone *zone);
    void btnApplyZoneChangeClick();
    void cmbOwnerChange();
    void cbArcticClick();
    // Preview drag; (x, y) in the coordinates of the control that reports the event.
    void pnlMoveMouseDown();
    void pnlMoveMouseMove(int x, int y);
    void pnlMoveMouseUp();
    bool Dragging() const { return m_dragging; }

    QString PendingRecord() const override;
    bool ApplyPending() override;
    void DiscardPending() override;
    // Fills the side panel from the selected zone again, if there is one (after a load).
    void ShowSelectedZoneAgain();
    // Copies the surface's preview into the picture.
    void CopyPreview();

Q_SIGNALS:
    // "Specify Forces ..." and "Borders ..." on the selected zone.
    void SpecifyForcesRequested();
    void BordersRequested();
    // Status panel texts for the zone shown.
    void StatusTextRequested(int panel, const QString &text);
    // The zone under the mouse, for the status bar (empty over no zone).
    void HoverTextChanged(const QString &text);
    // The selection was made or shown again (the zones of Selection()).
    void SelectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The window that shows the surface; it owns the surface.
    TSpriteSurfaceView *surfaceView = nullptr;
    // The joystick over the surface's top left corner.
    TSpriteSurfaceScroller *SpriteSurfaceScroller1 = nullptr;
    QLineEdit *edtZoneName = nullptr;
    QFrame *pnlLandOnly = nullptr;
    QComboBox *cmbOwner = nullptr;
    QComboBox *cmbOriginalOwner = nullptr;
    QSpinBox *spinValue = nullptr;
    QSpinBox *spinZoneResources = nullptr;
    QSpinBox *spinFactories = nullptr;
    QSpinBox *spinResource = nullptr;
    QLabel *lblTerrain = nullptr;
    QSpinBox *spinTerrain = nullptr;
    QCheckBox *cbCapital = nullptr;
    QCheckBox *cbPort = nullptr;
    QCheckBox *cbAirfield = nullptr;
    QCheckBox *cbRockets = nullptr;
    QPushButton *btnApplyZoneChange = nullptr;
    QPushButton *btnBorders = nullptr;
    QCheckBox *cbArctic = nullptr;
    QPushButton *btnForces = nullptr;
    QFrame *pnlMove = nullptr;
    QLabel *imPreview = nullptr;
    // Paint mode: a click or drag gives zones to the nation of cmbPaintOwner (with
    // cbPaintOriginal, as their original owner too). The brush has a chooser of its own, so
    // that choosing its nation edits no zone shown in the panel.
    QCheckBox *cbPaint = nullptr;
    QCheckBox *cbPaintOriginal = nullptr;
    QComboBox *cmbPaintOwner = nullptr;

    QWidget *BuildSidePanel();
    void ShowZone(TBraskZone *zone);
    QStringList LandFields() const;
    // Writes the land fields that changed since the zone was shown.
    void WriteZone(TBraskZone *zone, const std::function<bool(int)> &changed) const;
    void ShowNationLists();
    void DocumentZonesChanged(const QList<TBraskZone *> &zones);
    void DocumentLoaded();
    void GraphClearing();
    // The panel for several zones: a field shows the value they share, or blank.
    void ShowZones(const QList<TBraskZone *> &zones);
    void ShowSelection();
    void SetHighlights(bool on);
    void ResetBlankFields();
    // Mouse input on the surface window that the tools take; false lets the surface have it.
    bool SurfaceMouse(QEvent *event);
    // The gesture under way is dropped: the zones are about to go or be replaced.
    void CancelTools();
    void ScrollBy(int dx, int dy);
    // Any zoom from 10 to 800 percent.
    void ApplyZoom(int percent);
    void ShowBrushStatus();
    void DrawPreview();
    QToolBar *BuildMapSetToolBar();
    // The map set tools' actions show which tool is active.
    void ShowActiveMapSetTool();
    // Each link as a line between its zones' centres: shared border solid, made by hand dashed.
    void PaintLinks(QPainter &painter) const;
    TScenarioDocument &m_document;
    TPromptService &m_prompts;
    // The land fields as the selected land zone filled them; empty for a sea zone or none.
    QStringList m_shownFields;
    TZoneSpriteSurface *m_surface = nullptr;
    bool m_dragging = false;
    QList<TBraskZone *> m_selection;
    std::unique_ptr<TSelectTool> m_selectTool;
    std::unique_ptr<TPaintTool> m_paintTool;
    std::unique_ptr<THoverTool> m_hoverTool;
    std::unique_ptr<TEditOutlineTool> m_editOutlineTool;
    std::unique_ptr<TLinkZonesTool> m_linkZonesTool;
    std::unique_ptr<TMoveElementTool> m_moveElementTool;
    std::unique_ptr<TSplitZoneTool> m_splitZoneTool;
    std::unique_ptr<TDrawZoneTool> m_drawZoneTool;
    QAction *actDrawZone = nullptr;
    QAction *actSplitZone = nullptr;
    QAction *actMergeZones = nullptr;
    QAction *actDeleteZone = nullptr;
    QAction *actEditOutline = nullptr;
    QAction *actLinkZones = nullptr;
    QAction *actShowLinks = nullptr;
    QAction *actZoneProperties = nullptr;
    QAction *actImportBackground = nullptr;
    TMapTool *m_tool = nullptr;
    TMapToolOverlay *m_toolOverlay = nullptr;
    QPixmap m_previewBase;
    // The surface's preview picture that m_previewBase shows.
    qint64 m_previewKey = 0;
    // The map point the last zoom centred on, and the offsets it left: zooming again without
    // a scroll in between centres on that point, so that out and back in returns to the same
    // view even where the map's edge moved the view at the other scale.
    QPoint m_zoomCentre;
    QPoint m_zoomOffsets{-1, -1};
};
