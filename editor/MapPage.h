#pragma once

#include "editor/PendingEdits.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRubberBand;
class QSpinBox;
class TBraskZone;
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
// Working tools over the surface: the ownership brush (paint mode), a selection of many
// zones that the panel edits together, the zone under the mouse in the status bar and a
// tooltip, zoom at 50, 100 and 200 percent, and keys for all of them.
class TMapPage : public QWidget, public TPendingEdits
{
    Q_OBJECT
public:
    TMapPage(TScenarioDocument &document, TPromptService &prompts, QWidget *parent = nullptr);
    ~TMapPage() override;

    // The window that shows the surface; it owns the surface.
    TSpriteSurfaceView *surfaceView = nullptr;
    TZoneSpriteSurface *Surface() const { return m_surface; }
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

    // The zones the panel edits, the first being the document's selected zone.
    const QList<TBraskZone *> &Selection() const { return m_selection; }
    // Makes the zones the selection (after pending fields are resolved) and shows them.
    void SelectZones(const QList<TBraskZone *> &zones);
    // Adds the zone to the selection, or takes it out when it is in.
    void ToggleZone(TBraskZone *zone);

    bool PaintMode() const;
    void SetPaintMode(bool on);
    // One edit that gives the zones to the brush's nation.
    void PaintZones(const QList<TBraskZone *> &zones);
    // The land zones reached from `zone` over land links through zones of its owner.
    static QList<TBraskZone *> ConnectedArea(TBraskZone *zone);

    // Zoom in percent: 50, 100 or 200. The view keeps its centre.
    int Zoom() const;
    void SetZoom(int percent);
    void ZoomIn();
    void ZoomOut();
    // The zone under a point of the surface window, or none.
    TBraskZone *ZoneAtWindow(QPoint at) const;
    // The part of the map the view shows, in the preview's pixels.
    QRect PreviewViewRect() const;
    // What the status bar and the tooltip say about a zone.
    static QString HoverText(TBraskZone *zone);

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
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
    void HoverAt(QPoint at);
    void PaintStrokeAt(QPoint at);
    void FinishPaintStroke();
    void CancelPaintStroke();
    void FinishRubberBand(QPoint at, Qt::KeyboardModifiers modifiers);
    void ScrollBy(int dx, int dy);
    TNation *BrushOwner() const;
    void ShowBrushStatus();
    void DrawPreview();
    TScenarioDocument &m_document;
    TPromptService &m_prompts;
    // The land fields as the selected land zone filled them; empty for a sea zone or none.
    QStringList m_shownFields;
    TZoneSpriteSurface *m_surface = nullptr;
    bool m_dragging = false;
    QList<TBraskZone *> m_selection;
    // The drag of the brush: the zones painted so far, with the owners they had, shown live
    // and recorded as one edit at release.
    bool m_painting = false;
    QList<TBraskZone *> m_strokeZones;
    QHash<TBraskZone *, std::pair<TNation *, TNation *>> m_strokeBefore;
    QPoint m_strokeLast;
    QRubberBand *m_rubberBand = nullptr;
    QPoint m_bandOrigin;
    TBraskZone *m_hovered = nullptr;
    QPixmap m_previewBase;
    // The map point the last zoom centred on, and the offsets it left: zooming again without
    // a scroll in between centres on that point, so that out and back in returns to the same
    // view even where the map's edge moved the view at the other scale.
    QPoint m_zoomCentre;
    QPoint m_zoomOffsets{-1, -1};
};
