#include "tools/brask-scen/BraskScenTool.h"

#include "map/MapSetFile.h"
#include "map/ZoneGraph.h"
#include "tools/generator/ScenarioJson.h"
#include "tools/generator/ScenarioLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Works in the scenario's folder for as long as it lives, as the editor does in its own.
class FolderOf
{
public:
    explicit FolderOf(const QString &file)
        : m_previous(QDir::currentPath()), m_name(QFileInfo(file).fileName())
    {
        QDir::setCurrent(QFileInfo(file).absolutePath());
    }
    ~FolderOf() { QDir::setCurrent(m_previous); }
    const QString &Name() const { return m_name; }

private:
    QString m_previous;
    QString m_name;
};

} // namespace

int TBraskScenTool::Run(const QStringList &a)
{
    try {
        if (a.size() == 2 && a[0] == QLatin1String("check"))
            return Check(a[1]);
        if (a.size() == 2 && a[0] == QLatin1String("dump"))
            return Dump(a[1]);
        if (a.size() == 3 && a[0] == QLatin1String("save"))
            return Save(a[1], a[2]);
        if (a.size() == 4 && a[0] == QLatin1String("path"))
            return Path(a[1], a[2], a[3]);
    } catch (const EBraskError &e) {
        m_err << e.Message() << Qt::endl;
        return 2;
    }
    return Usage();
}

int TBraskScenTool::Usage()
{
    m_err << "usage: brask-scen check FILE.brkscen\n"
             "       brask-scen dump FILE.brkscen\n"
             "       brask-scen save IN.brkscen OUT.brkscen\n"
             "       brask-scen path MAP.mapset FROM TO"
          << Qt::endl;
    return 2;
}

int TBraskScenTool::Check(const QString &file)
{
    FolderOf folder(file);
    TLoadedScenario scenario;
    scenario.Load(folder.Name());
    const QStringList problems = scenario.Problems + scenario.CheckNamedFiles();
    for (const QString &problem : problems)
        m_err << problem << '\n';
    m_err.flush();
    return problems.isEmpty() ? 0 : 1;
}

int TBraskScenTool::Dump(const QString &file)
{
    FolderOf folder(file);
    TLoadedScenario scenario;
    scenario.Load(folder.Name());
    for (const QString &problem : scenario.Problems)
        m_err << problem << '\n';
    m_err.flush();
    m_out << QJsonDocument(ScenarioToJson(scenario.Engine)).toJson(QJsonDocument::Indented);
    m_out.flush();
    return 0;
}

int TBraskScenTool::Save(const QString &in, const QString &out)
{
    const QString target = QFileInfo(out).absoluteFilePath();
    FolderOf folder(in);
    TLoadedScenario scenario;
    scenario.Load(folder.Name());
    TScenarioSaveSet set = scenario.SaveSet(target);
    set.OnMessage = [this](const QString &message) { m_err << message << '\n'; };
    m_err << SaveScenario(scenario.Engine, set) << Qt::endl;
    return 0;
}

int TBraskScenTool::Path(const QString &mapSet, const QString &from, const QString &to)
{
    TZoneGraph graph;
    LoadMapSetGraph(graph, mapSet, [this](const QString &warning) { m_err << warning << '\n'; });
    const int a = graph.ZoneIndexByName(from);
    const int b = graph.ZoneIndexByName(to);
    for (const QString *name : {&from, &to})
        if (graph.ZoneIndexByName(*name) < 0) {
            m_err << QStringLiteral("Zone ") << *name << QStringLiteral(" not found") << Qt::endl;
            return 2;
        }
    graph.FindPath(graph.Zones(a), graph.Zones(b));
    QJsonArray names;
    for (TZone *zone : graph.PathList())
        names.append(zone->Name());
    const QJsonValue cost = graph.PathCount() > 0 ? QJsonValue(graph.PathTotalCost()) : QJsonValue(QJsonValue::Null);
    m_out << QJsonDocument(QJsonObject{{QStringLiteral("Path"), names}, {QStringLiteral("Cost"), cost}})
                 .toJson(QJsonDocument::Compact)
          << Qt::endl;
    return 0;
}
