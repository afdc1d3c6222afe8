#pragma once

#include "map/ZoneGraph.h"
#include "map/view/ZoneSpriteSurface.h"
#include "sprite/ColorPalette.h"
#include "model/BraskEngine.h"
#include "model/ScenarioSave.h"

#include <QStringList>

// A scenario loaded without a window, in the steps the editor's Load command takes: read the
// file, load the graph of the map set it names, apply the zone records, prepare for play.
// Files are found relative to the current folder, as in the editor.
class TLoadedScenario
{
public:
    // With `withSurface`, the map is loaded into a zone surface that can draw it (its
    // pictures included); otherwise only the zone graph is read.
    explicit TLoadedScenario(bool withSurface = false);
    ~TLoadedScenario();

    // Raises EBraskError (EFileError, ELoadError) when loading fails. Problems that do not
    // stop the load ("Zone X not found", malformed outlines) are collected in Problems.
    // As in the editor, a map set whose file name is the one already loaded is not read
    // again: the next scenario is applied to the zones in place.
    void Load(const QString &fileName);

    // Problems of the files that the records name: names that are not bare file names and
    // files that do not exist in the current folder, each with its file and line.
    QStringList CheckNamedFiles() const;

    // The working set to save this scenario as `fileName`, as the editor would pass it; the
    // flags palette is read from the map set's bitmaps only `withPalette`.
    TScenarioSaveSet SaveSet(const QString &fileName, bool withPalette = true) const;

    TZoneGraph &Graph() { return *m_graph; }
    // The zone surface, or none when only the graph is read.
    TZoneSpriteSurface *Surface() { return m_surface; }
    TColorPalette &Palette() { return *m_palette; }

    TBraskEngine Engine;
    QStringList Problems;

private:
    std::unique_ptr<TColorPalette> m_palette;
    std::unique_ptr<TZoneGraph> m_graph;
    TZoneSpriteSurface *m_surface = nullptr;
    QString m_loadedMapSet;      // file name part of the map set the graph holds
    // The palette flags are saved with, read at the first save for the map set it names.
    mutable QList<QRgb> m_mapSetPalette;
    mutable QString m_paletteMapSet;
};

// The working set that saves everything the engine holds (without the flags palette).
TScenarioSaveSet SaveSetOf(const TBraskEngine &engine, const QString &fileName);

// The palette the editor saves flags with: the fixed colours, with the middle entries of the
// last background bitmap that the map set names.
QList<QRgb> MapSetPalette(const QString &mapSetFile);
