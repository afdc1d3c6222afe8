#pragma once

#include <QWidget>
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
class TfrmMain;
class TSpriteSurfaceView;
class TSpriteSurfaceScroller;

// "Map": the zone surface with the scroller, the side panel with the selected zone's
// properties, and the preview of the whole map on which a drag moves the view.
class TMapPage : public QWidget
{
    Q_OBJECT
public:
    explicit TMapPage(TfrmMain &frm);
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildSidePanel();
    TfrmMain &m_frm;
    TZoneSpriteSurface *m_surface = nullptr;
    bool m_dragging = false;
};
