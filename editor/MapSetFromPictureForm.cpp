/*
 * Asks for a picture of coloured regions and traces it into a map set, showing the outlines and
 * counts before the caller writes anything. Both the preview and the final build go through
 * TraceFields, which reads the fields and files afresh, so Build never depends on an earlier
 * preview. Trace turns a failure into text in the dialog, while Build lets the error reach its
 * caller. The background, tile size and dither fields count only in Build, so a change to them
 * starts no trace.
 */
#include "editor/MapSetFromPictureForm.h"

#include "editor/DialogButtons.h"
#include "editor/EditorFolder.h"
#include "editor/EditorPrompts.h"
#include "model/text/Errors.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The preview's largest size: small beside the dialog's fields.
constexpr int kPreviewWidth = 240;
constexpr int kPreviewHeight = 180;
const QString kPictureFilter = u"Pictures (*.png *.bmp);;All Files (*)"_s;
} // namespace

int MapSetLinkCount(const TMapSet &set)
{
    int links = 0;
    // The comparison adds 1 for a link line and 0 for another kind: five lines with two links
    // among them give 2.
    for (int i = 0; i < set.LineCount(); ++i)
        links += set.Line(i).Kind == TMapSetLineKind::Link;
    return links;
}

TfrmMapSetFromPicture::TfrmMapSetFromPicture(TEditorPrompts &prompts, QWidget *parent)
    : QDialog(parent), m_prompts(prompts)
{
    setWindowTitle(u"New Map Set from Picture"_s);
    setObjectName(u"frmMapSetFromPicture"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    // The field is passed as a reference to the member pointer, so each call below creates the
    // widget and fills in the member, such as edtRegions. The calls must come before any other use
    // of these members.
    auto fileRow = [this, form](const QString &label, const QString &name, QLineEdit *&field, const QString &title,
                                const QString &filter) {
        field = new QLineEdit(this);
        field->setObjectName(name);
        auto *browse = new QPushButton(u"..."_s, this);
        browse->setMaximumWidth(40);
        // The button is named after its field: mid(3) drops "edt", so "edtRegions" gives
        // "btnRegions".
        browse->setObjectName(u"btn"_s + name.mid(3));
        auto *row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(browse);
        form->addRow(label, row);
        QLineEdit *edit = field;
        connect(browse, &QPushButton::clicked, this, [this, edit, title, filter] { Browse(edit, title, filter); });
    };
    fileRow(u"Regions picture:"_s, u"edtRegions"_s, edtRegions, u"Open Regions Picture"_s, kPictureFilter);
    fileRow(u"Names file:"_s, u"edtNames"_s, edtNames, u"Open Names File"_s,
            u"Names Files (*.txt *.csv);;All Files (*)"_s);
    fileRow(u"Background picture:"_s, u"edtBackground"_s, edtBackground, u"Open Background Picture"_s, kPictureFilter);
    edtNames->setPlaceholderText(u"none: every zone land, named \"Zone N\""_s);
    edtBackground->setPlaceholderText(u"none: the regions picture"_s);

    spnTolerance = new QDoubleSpinBox(this);
    spnTolerance->setObjectName(u"spnTolerance"_s);
    spnTolerance->setRange(0, 100);
    spnTolerance->setDecimals(1);
    spnTolerance->setSingleStep(0.5);
    spnTolerance->setValue(1);
    // Without keyboard tracking valueChanged waits until typing ends; otherwise typing "2.5" could
    // trace the whole picture at each keystroke.
    spnTolerance->setKeyboardTracking(false);
    spnTolerance->setToolTip(u"How far in pixels a simplified border may stray from the picture's (0 for none)"_s);
    form->addRow(u"Tolerance (pixels):"_s, spnTolerance);
    spnTileSize = new QSpinBox(this);
    spnTileSize->setObjectName(u"spnTileSize"_s);
    spnTileSize->setRange(1, 1 << 16);
    spnTileSize->setValue(1024);
    form->addRow(u"Tile size (pixels):"_s, spnTileSize);
    cbDither = new QCheckBox(u"Dither a background of more colours than the palette holds"_s, this);
    cbDither->setObjectName(u"cbDither"_s);
    form->addRow(QString(), cbDither);

    edtMapSet = new QLineEdit(this);
    edtMapSet->setObjectName(u"edtMapSet"_s);
    edtMapSet->setPlaceholderText(u"the regions picture's name in the working folder"_s);
    auto *browseMapSet = new QPushButton(u"..."_s, this);
    browseMapSet->setMaximumWidth(40);
    browseMapSet->setObjectName(u"btnMapSet"_s);
    auto *mapSetRow = new QHBoxLayout;
    mapSetRow->addWidget(edtMapSet, 1);
    mapSetRow->addWidget(browseMapSet);
    form->addRow(u"Map set file:"_s, mapSetRow);
    // This row has its own slot, since it asks for a name to save under and the choice has no
    // effect on the traced outlines. A cancelled dialog leaves the field as it was.
    connect(browseMapSet, &QPushButton::clicked, this, [this] {
        TFileDialogSettings settings;
        settings.Title = u"Save Map Set As"_s;
        settings.DefaultSuffix = u"mapset"_s;
        settings.Filter = u"Map Sets (*.mapset)"_s;
        // The window asks once before it replaces the map set and its tiles.
        const QString path = m_prompts.SaveFileName(this, settings);
        if (!path.isEmpty())
            edtMapSet->setText(path);
    });

    auto *previewRow = new QHBoxLayout;
    imPreview = new QLabel(this);
    imPreview->setObjectName(u"imPreview"_s);
    imPreview->setFixedSize(kPreviewWidth, kPreviewHeight);
    imPreview->setAlignment(Qt::AlignCenter);
    imPreview->setFrameShape(QFrame::StyledPanel);
    previewRow->addWidget(imPreview);
    auto *side = new QVBoxLayout;
    btnPreview = new QPushButton(u"Preview"_s, this);
    btnPreview->setObjectName(u"btnPreview"_s);
    side->addWidget(btnPreview);
    lblCounts = new QLabel(this);
    lblCounts->setObjectName(u"lblCounts"_s);
    side->addWidget(lblCounts);
    lbWarnings = new QListWidget(this);
    lbWarnings->setObjectName(u"lbWarnings"_s);
    side->addWidget(lbWarnings, 1);
    previewRow->addLayout(side, 1);
    layout->addLayout(previewRow, 1);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(u"lblMessage"_s);
    lblMessage->setWordWrap(true);
    layout->addWidget(lblMessage);

    const TDialogButtons buttons(this, true);
    layout->addLayout(buttons.Row);

    // Connected last, so that setting the tolerance's first value above does not start a trace
    // with the regions field still empty.
    connect(btnPreview, &QPushButton::clicked, this, [this] { Trace(); });
    connect(edtRegions, &QLineEdit::editingFinished, this, [this] { Trace(); });
    connect(edtNames, &QLineEdit::editingFinished, this, [this] { Trace(); });
    connect(spnTolerance, &QDoubleSpinBox::valueChanged, this, [this] { Trace(); });
}

void TfrmMapSetFromPicture::Browse(QLineEdit *field, const QString &title, const QString &filter)
{
    TFileDialogSettings settings;
    settings.Title = title;
    settings.Filter = filter;
    settings.FileMustExist = true;
    const QString path = m_prompts.OpenFileName(this, settings);
    // A cancelled dialog gives an empty path; the field and the preview then stay as they are.
    if (path.isEmpty())
        return;
    field->setText(path);
    // Setting the text from code raises no editingFinished, so the trace is started here. The
    // background is left out because TraceFields does not read it.
    if (field != edtBackground)
        Trace();
}

// Answers an empty string while both the map set field and the regions field are empty. Build also
// takes the base name for the background from here, so the file name and that base name agree.
QString TfrmMapSetFromPicture::MapSetFile() const
{
    QString path = edtMapSet->text().trimmed();
    if (path.isEmpty()) {
        const QString regions = edtRegions->text().trimmed();
        if (regions.isEmpty())
            return QString();
        // Only the last suffix is dropped: "maps/coast.v2.png" gives "coast.v2" and in the end
        // "coast.v2.mapset". The folder is joined without a separator, so it has to end in one.
        path = WorkingFolder() + QFileInfo(regions).completeBaseName();
    }
    // Compared without case, so a typed "Coast.MAPSET" is kept and gets no second suffix.
    if (!path.endsWith(u".mapset"_s, Qt::CaseInsensitive))
        path += u".mapset"_s;
    return path;
}

// Hands the picture back through the parameter, since the callers need it beside the map: Trace to
// draw on and Build for its size and as the default background. The names file is read first, so
// an error in it is reported before one in the picture.
TImportedMap TfrmMapSetFromPicture::TraceFields(QImage &picture) const
{
    // A large picture takes a moment to trace.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked, so each one set needs its own restore. The guard runs on every
    // way out, also when a read or the trace throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QString regions = edtRegions->text().trimmed();
    if (regions.isEmpty())
        throw EBraskError(u"Choose the regions picture: one colour for each zone."_s);
    const QString namesFile = edtNames->text().trimmed();
    // No names file is a valid choice and passes an empty set of names on to the import.
    const TZoneNames names = namesFile.isEmpty() ? TZoneNames() : ReadZoneNames(namesFile);
    picture = ReadRegionsPicture(regions);
    return ImportMap(picture, names, spnTolerance->value());
}

TImportedMap TfrmMapSetFromPicture::Build() const
{
    QImage picture;
    TImportedMap map = TraceFields(picture);
    const QString backgroundFile = edtBackground->text().trimmed();
    // Without a background file the regions picture already read serves as the background and is
    // not read a second time.
    const QImage background = backgroundFile.isEmpty() ? picture : ReadRegionsPicture(backgroundFile);
    try {
        AddBackground(map, background, picture.size(), QFileInfo(MapSetFile()).completeBaseName(), spnTileSize->value(),
                      cbDither->isChecked());
    } catch (const EBraskError &e) {
        // Puts the file used as the background before the message, which is the regions picture
        // when no other was chosen. Errors from TraceFields and from reading the background arise
        // outside this try and pass on unchanged.
        throw EBraskError(u"%1: %2"_s.arg(backgroundFile.isEmpty() ? edtRegions->text().trimmed() : backgroundFile,
                                         e.Message()));
    }
    return map;
}

// Catches only EBraskError; other exceptions pass through. The slots ignore the answer, as the
// dialog already shows the outcome.
bool TfrmMapSetFromPicture::Trace()
{
    QImage picture;
    try {
        const TImportedMap map = TraceFields(picture);
        ShowPreview(picture, map);
        lblMessage->clear();
        return true;
    } catch (const EBraskError &e) {
        // Clears what an earlier trace left, so that its preview, counts and warnings do not stand
        // beside the new error.
        imPreview->clear();
        lblCounts->clear();
        lbWarnings->clear();
        lblMessage->setText(e.Message());
        return false;
    }
}

void TfrmMapSetFromPicture::ShowPreview(const QImage &picture, const TImportedMap &map)
{
    // Fits the picture into the label less a margin for the frame, 236 by 176: a picture of 2000
    // by 1000 becomes 236 by 118. A very flat one of 10000 by 20 would come to a height of 0, so
    // each side is raised to at least 1 below.
    const QSize size = picture.size().scaled(kPreviewWidth - 4, kPreviewHeight - 4, Qt::KeepAspectRatio);
    // QPainter cannot draw on an indexed picture, so the preview is made in RGB32 first.
    QImage preview = picture.convertToFormat(QImage::Format_RGB32)
                         .scaled(size.expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixmap is made from it.
        QPainter painter(&preview);
        painter.setRenderHint(QPainter::Antialiasing);
        // Lets the zones be drawn in the picture's own pixels: at 2000 by 1000 shown as 236 by 118
        // the factor is 0.118, and the point (1000, 500) lands on (118, 59).
        painter.scale(double(preview.width()) / picture.width(), double(preview.height()) / picture.height());
        QPen pen(Qt::black);
        // A cosmetic pen keeps its width under the scale above; an ordinary one would shrink with
        // a large picture until the borders were hardly visible.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < map.Set.ZoneCount(); ++i) {
            const std::vector<QPoint> &points = map.Set.Zone(i).Points;
            painter.drawPolygon(points.data(), int(points.size()));
        }
    }
    imPreview->setPixmap(QPixmap::fromImage(preview));
    const int zones = map.Set.ZoneCount();
    const int links = MapSetLinkCount(map.Set);
    // The plural endings are arguments of their own: 1 zone and 3 links read "1 zone, 3 links".
    lblCounts->setText(u"%1 zone%2, %3 link%4"_s.arg(zones).arg(zones == 1 ? QString() : u"s"_s).arg(links)
                           .arg(links == 1 ? QString() : u"s"_s));
    lbWarnings->clear();
    lbWarnings->addItems(map.Warnings);
}
