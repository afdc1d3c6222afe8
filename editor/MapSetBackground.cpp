// The scenario document's map set background: a picture imported as the background and the
// background's elements moved, each a command of the history.
#include "editor/ScenarioDocument.h"

#include "editor/EditorFolder.h"
#include "editor/commands/MapSetCommands.h"
#include "map/BackgroundImport.h"
#include "map/MapImport.h"
#include "map/MapSet.h"
#include "map/MapSetEditing.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/text/Errors.h"
#include "model/text/StagedFileWrite.h"

#include <QFileInfo>
#include <QSet>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace {
// The number of "Element" lines before line `line`.
int ElementNumber(const TMapSet &set, int line)
{
    int number = 0;
    for (int i = 0; i < line && i < set.LineCount(); ++i)
        number += set.Line(i).Kind == TMapSetLineKind::Element;
    return number;
}
} // namespace

bool TScenarioDocument::ImportBackground(const QString &pictureFile, int tileSize, bool dither)
{
    if (!m_mapSetEditing || !m_surface)
        throw EBraskError(u"There is no map set to give a background: start a new scenario on one or load a scenario"_s);
    const QImage picture = ReadRegionsPicture(pictureFile);
    // The tiles are named after the map set; the stand-in base is replaced below.
    const QString stand = u"t"_s;
    TReducedBackground background;
    try {
        background = ReduceBackground(picture, stand, tileSize, dither);
    } catch (const EBraskError &e) {
        throw EBraskError(pictureFile + u": "_s + e.Message());
    }
    // Names no file in the working folder and no line of the map set has, so that nothing
    // the old background or another map set uses is written over.
    QSet<QString> named;
    for (int i = 0; i < m_mapSet->LineCount(); ++i)
        if (m_mapSet->Line(i).Kind == TMapSetLineKind::Bitmap)
            named.insert(m_mapSet->Line(i).Text().toLower());
    const QString folder = WorkingFolder();
    const QString mapSetBase = QFileInfo(MapSetFileName()).completeBaseName() + u"_bg"_s;
    QString base;
    for (int n = 1;; ++n) {
        base = n == 1 ? mapSetBase : mapSetBase + QString::number(n);
        bool free = true;
        for (const TBackgroundTile &tile : background.Tiles) {
            const QString name = base + tile.FileName.mid(stand.size());
            if (named.contains(name.toLower()) || QFileInfo::exists(folder + name)) {
                free = false;
                break;
            }
        }
        if (free)
            break;
    }
    for (TBackgroundTile &tile : background.Tiles)
        tile.FileName = base + tile.FileName.mid(stand.size());

    TMapSet lines;
    AddBackgroundLines(lines, background);
    std::vector<TMapSetLine> pictureLines;
    for (int i = 0; i < lines.LineCount(); ++i)
        pictureLines.push_back(lines.Line(i));
    QList<TFileToWrite> files;
    for (const auto &[name, bytes] : BackgroundTileFiles(background))
        files.append({folder + name, bytes, QString()});
    WriteFilesSafely(files);

    TMapSetEdit edit = MapSetForEdit().ReplacePictureLines(std::move(pictureLines));
    const QString text = u"Import background %1"_s.arg(QFileInfo(pictureFile).fileName());
    m_undoStack->push(new TImportBackgroundCommand(*this, text, std::move(edit)));
    return true;
}

bool TScenarioDocument::MoveElement(int element, QPoint to, int drag)
{
    if (!m_mapSetEditing)
        return false;
    int line = -1;
    for (int i = 0, number = 0; i < m_mapSet->LineCount(); ++i) {
        if (m_mapSet->Line(i).Kind != TMapSetLineKind::Element)
            continue;
        if (number++ == element) {
            line = i;
            break;
        }
    }
    if (line < 0)
        return false;
    // Elements stay on the map's plane, where the load takes them.
    const qint32 x = std::clamp(to.x(), 0, TZoneSpriteSurface::kMaxMapExtent);
    const qint32 y = std::clamp(to.y(), 0, TZoneSpriteSurface::kMaxMapExtent);
    TMapSetEdit edit = MapSetForEdit().MoveElement(line, x, y);
    if (edit.IsEmpty())
        return false;
    const QString text = u"Move background element %1"_s.arg(m_mapSet->Line(line).Text());
    m_undoStack->push(new TMoveElementCommand(*this, text, std::move(edit), drag == 0 ? NextMapSetDrag() : drag));
    return true;
}

void TScenarioDocument::ShowBackgroundEdit(const TMapSetPictureChange &change)
{
    if (!m_surface || !m_mapSet)
        return;
    QString problem;
    if (change.MovesElements()) {
        // Where the lines stand now, whichever way the edit went.
        for (const auto &[line, text] : change.After) {
            const TMapSetLine &now = m_mapSet->Line(line);
            m_surface->MoveElement(ElementNumber(*m_mapSet, line), now.X, now.Y);
        }
    } else {
        try {
            m_surface->ReloadBackground(*m_mapSet);
        } catch (const EBraskError &e) {
            problem = e.Message();
        }
    }
    Q_EMIT MapSetBackgroundChanged(problem);
}
