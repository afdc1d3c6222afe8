/*
 * Loads scenarios without a window and gathers what is needed to save them again. The constructor
 * joins an engine to a zone graph, or to a drawable surface that serves as one, so that the
 * graph's zones come from the engine's factory. Load then reads a scenario, brings in its map set
 * unless one of that file name is held, and applies the records to the zones. Engine messages and
 * map warnings collect in Problems, which Load empties first. The file checks and save sets read
 * the engine's state afterwards.
 */
#include "tools/generator/ScenarioLoader.h"

#include "map/view/BraskZoneSprite.h"
#include "map/MapSetFile.h"
#include "model/text/AnsiText.h"
#include "tools/generator/GeneratorPalette.h"

#include <QFileInfo>
#include <QFile>
#include <QtEndian>

// The callbacks capture this, which stays valid because the unique_ptr members and the declared
// destructor leave the class neither copyable nor movable.
TLoadedScenario::TLoadedScenario(bool withSurface)
    : m_palette(std::make_unique<TColorPalette>())
{
    if (withSurface) {
        auto surface = std::make_unique<TZoneSpriteSurface>();
        m_surface = surface.get();
        surface->SetBitDepth(TBitDepth::bd8);
        surface->SetColorPalette(m_palette.get());
        surface->OnCreateZoneSprite = [](TZoneSpriteSurface *, TZone *zone) -> std::unique_ptr<TZoneSprite> {
            return std::make_unique<TBraskZoneSprite>(zone->AsBraskZone());
        };
        surface->OnLoadWarning = [this](const QString &warning) { Problems << warning; };
        m_graph = std::move(surface);
    } else {
        m_graph = std::make_unique<TZoneGraph>();
    }
    m_graph->OnCreateZone = Engine.ZoneFactory();
    Engine.SetZoneSpriteSurface(m_graph.get());
    Engine.Loaded();
    Engine.OnMessage = [this](const QString &message) {
        Problems << QStringLiteral("%1:%2: %3").arg(Engine.ScenarioFile()).arg(Engine.MessageLine()).arg(message);
    };
}

TLoadedScenario::~TLoadedScenario()
{
    // The zones go before the engine whose nations they point at.
    Engine.SetZoneSpriteSurface(nullptr);
    m_graph.reset();
}

void TLoadedScenario::Load(const QString &fileName)
{
    Problems.clear();
    Engine.SetScenarioFile(fileName);
    const QString mapSet = Engine.MapSetName();
    if (!mapSet.isEmpty()) {
        if (!QFileInfo(mapSet).isFile())
            throw EFileError(QStringLiteral("File does not exist: ") + mapSet);
        const QString mapSetName = QFileInfo(mapSet).fileName();
        if (mapSetName != m_loadedMapSet) {
            // Forget the old map first: a load that fails half way must not count as loaded.
            m_loadedMapSet.clear();
            // Emptying the cached palette makes the next SaveSet with a palette read the bitmaps
            // again, even if the map set's name equals the cached one.
            m_mapSetPalette.clear();
            if (m_surface)
                m_surface->SetMapSetFile(mapSet);
            else
                LoadMapSetGraph(*m_graph, mapSet, [this](const QString &warning) { Problems << warning; });
            m_loadedMapSet = mapSetName;
        }
    }
    Engine.ApplyZoneRecords();
    Engine.PrepareForPlay();
}

QStringList TLoadedScenario::CheckNamedFiles() const
{
    QStringList problems;
    const QStringList &lines = Engine.ScenarioLines();
    // Gives the 1-based line of the record with this zero-based occurrence, or 0 if there is none.
    // The '=' must follow the key at once, so a longer keyword with the same start is not counted.
    // With the lines Title=x, Nation=A, Nation=B, occurrence 1 drops to 0 at the second line and
    // matches at the third, giving 3.
    auto lineOf = [&lines](QLatin1String key, int occurrence) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(key) && lines[i].size() > key.size() && lines[i][key.size()] == QLatin1Char('='))
                if (occurrence-- == 0)
                    return int(i + 1);
        return 0;
    };
    auto check = [&](const QString &name, QLatin1String key, int occurrence) {
        if (name.isEmpty())
            return;
        const QString where = QStringLiteral("%1:%2: ").arg(Engine.ScenarioFile()).arg(lineOf(key, occurrence));
        if (!IsBareFileName(name))
            problems << where + QStringLiteral("File name is not a bare file name: ") + name;
        else if (!QFileInfo(name).isFile())
            problems << where + QStringLiteral("File does not exist: ") + name;
    };
    for (int i = 0; i < Engine.NationCount(); ++i) {
        check(Engine.Nations(i)->FlagFile(), QLatin1String("Nation"), i);
        check(Engine.Nations(i)->AIScript(), QLatin1String("Nation"), i);
    }
    int e = 0;
    // The index advances even for an event without a picture, because the argument is evaluated
    // before check returns early; otherwise later events would be reported at the wrong line.
    for (const std::unique_ptr<TRandomEvent> &event : Engine.RandomEvents)
        check(event->PictureFile, QLatin1String("RandomEvent"), e++);
    return problems;
}

// The set holds plain pointers to the engine's events, conditions and reinforcements, so it must
// not be used after they are gone.
TScenarioSaveSet SaveSetOf(const TBraskEngine &engine, const QString &fileName)
{
    TScenarioSaveSet set;
    set.ScenarioFile = fileName;
    set.MapSetFile = engine.MapSetName();
    set.Alliances = engine.Alliances();
    for (int i = 0; i < engine.NationCount(); ++i)
        set.Nations << engine.Nations(i);
    for (const std::unique_ptr<TRandomEvent> &event : engine.RandomEvents)
        set.RandomEvents << event.get();
    for (const std::unique_ptr<TVictoryCondition> &condition : engine.VictoryConditions)
        set.VictoryConditions << condition.get();
    for (const std::unique_ptr<TReinforcement> &reinforcement : engine.Reinforcements)
        set.Reinforcements << reinforcement.get();
    for (int g = 0; g < ResearchGroupCount; ++g)
        set.ResearchCells[size_t(g)] = QString::number(ResearchThresholds()[size_t(g)]);
    set.WrapsHorizontally = engine.WrapsHorizontally();
    set.WrapsVertically = engine.WrapsVertically();
    return set;
}

TScenarioSaveSet TLoadedScenario::SaveSet(const QString &fileName, bool withPalette) const
{
    TScenarioSaveSet set = SaveSetOf(Engine, fileName);
    // Read from the map set's bitmaps at the first save after its load: checks and dumps never
    // need it.
    if (!withPalette)
        return set;
    if (m_mapSetPalette.isEmpty() || m_paletteMapSet != set.MapSetFile) {
        m_mapSetPalette = MapSetPalette(set.MapSetFile);
        m_paletteMapSet = set.MapSetFile;
    }
    set.Palette = m_mapSetPalette;
    return set;
}

// The colour table of an 8-bit BMP file, read from its header alone (the pixels of a map's
// background can be many megabytes). Empty when the file is not such a bitmap.
QList<QRgb> BitmapColorTable(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(14 + 40);
    if (header.size() < 54 || !header.startsWith("BM"))
        return {};
    auto u32 = [&header](int at) { return qFromLittleEndian<quint32>(header.constData() + at); };
    auto u16 = [&header](int at) { return qFromLittleEndian<quint16>(header.constData() + at); };
    const quint32 infoSize = u32(14);
    if (infoSize < 40 || u16(28) != 8)
        return {};
    quint32 colours = u32(46);
    // Zero stands for the full table of an 8-bit bitmap, and the cap keeps the read below to 1024
    // bytes.
    if (colours == 0 || colours > 256)
        colours = 256;
    // The table follows the info header, whose length varies: with 40 bytes it starts at 54, with
    // 124 at 138.
    if (!file.seek(14 + qint64(infoSize)))
        return {};
    const QByteArray table = file.read(qint64(colours) * 4);
    QList<QRgb> result;
    // Entries are stored as blue, green, red and a spare byte, hence the reversed indexes; a
    // cut-off last entry is dropped.
    for (qsizetype i = 0; i + 3 < table.size(); i += 4)
        result << qRgb(uchar(table[i + 2]), uchar(table[i + 1]), uchar(table[i]));
    return result;
}

QList<QRgb> MapSetPalette(const QString &mapSetFile)
{
    QList<QRgb> palette = GeneratorBackgroundPalette();
    if (mapSetFile.isEmpty() || !QFileInfo(mapSetFile).isFile())
        return palette;
    ReadMapSetLines(mapSetFile, [&palette](QStringView keyword, const QString &value, int) {
        if (keyword != QLatin1String("Bitmap"))
            return;
        const QList<QRgb> table = BitmapColorTable(value);
        // The base palette must have at least 246 entries. A later bitmap overwrites an earlier
        // one only as far as its table reaches: 16 colours change entries 10 to 15, and an empty
        // table changes nothing.
        for (int i = 10; i < 246 && i < table.size(); ++i)
            palette[i] = table[i];
    });
    return palette;
}
