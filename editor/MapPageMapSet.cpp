// The Map page's map set authoring: the tools' actions and tool bar, the links drawn over
// the map, and the zone properties dialog.
#include "editor/MapPage.h"

#include "editor/EditorPrompts.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "editor/tools/EditOutlineTool.h"
#include "editor/tools/LinkZonesTool.h"
#include "editor/tools/MoveElementTool.h"
#include "editor/tools/DrawZoneTool.h"
#include "editor/tools/SplitZoneTool.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskZone.h"
#include "model/text/Errors.h"
#include "sprite/widgets/SpriteSurfaceView.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QToolBar>

using namespace Qt::StringLiterals;

// The tools come before the actions because each tool action captures the raw pointer its
// unique_ptr holds, so replacing a tool later would leave its action with a dangling pointer. The
// move element tool gets no action: SurfaceMouse offers it every press, move and release ahead of
// the active tool, so it works beside whichever tool is on.
QToolBar *TMapPage::BuildMapSetToolBar()
{
    m_editOutlineTool = std::make_unique<TEditOutlineTool>(*this);
    m_linkZonesTool = std::make_unique<TLinkZonesTool>(*this);
    m_moveElementTool = std::make_unique<TMoveElementTool>(*this);
    m_splitZoneTool = std::make_unique<TSplitZoneTool>(*this);
    m_drawZoneTool = std::make_unique<TDrawZoneTool>(*this);

    auto *bar = new QToolBar(this);
    bar->setObjectName(u"tbMapSet"_s);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A tool button stays down while its tool is on.
    const auto addTool = [this, bar](const QString &text, const QString &name, const QString &tip, TMapTool *tool) {
        QAction *action = bar->addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        action->setToolTip(tip);
        // Releasing a button that is down passes null, which SetTool turns into the select tool.
        // The signal is triggered and not toggled, since setChecked does not emit triggered;
        // ShowActiveMapSetTool can therefore set the check marks without calling SetTool again.
        connect(action, &QAction::triggered, this, [this, tool](bool on) { SetTool(on ? tool : nullptr); });
        return action;
    };
    actEditOutline = addTool(u"Edit Outline"_s, u"actEditOutline"_s,
                             u"Drag a vertex (in every zone that holds it), double-click an edge to add one, "
                             u"Delete to remove the selected ones; Shift turns snapping off"_s,
                             m_editOutlineTool.get());
    actLinkZones = addTool(u"Link Zones"_s, u"actLinkZones"_s, u"Click two zones to add a link of them, or to remove it"_s,
                           m_linkZonesTool.get());
    actDrawZone = addTool(u"Draw Zone"_s, u"actDrawZone"_s,
                          u"Click the points of a new zone, then Enter or a double click; it is cut against "
                          u"the zones it would overlap"_s,
                          m_drawZoneTool.get());
    actSplitZone = addTool(u"Split Zone"_s, u"actSplitZone"_s,
                           u"Click on each side of a zone to cut it in two along the line"_s, m_splitZoneTool.get());
    actMergeZones = bar->addAction(u"Merge Zones"_s);
    actMergeZones->setObjectName(u"actMergeZones"_s);
    actMergeZones->setToolTip(u"The selected neighbouring zones become one, named as the first"_s);
    // Going through Run lets the prompt service show what the edit raises, instead of the
    // exception leaving a Qt slot.
    connect(actMergeZones, &QAction::triggered, this, [this] { m_prompts.Run([this] { MergeSelectedZones(); }); });
    actDeleteZone = bar->addAction(u"Delete Zone"_s);
    actDeleteZone->setObjectName(u"actDeleteZone"_s);
    connect(actDeleteZone, &QAction::triggered, this, [this] { m_prompts.Run([this] { DeleteSelectedZone(); }); });
    actShowLinks = bar->addAction(u"Show Links"_s);
    actShowLinks->setObjectName(u"actShowLinks"_s);
    actShowLinks->setCheckable(true);
    actShowLinks->setToolTip(u"Links as lines between the zones' centres: solid where the zones share a border, "
                             u"dashed where the link was made by hand"_s);
    // Here toggled is the right signal: the links must be redrawn when code changes the check mark
    // too, not just on a click.
    connect(actShowLinks, &QAction::toggled, this, [this] { UpdateToolOverlay(); });
    bar->addSeparator();
    actZoneProperties = bar->addAction(u"Zone Properties ..."_s);
    actZoneProperties->setObjectName(u"actZoneProperties"_s);
    connect(actZoneProperties, &QAction::triggered, this, [this] { m_prompts.Run([this] { ZoneProperties(); }); });
    bar->addSeparator();
    actImportBackground = bar->addAction(u"Import Background ..."_s);
    actImportBackground->setObjectName(u"actImportBackground"_s);
    actImportBackground->setToolTip(u"A picture reduced to the palette as the map's background; Alt and a drag move "
                                    u"a piece of the background"_s);
    connect(actImportBackground, &QAction::triggered, this, [this] { m_prompts.Run([this] { ImportBackground(); }); });
    // The surface shows the new background; the preview follows it.
    connect(&m_document, &TScenarioDocument::MapSetBackgroundChanged, this, [this](const QString &problem) {
        // The picture is copied again whether or not there was a problem, so the preview agrees
        // with the surface in both cases. ImportBackground relies on this handler and does not
        // refresh the preview itself.
        CopyPreview();
        if (!problem.isEmpty())
            m_prompts.ShowMessage(problem + u"\n\nThe background shown stays as it was."_s);
    });
    return bar;
}

QList<QAction *> TMapPage::MapSetActions() const
{
    // Valid only after BuildMapSetToolBar has run; before that the list holds null pointers. The
    // order is that of the tool bar, without its separators.
    return {actEditOutline, actLinkZones, actDrawZone, actSplitZone, actMergeZones, actDeleteZone,
            actShowLinks, actZoneProperties, actImportBackground};
}

void TMapPage::ImportBackground()
{
    if (!m_document.MapSet()) {
        m_prompts.ShowMessage(u"There is no map set to give a background: start a new scenario on one or load a scenario."_s);
        return;
    }
    // A gesture under way is ended and its edit recorded before the file dialog opens, so the
    // import comes after that edit as a command of its own.
    FinishTools();
    TFileDialogSettings settings;
    settings.Title = u"Import Background"_s;
    settings.Filter = u"Pictures (*.png *.bmp);;All Files (*)"_s;
    settings.FileMustExist = true;
    const QString path = m_prompts.Prompts().OpenFileName(this, settings);
    if (path.isEmpty())
        return;
    // Only EBraskError is turned into a message here; another exception goes on to the Run call
    // that wraps the menu action.
    try {
        m_document.ImportBackground(path);
    } catch (const EBraskError &error) {
        m_prompts.ShowMessage(error.Message() + u"\n\nNothing was written."_s);
    }
}

bool TMapPage::ShowLinks() const
{
    // The null check makes this answer false while the tool bar has not been built.
    return actShowLinks && actShowLinks->isChecked();
}

// SetTool calls this after m_tool has changed. As each mark is worked out from m_tool, at most one
// of the four is checked, and none is while the select or paint tool is active. The null checks
// allow a call before the actions exist.
void TMapPage::ShowActiveMapSetTool()
{
    if (actEditOutline)
        actEditOutline->setChecked(m_tool == m_editOutlineTool.get());
    if (actLinkZones)
        actLinkZones->setChecked(m_tool == m_linkZonesTool.get());
    if (actSplitZone)
        actSplitZone->setChecked(m_tool == m_splitZoneTool.get());
    if (actDrawZone)
        actDrawZone->setChecked(m_tool == m_drawZoneTool.get());
}

namespace {

// Whether two outlines hold an edge in common (in either direction).
bool ShareAnEdge(const TZone &a, const TZone &b)
{
    // The pair by value: std::minmax of two temporaries gives references to them.
    auto key = [](QPoint p, QPoint q) -> std::pair<quint64, quint64> {
        // Packs a point into one number, x in the high half and y in the low half. The cast to
        // quint32 keeps a negative y from spreading its sign bits over x: (2, -1) becomes
        // 0x00000002FFFFFFFF.
        const auto k = [](QPoint r) { return (quint64(quint32(r.x())) << 32) | quint32(r.y()); };
        const quint64 kp = k(p), kq = k(q);
        // The smaller end goes first, so the edge from (1, 2) to (3, 4) and the one from (3, 4) to
        // (1, 2) have the same key. Neighbouring outlines may run along their border in opposite
        // directions.
        return kp < kq ? std::pair(kp, kq) : std::pair(kq, kp);
    };
    const std::vector<QPoint> &pa = a.PointArray(), &pb = b.PointArray();
    QSet<std::pair<quint64, quint64>> edges;
    // The modulo closes the outline: with four points, i = 3 pairs the last point with point 0. An
    // empty outline never enters the loop, so there is no division by zero. Edges match only when
    // both end points are equal; two edges that merely overlap along a line do not count as
    // shared.
    for (size_t i = 0; i < pa.size(); ++i)
        edges.insert(key(pa[i], pa[(i + 1) % pa.size()]));
    for (size_t i = 0; i < pb.size(); ++i)
        if (edges.contains(key(pb[i], pb[(i + 1) % pb.size()])))
            return true;
    return false;
}

} // namespace

void TMapPage::PaintLinks(QPainter &painter) const
{
    // The margin of 40 window pixels on each side also lets through links that end just outside
    // the view.
    const QRect view = surfaceView->rect().adjusted(-40, -40, 40, 40);
    const QPen automatic(QColor(0, 255, 255), 1);
    const QPen manual(QColor(255, 0, 255), 2, Qt::DashLine);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < m_surface->LinkCount(); ++i) {
        const TLink &link = m_surface->Links(i);
        const QPoint a = MapToWindow(link.Zone1->Center());
        const QPoint b = MapToWindow(link.Zone2->Center());
        // Only links in view are drawn; a link whose ends are both far off may cross it,
        // and is drawn too.
        if (!view.contains(a) && !view.contains(b) && !QRect(a, b).normalized().intersects(view))
            continue;
        // The style comes from the outlines as they are now, not from a flag in the link, so
        // editing an outline can change a line from dashed to solid. The edge set is built anew
        // for each link drawn, which is why links out of view are skipped first.
        painter.setPen(ShareAnEdge(*link.Zone1, *link.Zone2) ? automatic : manual);
        painter.drawLine(a, b);
    }
}

void TMapPage::MergeSelectedZones()
{
    if (m_selection.size() < 2) {
        m_prompts.ShowMessage(u"Select two or more neighbouring zones first: Merge Zones joins them into the first."_s);
        return;
    }
    // A copy, because the first zone is still needed after the merge, whatever the merge does to
    // m_selection.
    const QList<TBraskZone *> zones = m_selection;
    QString dropped;
    if (!m_document.MergeZones(zones, &dropped))
        return;
    // The first zone is the one that remains, so it alone is selected; pointers to the others must
    // not be used from here on.
    SelectZones({zones.first()});
    if (!dropped.isEmpty())
        m_prompts.ShowMessage(dropped);
}

void TMapPage::DeleteSelectedZone()
{
    // This is the document's selected zone, which is the first of the selection. With several
    // zones selected, only that one is deleted.
    TBraskZone *zone = m_document.SelectedZone();
    if (!zone) {
        m_prompts.ShowMessage(u"Select a zone first: Delete Zone deletes the selected zone and its record."_s);
        return;
    }
    if (!ConfirmDelete(m_prompts.Prompts(), this, u"the zone \"%1\""_s.arg(zone->Name())))
        return;
    QString told;
    // The zone pointer is not used after this call, since the zone may be gone; the message text
    // comes back through told.
    if (m_document.DeleteZone(zone, &told) && !told.isEmpty())
        m_prompts.ShowMessage(told);
}

// Both parameters are read as the starting values of the fields and written only on OK, so after a
// cancel the caller's values are unchanged. The name comes back trimmed and may be empty.
bool TMapPage::AskNewZone(QString &name, bool &isSea)
{
    QDialog dialog(this);
    dialog.setObjectName(u"dlgNewZone"_s);
    dialog.setWindowTitle(u"New Zone"_s);
    auto *form = new QFormLayout(&dialog);
    auto *nameField = new QLineEdit(name, &dialog);
    nameField->setObjectName(u"edtNewZoneName"_s);
    form->addRow(u"Name"_s, nameField);
    auto *sea = new QCheckBox(u"Sea zone"_s, &dialog);
    sea->setObjectName(u"cbNewZoneSea"_s);
    sea->setChecked(isSea);
    form->addRow(QString(), sea);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The dialog runs through the prompt service and not by its own exec, like the other questions
    // the page asks. The dialog lives on the stack and its fields are its children, so they must
    // be read before returning.
    if (!m_prompts.Prompts().ExecDialog(&dialog))
        return false;
    name = nameField->text().trimmed();
    isSea = sea->isChecked();
    return true;
}

void TMapPage::ZoneProperties()
{
    TBraskZone *zone = m_document.SelectedZone();
    if (!zone || !m_document.MapSet()) {
        m_prompts.ShowMessage(u"Select a zone first: Zone Properties shows the name and land or sea of the selected zone."_s);
        return;
    }
    QDialog dialog(this);
    dialog.setObjectName(u"dlgZoneProperties"_s);
    dialog.setWindowTitle(u"Zone Properties"_s);
    auto *form = new QFormLayout(&dialog);
    auto *name = new QLineEdit(zone->Name(), &dialog);
    name->setObjectName(u"edtPropertiesName"_s);
    form->addRow(u"Name"_s, name);
    auto *sea = new QCheckBox(u"Sea zone"_s, &dialog);
    sea->setObjectName(u"cbPropertiesSea"_s);
    // IsSea is compared with 1, as elsewhere in the page: any other value counts as land.
    sea->setChecked(zone->IsSea() == 1);
    form->addRow(QString(), sea);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (!m_prompts.Prompts().ExecDialog(&dialog))
        return;
    // The values are handed over even when neither was changed; this method does not compare them
    // with the zone's present ones.
    m_document.SetZoneProperties(zone, name->text().trimmed(), sea->isChecked());
}
