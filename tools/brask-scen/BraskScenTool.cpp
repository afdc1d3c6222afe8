/*
 * Runs one command line of the scenario tool and answers its exit code. Run parses the arguments,
 * finds the command in a table, refuses options and argument counts that do not fit it, and hands
 * over to the command's method. Most methods enter the input file's folder through FolderOf, so an
 * output path has to be made absolute before that. JSON results and help go to m_out, messages for
 * people to m_err. An EBraskError that a method lets through ends in Run as a message and exit
 * code 2.
 */
#include "tools/brask-scen/BraskScenTool.h"

#include "map/view/BraskZoneSprite.h"
#include "map/MapImport.h"
#include "map/MapSet.h"
#include "map/MapSetCheck.h"
#include "map/MapSetFile.h"
#include "map/view/ZoneIcons.h"
#include "map/ZoneGraph.h"
#include "model/ScenarioCheck.h"
#include "model/text/AnsiText.h"
#include "tools/generator/ScenarioJson.h"
#include "tools/generator/ScenarioLoader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <iterator>

namespace {

// Works in the scenario's folder for as long as it lives, as the editor does in its own.
class FolderOf
{
public:
    // The path is resolved against the folder that is current now: maps/a.brkscen enters maps and
    // leaves a.brkscen as the name. From then on callers must use Name(), since the relative path
    // they were given no longer leads to the file.
    explicit FolderOf(const QString &file)
        : m_previous(QDir::currentPath()), m_name(QFileInfo(file).fileName())
    {
        QDir::setCurrent(QFileInfo(file).absolutePath());
    }
    // Runs on early returns and exceptions too, so a failed load also gives the folder back. The
    // current folder belongs to the whole process, so objects of this class must end in the
    // reverse order of their making.
    ~FolderOf() { QDir::setCurrent(m_previous); }
    const QString &Name() const { return m_name; }

private:
    QString m_previous;
    QString m_name;
};

// Both the help and the usage error print this text. It is kept by hand beside kCommandTable: a
// new command needs an entry in each and a branch in Run.
const char kCommands[] =
    "  check [--json] FILE.brkscen   problems with file and line, the scenario's map set's\n"
    "                                among them; exit 0 clean (or only info), 1 errors or\n"
    "                                warnings, 2 load failed (--json: a JSON array on\n"
    "                                standard output)\n"
    "  check [--json] MAP.mapset     the map set alone: what the editor's load refuses,\n"
    "                                outlines, overlaps, gaps, links and neighbour fields\n"
    "                                against the borders, bitmaps; the same exit codes\n"
    "  dump FILE.brkscen             the loaded scenario as JSON\n"
    "  dump MAP.mapset               the map set as JSON: bitmaps, elements, zones, links, notes\n"
    "  save [--force] IN.brkscen OUT.brkscen\n"
    "                                load and write back, with OUT's flags bitmap; the file\n"
    "                                OUT replaces is kept as OUT.bak. Refuses (exit 1) when the\n"
    "                                load changed or dropped data, unless --force is given\n"
    "  save IN.mapset OUT.mapset     read the map set and write it back, its bytes as read;\n"
    "                                the file OUT replaces is kept as OUT.bak\n"
    "                                (a file named neither .brkscen nor .mapset is a map set\n"
    "                                when all its key lines are Bitmap, Element, Zone or Link)\n"
    "  path MAP.mapset FROM TO       {\"Path\": [...], \"Cost\": n} with the default step costs\n"
    "  render FILE.brkscen|MAP.mapset --out OUT.png [--view X,Y,W,H]\n"
    "                                the map as the editor draws it, every zone revealed\n"
    "  preview FILE.brkscen|MAP.mapset --out OUT.png\n"
    "                                the map's small preview picture\n"
    "  import-map REGIONS --out NAME.mapset [--names FILE] [--background PICTURE]\n"
    "             [--tolerance PX] [--tile PX] [--dither]\n"
    "                                a map set from a picture (PNG or BMP) of one colour per\n"
    "                                zone: outlines along the pixels' edges, simplified within\n"
    "                                PX pixels (default 1, 0 for none), a link for every two\n"
    "                                zones that share an edge; FILE has lines RRGGBB;Name;Sea.\n"
    "                                The background (default: REGIONS) becomes 8-bit tiles\n"
    "                                NAME_column_row.bmp of at most --tile pixels (1024)\n";

// The options of every command; each command takes the ones its table entry names.
struct TCommandLine
{
    // The parser's parse() acts on neither help nor version, so Run answers both itself and can
    // return an exit code instead of ending the process.
    QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Prints this help.")};
    QCommandLineOption Version{QStringLiteral("version"), QStringLiteral("Prints the version.")};
    QCommandLineOption Json{QStringLiteral("json"), QStringLiteral("check: the problems as JSON on standard output.")};
    QCommandLineOption Force{QStringLiteral("force"),
                             QStringLiteral("save: writes a scenario also when the load changed or dropped data.")};
    // An option with a value name, here OUT, must be followed by a value, or parsing fails.
    // Options without one, such as --json, are plain switches.
    QCommandLineOption Out{QStringLiteral("out"), QStringLiteral("render, preview: the PNG file to write; import-map: the map set."),
                           QStringLiteral("OUT")};
    QCommandLineOption Names{QStringLiteral("names"), QStringLiteral("import-map: the zones' names and sea flags by colour."),
                             QStringLiteral("FILE")};
    QCommandLineOption Tolerance{QStringLiteral("tolerance"),
                                 QStringLiteral("import-map: how far in pixels a simplified border may stray (default 1, 0 for none)."),
                                 QStringLiteral("PX")};
    QCommandLineOption Background{QStringLiteral("background"),
                                  QStringLiteral("import-map: the picture under the zones (default: the region picture)."),
                                  QStringLiteral("PICTURE")};
    QCommandLineOption Tile{QStringLiteral("tile"), QStringLiteral("import-map: the largest side of a background tile (default 1024)."),
                            QStringLiteral("PX")};
    QCommandLineOption Dither{QStringLiteral("dither"),
                              QStringLiteral("import-map: dithers a background of more colours than the palette holds.")};
    QCommandLineOption View{QStringLiteral("view"), QStringLiteral("render: the part of the map to draw, in map pixels."),
                            QStringLiteral("X,Y,W,H")};
    QCommandLineParser Parser;

    TCommandLine()
    {
        Parser.setApplicationDescription(QStringLiteral("Checks, dumps, saves and draws scenarios and map sets of the "
                                                        "Brask 4 Scenario Editor, and makes map sets from pictures, "
                                                        "without a window, in the scenario's folder."));
        Parser.addOptions({Help, Version, Json, Force, Out, View, Names, Tolerance, Background, Tile, Dither});
    }
    // The parser skips the first entry as the program's name, so one is put in front of arguments
    // that come without it.
    bool Parse(const QStringList &arguments) { return Parser.parse(QStringList{QStringLiteral("brask-scen")} + arguments); }
    // Answers an empty string when there are no positional arguments, which FindCommand does not
    // find.
    QString Command() const { return Parser.positionalArguments().value(0); }
};

struct TCommand
{
    const char *Name;
    // Run expects exactly this many, plus one for the name: save has 2, so three positional
    // arguments.
    int Arguments;          // after the command's name
    // Unused places are null. import-map fills all six, so a reader must stop at the array's end
    // and not count on a closing null; a seventh option needs a larger array.
    const char *Options[6]; // besides --help and --version
};

// The option texts must equal the long names in TCommandLine, as Run compares them with what the
// parser found.
const TCommand kCommandTable[] = {
    {"check", 1, {"json", nullptr}},
    {"dump", 1, {}},
    {"save", 2, {"force", nullptr}},
    {"path", 3, {}},
    {"render", 1, {"out", "view"}},
    {"preview", 1, {"out", nullptr}},
    {"import-map", 1, {"out", "names", "tolerance", "background", "tile", "dither"}},
};

// The name must match exactly, case included; null means there is no such command.
const TCommand *FindCommand(const QString &name)
{
    for (const TCommand &command : kCommandTable)
        if (name == QLatin1String(command.Name))
            return &command;
    return nullptr;
}

} // namespace

// Parses the arguments separately from Run and keeps nothing. A line that does not parse answers
// false, as reporting the error needs no window system.
bool TBraskScenTool::NeedsGui(const QStringList &arguments)
{
    TCommandLine line;
    return line.Parse(arguments)
        && (line.Command() == QLatin1String("render") || line.Command() == QLatin1String("preview"));
}

int TBraskScenTool::Run(const QStringList &arguments)
{
    TCommandLine line;
    if (!line.Parse(arguments))
        return Refuse(line.Parser.errorText());
    // Help and version come before any check of the command, so "check --help" without a file
    // still prints the help.
    if (line.Parser.isSet(line.Help)) {
        // The parser's own text lists the options; the commands come before them.
        const QString options = line.Parser.helpText();
        // The parser's text is cut at its "Options:" heading. If the heading is not found, indexOf
        // gives -1, which max turns into 0, and the whole text is printed.
        m_out << "Usage: brask-scen COMMAND ARGUMENTS [OPTIONS]\n"
              << line.Parser.applicationDescription() << "\n\nCommands:\n"
              << kCommands << '\n' << options.mid(std::max<qsizetype>(0, options.indexOf(QLatin1String("Options:"))));
        m_out.flush();
        return 0;
    }
    if (line.Parser.isSet(line.Version)) {
        m_out << "brask-scen " << QCoreApplication::applicationVersion() << Qt::endl;
        return 0;
    }
    const QStringList a = line.Parser.positionalArguments();
    const TCommand *command = FindCommand(line.Command());
    if (!command)
        return a.isEmpty() ? Usage() : Refuse(QStringLiteral("Unknown command '%1'.").arg(a[0]));
    // Only the options present on the command line are listed here, and help and version have
    // already returned. "dump --json FILE" stops at this loop, because the table gives dump no
    // options.
    for (const QString &option : line.Parser.optionNames()) {
        const bool takes = std::any_of(std::begin(command->Options), std::end(command->Options),
                                       [&option](const char *o) { return o && option == QLatin1String(o); });
        if (!takes)
            return Refuse(QStringLiteral("Option '--%1' does not apply to %2.").arg(option, a[0]));
    }
    if (a.size() != command->Arguments + 1)
        return Usage();
    const bool isRender = a[0] == QLatin1String("render");
    // An empty value, as in "--out=", counts as missing too.
    if (a[0] == QLatin1String("import-map") && line.Parser.value(line.Out).isEmpty())
        return Refuse(QStringLiteral("import-map needs --out NAME.mapset."));
    if ((isRender || a[0] == QLatin1String("preview")) && line.Parser.value(line.Out).isEmpty())
        return Refuse(QStringLiteral("%1 needs --out OUT.png.").arg(a[0]));
    // Render takes an empty view to mean the whole map, so an option given without content must be
    // stopped before it gets there.
    if (line.Parser.isSet(line.View) && line.Parser.value(line.View).isEmpty())
        return Refuse(QStringLiteral("--view needs X,Y,W,H with a positive width and height."));
    try {
        if (a[0] == QLatin1String("check"))
            return Check(a[1], line.Parser.isSet(line.Json));
        if (a[0] == QLatin1String("dump"))
            return Dump(a[1]);
        if (a[0] == QLatin1String("save"))
            return Save(a[1], a[2], line.Parser.isSet(line.Force));
        if (a[0] == QLatin1String("path"))
            return Path(a[1], a[2], a[3]);
        if (a[0] == QLatin1String("import-map")) {
            double tolerance = 1;
            if (line.Parser.isSet(line.Tolerance)) {
                bool ok = false;
                tolerance = line.Parser.value(line.Tolerance).toDouble(&ok);
                // Written as !(tolerance >= 0) so that "nan", which converts to a number, is
                // refused along with negative values. The upper bound also keeps out infinity.
                if (!ok || !(tolerance >= 0) || tolerance > 1e6)
                    return Refuse(QStringLiteral("--tolerance needs a number of pixels, 0 or more."));
            }
            int tile = 1024;
            if (line.Parser.isSet(line.Tile)) {
                bool ok = false;
                tile = line.Parser.value(line.Tile).toInt(&ok);
                // A fraction such as 12.5 does not convert to a whole number and is refused like
                // 0.
                if (!ok || tile < 1)
                    return Refuse(QStringLiteral("--tile needs a whole number of pixels, 1 or more."));
            }
            // The values are filled in by position: names, background, tolerance, tile size,
            // dither. A reordering of the struct's members has to be repeated here.
            TImportOptions options{line.Parser.value(line.Names), line.Parser.value(line.Background), tolerance, tile,
                                   line.Parser.isSet(line.Dither)};
            return ImportMapSet(a[1], line.Parser.value(line.Out), options);
        }
        if (isRender)
            return Render(a[1], line.Parser.value(line.Out), line.Parser.value(line.View));
        return Preview(a[1], line.Parser.value(line.Out));
    } catch (const EBraskError &e) {
        // Dump, Path and others leave their errors to this handler. Exit code 2 sets a failed run
        // apart from 1, which means that a check found something or that a save was declined.
        m_err << e.Message() << Qt::endl;
        return 2;
    }
}

// Unlike --help, this goes to m_err and returns 2, so a script does not take a wrong call for a
// success.
int TBraskScenTool::Usage()
{
    m_err << "Usage: brask-scen COMMAND ARGUMENTS [OPTIONS]\nCommands:\n" << kCommands
          << "Options: -h, --help; --version" << Qt::endl;
    return 2;
}

// For a command line that is wrong in one nameable way; Usage serves where the number of arguments
// is wrong or no command was given.
int TBraskScenTool::Refuse(const QString &message)
{
    m_err << "brask-scen: " << message << "\nTry 'brask-scen --help'." << Qt::endl;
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

// Gathers the problems in a fixed order: what the load collected, the map set, the files the
// scenario names, then the check of the loaded scenario. Check asks for the map set with
// `pictures`; Save leaves it out. The scenario must be loaded and its folder current.
QList<TScenarioProblem> TBraskScenTool::Problems(TLoadedScenario &scenario, const QString &fileName, bool pictures)
{
    QList<TScenarioProblem> problems;
    // A load problem located in the scenario file itself gets ChangesData, and Save declines to
    // write because of it. One located in another file is listed as an error but does not hold up
    // a save.
    for (const QString &problem : scenario.Problems) {
        problems << ParseProblem(problem, "error");
        // The engine speaks only of scenario lines it did not take as written.
        problems.last().ChangesData = problems.last().File == scenario.Engine.ScenarioFile();
    }
    const QString mapSet = scenario.Engine.MapSetName();
    if (pictures && !mapSet.isEmpty()) {
        try {
            // The scenario's own check reports zones of one name, with what it means for records.
            for (TScenarioProblem &problem : MapSetProblems(TMapSet::Parse(ReadFileBytes(mapSet)), mapSet, QString()))
                if (problem.RecordKind != QLatin1String("DuplicateName"))
                    problems << problem;
        } catch (const EBraskError &e) {
            problems.append({mapSet, 0, QString(), e.Message(), QStringLiteral("error")});
        }
    }
    // Trouble with a file the scenario names is a warning, where a load problem is an error; both
    // make Check return 1.
    for (const QString &problem : scenario.CheckNamedFiles())
        problems << ParseProblem(problem, "warning");
    problems << CheckScenario(scenario.Engine, scenario.SaveSet(fileName, false));
    return problems;
}

namespace {
// Check needs this before its definition further down, which stands beside the other map set
// helpers.
bool IsMapSetFile(const QString &file);
} // namespace

// Turns the findings of the map set check into the problem type scenarios use, so that Report can
// print either. It serves a map set checked alone as well as one that belongs to a scenario.
QList<TScenarioProblem> TBraskScenTool::MapSetProblems(const TMapSet &set, const QString &fileName, const QString &folder)
{
    QList<TScenarioProblem> problems;
    for (const TMapSetProblem &p : CheckMapSet(set, folder)) {
        // These four kinds are the ones that keep the editor from loading the map; the message
        // says so, because the severity alone does not tell.
        const bool refused = p.Kind == TMapSetProblemKind::Refused || p.Kind == TMapSetProblemKind::NoSuchZone
                          || p.Kind == TMapSetProblemKind::Bitmap || p.Kind == TMapSetProblemKind::Element;
        TScenarioProblem problem{fileName, p.Line, p.Field,
                                 p.Message + (refused ? QStringLiteral(" (the editor cannot load this map)") : QString()),
                                 p.Severity};
        // The mark lets Problems drop this finding for a scenario. A map set checked alone keeps
        // it.
        if (p.Kind == TMapSetProblemKind::DuplicateName)
            problem.RecordKind = QStringLiteral("DuplicateName");
        problems << problem;
    }
    return problems;
}

// Prints the problems and derives the exit code from them: a list of infos gives 0, one warning
// among them gives 1. With `json` an empty list still prints an array, so a reader can parse the
// output either way.
int TBraskScenTool::Report(const QList<TScenarioProblem> &problems, bool json)
{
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
    // Info alone leaves the file clean: it says what is so, not what to mend.
    const bool mend = std::any_of(problems.begin(), problems.end(), [](const TScenarioProblem &problem) {
        return problem.Severity != QLatin1String("info");
    });
    return mend ? 1 : 0;
}

int TBraskScenTool::Check(const QString &file, bool json)
{
    // Asked before the folder changes, while the path as given still leads to the file.
    if (IsMapSetFile(file))
        return CheckMapSetFile(file, json);
    FolderOf folder(file);
    TLoadedScenario scenario;
    // Scripts get an array whatever happened: a failed load is its one entry.
    const auto failed = [this](const TScenarioProblem &problem) {
        m_out << QJsonDocument(QJsonArray{ProblemToJson(problem)}).toJson(QJsonDocument::Indented);
        m_out.flush();
        return 2;
    };
    try {
        scenario.Load(folder.Name());
    } catch (const ELoadError &e) {
        if (!json)
            throw;
        return failed({e.File(), e.Line(), e.Field(), e.Reason(), QStringLiteral("error")});
    } catch (const EBraskError &e) {
        // Without --json the error travels on to Run, which prints the message and returns 2, the
        // same code as the JSON branch.
        if (!json)
            throw;
        return failed({folder.Name(), 0, QString(), e.Message(), QStringLiteral("error")});
    }
    // From here on the load has succeeded, so the code is 0 or 1, even when the load collected
    // problems.
    return Report(Problems(scenario, folder.Name(), true), json);
}

// The counterpart of Check for a map set alone, with the same codes: 2 when the file cannot be
// read or parsed, otherwise what Report answers.
int TBraskScenTool::CheckMapSetFile(const QString &file, bool json)
{
    // Bitmaps are read in the map set's folder, as the editor reads them in its own.
    FolderOf folder(file);
    TMapSet set;
    try {
        set = TMapSet::Parse(ReadFileBytes(folder.Name()));
    } catch (const EBraskError &e) {
        if (!json)
            throw;
        m_out << QJsonDocument(QJsonArray{ProblemToJson({folder.Name(), 0, QString(), e.Message(), QStringLiteral("error")})})
                     .toJson(QJsonDocument::Indented);
        m_out.flush();
        return 2;
    }
    return Report(MapSetProblems(set, folder.Name(), QString()), json);
}

// These keys are what scripts read. RecordKind and ChangesData serve only the decisions inside the
// tool and are left out.
QJsonObject TBraskScenTool::ProblemToJson(const TScenarioProblem &problem)
{
    return QJsonObject{{QStringLiteral("file"), problem.File},
                       {QStringLiteral("line"), problem.Line},
                       {QStringLiteral("field"), problem.Field},
                       {QStringLiteral("message"), problem.Message},
                       {QStringLiteral("severity"), problem.Severity}};
}

namespace {

// Whether the file is a map set: by its extension, and when that is neither a scenario's nor
// a map set's, by its lines, which are then all Bitmap, Element, Zone or Link lines.
bool IsMapSetFile(const QString &file)
{
    // The extension decides first and regardless of case, so a file named .mapset is treated as
    // one even when its content is broken, and the error then comes from the map set reader.
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.compare(QLatin1String("mapset"), Qt::CaseInsensitive) == 0)
        return true;
    // A file that does not exist is no map set either; the caller goes on as for a scenario, and
    // the load reports the failure.
    if (suffix.compare(QLatin1String("brkscen"), Qt::CaseInsensitive) == 0 || !QFileInfo(file).isFile())
        return false;
    const TMapSet set = TMapSet::Parse(ReadFileBytes(file));
    int mapLines = 0;
    // Lines of kind Other without an equals sign, such as notes, do not count either way. One with
    // an equals sign is a key the map set format does not have, and a single such line settles
    // that this is something else.
    for (int i = 0; i < set.LineCount(); ++i) {
        const TMapSetLine &line = set.Line(i);
        if (line.Kind != TMapSetLineKind::Other)
            ++mapLines;
        else if (line.Text().contains(QLatin1Char('=')))
            return false;
    }
    // A file of nothing but notes has no map line and is not taken for a map set.
    return mapLines > 0;
}

// Each point becomes a pair, so (3, 4) and (5, 6) give [[3, 4], [5, 6]].
QJsonArray PointsToJson(const std::vector<QPoint> &points)
{
    QJsonArray array;
    for (const QPoint &p : points)
        array.append(QJsonArray{p.x(), p.y()});
    return array;
}

// Sorts the lines into one array per kind, each in file order. Every entry carries its line
// number, counted from 1, so the order across the arrays can be recovered.
QJsonObject MapSetToJson(const TMapSet &set)
{
    QJsonArray bitmaps, elements, zones, links, notes;
    for (int i = 0; i < set.LineCount(); ++i) {
        const TMapSetLine &line = set.Line(i);
        switch (line.Kind) {
        case TMapSetLineKind::Bitmap:
            bitmaps.append(QJsonObject{{QStringLiteral("Line"), i + 1}, {QStringLiteral("File"), line.Text()}});
            break;
        case TMapSetLineKind::Element:
            elements.append(QJsonObject{{QStringLiteral("Line"), i + 1}, {QStringLiteral("Bitmap"), line.Text()},
                                        {QStringLiteral("X"), line.X}, {QStringLiteral("Y"), line.Y}});
            break;
        case TMapSetLineKind::Zone: {
            QJsonArray neighbors;
            // Neighbours are held as ids, which mean nothing outside the set; the JSON gives zone
            // indexes instead, as it does for the two ends of a link.
            for (TMapSetZoneId id : line.Zone().Neighbors)
                neighbors.append(set.ZoneIndex(id));
            zones.append(QJsonObject{{QStringLiteral("Line"), i + 1},
                                     {QStringLiteral("Name"), line.Zone().Name},
                                     {QStringLiteral("Sea"), line.Zone().IsSea != 0},
                                     {QStringLiteral("Points"), PointsToJson(line.Zone().Points)},
                                     {QStringLiteral("Neighbors"), neighbors}});
            break;
        }
        case TMapSetLineKind::Link:
            links.append(QJsonObject{{QStringLiteral("Line"), i + 1},
                                     {QStringLiteral("Zones"), QJsonArray{set.ZoneIndex(line.A), set.ZoneIndex(line.B)}}});
            break;
        case TMapSetLineKind::Other:
            // Lines of no known kind are kept with their text, so the dump accounts for the whole
            // file.
            notes.append(QJsonObject{{QStringLiteral("Line"), i + 1}, {QStringLiteral("Text"), line.Text()}});
            break;
        }
    }
    return QJsonObject{{QStringLiteral("Bitmaps"), bitmaps}, {QStringLiteral("Elements"), elements},
                       {QStringLiteral("Zones"), zones},     {QStringLiteral("Links"), links},
                       {QStringLiteral("Notes"), notes}};
}

} // namespace

// Load problems go to m_err and do not change the exit code, so m_out holds pure JSON that can be
// piped on. A load that fails outright raises, and Run returns 2.
int TBraskScenTool::Dump(const QString &file)
{
    if (IsMapSetFile(file)) {
        m_out << QJsonDocument(MapSetToJson(ReadMapSet(file))).toJson(QJsonDocument::Indented);
        m_out.flush();
        return 0;
    }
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

int TBraskScenTool::SaveMapSet(const QString &in, const QString &out)
{
    // Read outside the try block: an error in the input goes to Run as it is, without the remark
    // about writing that is added below.
    const TMapSet set = ReadMapSet(in);
    try {
        // A returned warning is not a failure: the map set has been written, and the exit code
        // stays 0.
        const QString warning = WriteMapSet(set, out);
        if (!warning.isEmpty())
            m_err << warning << '\n';
    } catch (const EBraskError &e) {
        // A refused or failed write changes no file.
        m_err << e.Message();
        // Adds the remark only when the message lacks it, and a full stop only when the message
        // has none: "Disk full" becomes "Disk full. Nothing was written."
        if (!e.Message().contains(QLatin1String("nothing was written")))
            m_err << (e.Message().endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". "))
                  << QStringLiteral("Nothing was written.");
        m_err << Qt::endl;
        return 2;
    }
    m_err << QStringLiteral("Map set ") << QFileInfo(out).fileName() << QStringLiteral(" saved") << Qt::endl;
    return 0;
}

// Makes the map from the region picture, adds the background tiles, and writes the two together.
// Progress and warnings go to m_err.
int TBraskScenTool::ImportMapSet(const QString &regions, const QString &out, const TImportOptions &options)
{
    // Everything is read and made before anything is written.
    const TZoneNames names = options.Names.isEmpty() ? TZoneNames() : ReadZoneNames(options.Names);
    const QImage picture = ReadRegionsPicture(regions);
    // Without a background of its own the map uses the region picture already in memory, so the
    // file is not read twice.
    const QImage background = options.Background.isEmpty() ? picture : ReadRegionsPicture(options.Background);
    TImportedMap map = ImportMap(picture, names, options.Tolerance);
    try {
        // Tiles take their names from the output file: maps/europe.mapset gives the base name
        // europe. The region picture's size is passed along because the background is a separate
        // picture that may differ from it.
        AddBackground(map, background, picture.size(), QFileInfo(out).completeBaseName(), options.Tile, options.Dither);
    } catch (const EBraskError &e) {
        // The error is raised again with the name of the picture that was used as background.
        // WriteImportedMap has not run at this point, so the claim that nothing was written holds.
        throw EBraskError(QStringLiteral("%1: %2; nothing was written")
                              .arg(options.Background.isEmpty() ? regions : options.Background, e.Message()));
    }
    for (const QString &warning : map.Warnings)
        m_err << regions << ": warning: " << warning << '\n';
    const QString warning = WriteImportedMap(map, out);
    if (!warning.isEmpty())
        m_err << warning << '\n';
    int links = 0;
    // The comparison counts as 1 for a link and 0 for any other line.
    for (int i = 0; i < map.Set.LineCount(); ++i)
        links += map.Set.Line(i).Kind == TMapSetLineKind::Link;
    const qsizetype tiles = qsizetype(map.Tiles.size());
    m_err << QStringLiteral("Map set %1 written: %2 zones, %3 links, %4 background tile%5")
                 .arg(QFileInfo(out).fileName()).arg(map.Set.ZoneCount()).arg(links).arg(tiles)
                 .arg(tiles == 1 ? QString() : QStringLiteral("s"))
          << Qt::endl;
    return 0;
}

// Loads a scenario and writes it back, unless the load lost something. The codes differ by cause:
// 1 when the tool declines and --force would help, 2 when the save itself is refused or fails.
int TBraskScenTool::Save(const QString &in, const QString &out, bool force)
{
    if (IsMapSetFile(in))
        return SaveMapSet(in, out);
    // Must come before FolderOf. Called from /work with in/a.brkscen and b.brkscen, this gives
    // /work/b.brkscen; taken later, the same name would land in /work/in.
    const QString target = QFileInfo(out).absoluteFilePath();
    FolderOf folder(in);
    TLoadedScenario scenario;
    scenario.Load(folder.Name());
    bool changed = false;
    // Every problem is printed, but only those marked ChangesData stand in the way of writing. The
    // loop runs to the end so that the user sees the full list before deciding on --force.
    for (const TScenarioProblem &problem : Problems(scenario, folder.Name(), false)) {
        m_err << problem.Text() << '\n';
        changed = changed || problem.ChangesData;
    }
    if (changed && !force) {
        m_err << QStringLiteral("Nothing was written: the load changed or dropped what the lines above say; "
                                "save --force writes it as loaded.")
              << Qt::endl;
        return 1;
    }
    TScenarioSaveSet set = scenario.SaveSet(target);
    // Has to be set before SaveScenario runs, so that messages given during the save are printed
    // as they come.
    set.OnMessage = [this](const QString &message) { m_err << message << '\n'; };
    try {
        m_err << SaveScenario(scenario.Engine, set) << Qt::endl;
    } catch (const EBraskError &e) {
        // A save that is refused or fails changes no file.
        m_err << e.Message() << (e.Message().endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". "))
              << QStringLiteral("Nothing was written.") << Qt::endl;
        return 2;
    }
    return 0;
}

// Finds a way between two zones given by name and prints it as one line of JSON. The map set's
// path is used as given, without a change of folder.
int TBraskScenTool::Path(const QString &mapSet, const QString &from, const QString &to)
{
    TZoneGraph graph;
    LoadMapSetGraph(graph, mapSet, [this](const QString &warning) { m_err << warning << '\n'; });
    const int a = graph.ZoneIndexByName(from);
    const int b = graph.ZoneIndexByName(to);
    // Both names are checked before the indexes are used, because a negative index leads to no
    // zone. The first name that fails is reported, FROM before TO.
    for (const QString *name : {&from, &to})
        if (graph.ZoneIndexByName(*name) < 0) {
            m_err << QStringLiteral("Zone ") << *name << QStringLiteral(" not found") << Qt::endl;
            return 2;
        }
    // The result stays in the graph: PathList, PathCount and PathTotalCost below describe this
    // search.
    graph.FindPath(graph.Zones(a), graph.Zones(b));
    QJsonArray names;
    for (TZone *zone : graph.PathList())
        names.append(zone->Name());
    // When there is no way between the zones, Path is an empty array and Cost is null, so it
    // cannot be mistaken for a way that costs 0. The exit code is 0 in that case too, so scripts
    // have to look at Cost.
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
    // Goes by the extension alone; a file with any other name is loaded as a scenario. A bare map
    // set goes straight to the surface, and the scenario engine is left without data.
    if (name.endsWith(QLatin1String(".mapset"), Qt::CaseInsensitive)) {
        if (!QFileInfo(name).isFile())
            throw EFileError(QStringLiteral("File does not exist: ") + name);
        scenario.Surface()->SetMapSetFile(name);
    } else {
        scenario.Load(name);
    }
}

// Render and Preview call this before FolderOf, while relative paths still refer to the folder the
// tool was started in.
QString AbsoluteOut(const QString &out)
{
    return QFileInfo(out).absoluteFilePath();
}

// The most rows the PNG library writes: a taller picture is refused before it is drawn.
constexpr int kMaxPngRows = 1000000;

// Writes the picture as a PNG file through a temporary file, so that a failed write leaves
// no file behind; answers the error, empty on success.
QString WritePng(const QImage &picture, const QString &target)
{
    // The bytes go to a temporary file that takes the target's name at commit(). Until then a
    // picture already at the target stays untouched.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write file \"%1\": %2").arg(target, file.errorString());
    // The format is named here, so the target's extension plays no part.
    QImageWriter writer(&file, "png");
    if (!writer.write(picture)) {
        // Drops the temporary file, so a half-written picture cannot replace the target.
        file.cancelWriting();
        return QStringLiteral("Cannot write file \"%1\": %2").arg(target, writer.errorString());
    }
    // Some write errors surface only here, so a successful write() is not yet proof that the file
    // exists.
    if (!file.commit())
        return QStringLiteral("Cannot write file \"%1\": %2").arg(target, file.errorString());
    return QString();
}

} // namespace

// Draws one frame of the map, or of the part `view` names, and writes it as a PNG. The size checks
// come before any drawing, because the surface is made as large as the picture.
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
        // The count is checked first and the loop ends at the first part that is no number, so
        // "10,20,300" and "10,x,300,200" are both refused. X and Y may be negative; width and
        // height must be positive.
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
    // Applies to the whole map and to a requested part alike: fewer than 4 columns, or no rows,
    // leaves nothing to draw.
    if (rect.width() < 4 || rect.height() <= 0) {
        m_err << QStringLiteral("The map has no picture to draw") << Qt::endl;
        return 2;
    }
    // The limit itself is allowed: 1000000 rows pass, 1000001 do not. A part of the same map may
    // still fit, so the message points to --view.
    if (rect.height() > kMaxPngRows) {
        m_err << QStringLiteral("%1: the picture of %2 x %3 pixels has more rows than a PNG file holds (%4); "
                                "draw a part of the map with --view X,Y,W,H")
                     .arg(file).arg(rect.width()).arg(rect.height()).arg(kMaxPngRows)
              << Qt::endl;
        return 2;
    }
    // A setting shared by all zone sprites, which must be in place before the frame is drawn. It
    // is not set back afterwards.
    TBraskZoneSprite::RevealAll = true;
    // The icons are made from the scenario's colour table, so the load has to come first.
    InstallZoneIcons(MakeZoneIcons(scenario.Palette().ColorTable()));
    // The surface gets the size of the picture and is then scrolled to its corner. For
    // "10,20,300,200" it is 300 x 200 pixels, and its top left pixel shows the map at (10, 20).
    surface.SetBounds(0, 0, rect.width(), rect.height());
    surface.SetOffsetX(rect.x());
    surface.SetOffsetY(rect.y());
    surface.RebuildAndRender();
    // One frame is drawn: the copy of its background kept for the next frame goes before the
    // picture is made, and the picture is made from the frame in place.
    surface.BackgroundEngine().ForgetPicture();
    const QString error = WritePng(surface.FrameView().convertToFormat(QImage::Format_RGB32), target);
    if (!error.isEmpty()) {
        m_err << error << Qt::endl;
        return 2;
    }
    // Printed once the picture is written. Problems the load got past do not make the drawing a
    // failure, so the code stays 0.
    for (const QString &problem : scenario.Problems)
        m_err << problem << '\n';
    m_err.flush();
    return 0;
}

// Writes the small picture the surface makes of the map. Unlike Render it needs no size, icons or
// reveal setting beforehand, and it does not print the load's problems.
int TBraskScenTool::Preview(const QString &file, const QString &out)
{
    const QString target = AbsoluteOut(out);
    FolderOf folder(file);
    TLoadedScenario scenario(true);
    LoadForDrawing(scenario, folder.Name());
    const QString error = WritePng(scenario.Surface()->Preview(), target);
    if (!error.isEmpty()) {
        m_err << error << Qt::endl;
        return 2;
    }
    return 0;
}
