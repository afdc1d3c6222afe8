#pragma once

#include "editor/PendingEdits.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TBraskZone;
class TZone;
class TZoneGraph;
class TZoneSprite;
class TZoneSpriteSurface;
class TBraskZone;
class TPromptService;
class TScenarioDocument;
class TSpriteSurfaceView;
class TSpriteSurfaceScroller;

// "Map": the zone surface with the scroller, the side panel with the selected zone's
// properties, and the preview of the whole map on which a drag moves the view. Land fields
// typed and not stored with "Save Changes" are pending edits of the selected zone.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildSidePanel();
    void ShowZone(TBraskZone *zone);
    QStringList LandFields() const;
    // Writes the land fields that changed since the zone was shown.
    void WriteZone(TBraskZone *zone, const std::function<bool(int)> &changed) const;
    void DocumentChanged();
    void DocumentReplaced();
    TScenarioDocument &m_document;
    TPromptService &m_prompts;
    // The land fields as the selected land zone filled them; empty for a sea zone or none.
    QStringList m_shownFields;
    TZoneSpriteSurface *m_surface = nullptr;
    bool m_dragging = false;
};
