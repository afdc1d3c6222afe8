#include "tools/brask-scen/BraskScenTool.h"

#include "map/BraskZoneSprite.h"
#include "map/MapSetFile.h"
#include "map/ZoneIcons.h"
#include "map/ZoneGraph.h"
#include "model/ScenarioCheck.h"
#include "tools/generator/ScenarioJson.h"
#include "tools/generator/ScenarioLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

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
            return Check(a[1], false);
        if (a.size() == 3 && a[0] == QLatin1String("check") && a.contains(QLatin1String("--json")))
            return Check(a[1] == QLatin1String("--json") ? a[2] : a[1], true);
        if (a.size() == 2 && a[0] == QLatin1String("dump"))
            return Dump(a[1]);
        if (a.size() == 3 && a[0] == QLatin1String("save"))
            return Save(a[1], a[2]);
        if (a.size() == 4 && a[0] == QLatin1String("path"))
            return Path(a[1], a[2], a[3]);
        if ((a.size() == 4 || a.size() == 6) && a[0] == QLatin1String("render") && a[2] == QLatin1String("--out")
            && (a.size() == 4 || a[4] == QLatin1String("--view")))
            return Render(a[1], a[3], a.size() == 6 ? a[5] : QString());
        if (a.size() == 4 && a[0] == QLatin1String("preview") && a[2] == QLatin1String("--out"))
            return Preview(a[1], a[3]);
    } catch (const EBraskError &e) {
        m_err << e.Message() << Qt::endl;
        return 2;
    }
    return Usage();
}

int TBraskScenTool::Usage()
{
    m_err << "usage: brask-scen check [--json] FILE.brkscen\n"
             "       brask-scen dump FILE.brkscen\n"
             "       brask-scen save IN.brkscen OUT.brkscen\n"
             "       brask-scen path MAP.mapset FROM TO\n"
             "       brask-scen render FILE.brkscen|MAP.mapset --out OUT.png [--view X,Y,W,H]\n"
             "       brask-scen preview FILE.brkscen|MAP.mapset --out OUT.png"
          << Qt::endl;
    return 2;
}

namespace {

// A problem the load collected as "file:line: message".
TScenarioProblem ParseProblem(const QString &text, const char *severity)
{
    static const QRegularExpression pattern(QStringLiteral("^(.*):(\\d+): (.*)$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {QString(), 0, QString(), text, QString::fromLatin1(severity)};
    return {m.captured(1), m.captured(2).toInt(), QString(), m.captured(3), QString::fromLatin1(severity)};
}

} // namespace

int TBraskScenTool::Check(const QString &file, bool json)
{
    FolderOf folder(file);
    TLoadedScenario scenario;
    try {
        scenario.Load(folder.Name());
    } catch (const ELoadError &e) {
        if (!json)
            throw;
        m_out << QJsonDocument(QJsonArray{ProblemToJson({e.File(), e.Line(), e.Field(), e.Reason(), QStringLiteral("error")})})
                     .toJson(QJsonDocument::Indented);
        m_out.flush();
        return 2;
    }
    QList<TScenarioProblem> problems;
    for (const QString &problem : scenario.Problems)
        problems << ParseProblem(problem, "error");
    for (const QString &problem : scenario.CheckNamedFiles())
        problems << ParseProblem(problem, "warning");
    problems << CheckScenario(scenario.Engine, scenario.SaveSet(folder.Name(), false));
    if (json) {
        QJsonArray array;
        for (const TScenarioProblem &problem : problems)
            array.append(ProblemToJson(problem));
        m_out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        m_out.flush();
    } else {
        for (const TScenarioProblem &problem : problems)
            m_err << problem.Text() << '\n';
        m_err.flush();
    }
    return problems.isEmpty() ? 0 : 1;
}

QJsonObject TBraskScenTool::ProblemToJson(const TScenarioProblem &problem)
{
    return QJsonObject{{QStringLiteral("file"), problem.File},
                       {QStringLiteral("line"), problem.Line},
                       {QStringLiteral("field"), problem.Field},
                       {QStringLiteral("message"), problem.Message},
                       {QStringLiteral("severity"), problem.Severity}};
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

namespace {

// Loads a scenario, or a bare map set, into a zone surface that can draw it.
void LoadForDrawing(TLoadedScenario &scenario, const QString &name)
{
    if (name.endsWith(QLatin1String(".mapset"), Qt::CaseInsensitive)) {
        if (!QFileInfo(name).isFile())
            throw EFileError(QStringLiteral("File does not exist: ") + name);
        scenario.Surface()->SetMapSetFile(name);
    } else {
        scenario.Load(name);
    }
}

QString AbsoluteOut(const QString &out)
{
    return QFileInfo(out).absoluteFilePath();
}

} // namespace

int TBraskScenTool::Render(const QString &file, const QString &out, const QString &view)
{
    const QString target = AbsoluteOut(out);
    FolderOf folder(file);
    TLoadedScenario scenario(true);
    LoadForDrawing(scenario, folder.Name());
    TZoneSpriteSurface &surface = *scenario.Surface();
    QRect rect(0, 0, surface.VirtualWidth(), surface.VirtualHeight());
    if (!view.isEmpty()) {
        const QStringList parts = view.split(QLatin1Char(','));
        bool ok = parts.size() == 4;
        int v[4] = {0, 0, 0, 0};
        for (int i = 0; ok && i < 4; ++i)
            v[i] = parts[i].toInt(&ok);
        if (!ok || v[2] <= 0 || v[3] <= 0) {
            m_err << QStringLiteral("--view needs X,Y,W,H with a positive width and height: ") << view << Qt::endl;
            return 2;
        }
        rect = QRect(v[0], v[1], v[2], v[3]);
    }
    if (rect.width() < 4 || rect.height() <= 0) {
        m_err << QStringLiteral("The map has no picture to draw") << Qt::endl;
        return 2;
    }
    TBraskZoneSprite::RevealAll = true;
    InstallZoneIcons(MakeZoneIcons(scenario.Palette().ColorTable()));
    surface.SetBounds(0, 0, rect.width(), rect.height());
    surface.SetOffsetX(rect.x());
    surface.SetOffsetY(rect.y());
    surface.RebuildAndRender();
    const QImage frame = surface.FrameImage().convertToFormat(QImage::Format_RGB32);
    if (!frame.save(target, "PNG")) {
        m_err << QStringLiteral("Cannot write file \"%1\"").arg(target) << Qt::endl;
        return 2;
    }
    for (const QString &problem : scenario.Problems)
        m_err << problem << '\n';
    m_err.flush();
    return 0;
}

int TBraskScenTool::Preview(const QString &file, const QString &out)
{
    const QString target = AbsoluteOut(out);
    FolderOf folder(file);
    TLoadedScenario scenario(true);
    LoadForDrawing(scenario, folder.Name());
    if (!scenario.Surface()->Preview().save(target, "PNG")) {
        m_err << QStringLiteral("Cannot write file \"%1\"").arg(target) << Qt::endl;
        return 2;
    }
    return 0;
}
