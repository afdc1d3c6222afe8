/*
 * Fills a Markdown template with blocks made by running the program's own reader, writer and path
 * search on a small example, so the format reference shows what the code does. FormatsBlocks
 * creates one example and hands it to the functions that add blocks, keyed by name, to a shared
 * map; TableBlocks needs only the model's constant tables. FormatsDocument then swaps placeholder
 * lines of the template for blocks of the same name, and WriteFormatsDocument wraps that with
 * reading and writing files. A record that no longer fits its field descriptions, or a placeholder
 * without a block, throws, so no document comes out.
 */
#include "tools/formats/FormatsDocument.h"

#include "map/MapSet.h"
#include "map/MapSetFile.h"
#include "model/text/AnsiText.h"
#include "model/text/MyUtils.h"
#include "model/text/StringUtils.h"
#include "tools/formats/FormatsExample.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <vector>

namespace {

// One row of a field table. Rows are matched to a record's values by position alone, so their
// order must be the order in which the fields stand in the record.
struct TField
{
    const char *Name;
    // Goes into a table cell as Markdown, so backticks make code spans and a "|" would split the
    // cell. It is decoded as UTF-8, which signs such as × need.
    const char *WrittenAs;
};

QString Cell(const QString &value)
{
    // Two backticks with nothing between them are no code span in Markdown, so an empty value is
    // spelled out in plain text.
    if (value.isEmpty())
        return QStringLiteral("(empty)");
    return QLatin1Char('`') + value + QLatin1Char('`');
}

QString CodeBlock(const QStringList &lines)
{
    // No line break follows the closing fence; joining the document's lines supplies it.
    return QStringLiteral("```\n") + lines.join(QLatin1Char('\n')) + QStringLiteral("\n```");
}

// The example's lines whose key is `key`.
QStringList LinesOf(const QStringList &lines, const QString &key)
{
    // The "=" is part of the match, so the key Nation finds "Nation=Westria" but not
    // "NationCount=1". Case counts here. The lines keep their order, and a key that does not occur
    // gives an empty list.
    QStringList found;
    for (const QString &line : lines)
        if (line.startsWith(key + QLatin1Char('=')))
            found << line;
    return found;
}

// One record of the example split at its separator, beside the reference's description of
// each field. Writers put the separator after every field, the last one included.
QString FieldTable(const QString &kind, const QString &record, QChar separator, const std::vector<TField> &fields)
{
    // Splitting "a,b," gives "a", "b" and an empty string after the last separator. Only that one
    // is dropped, so "a,b,," still yields an empty third field, and a truly empty last field is
    // not lost.
    QStringList values = record.split(separator);
    if (!values.isEmpty() && values.last().isEmpty() && record.endsWith(separator))
        values.removeLast();
    // Keeps the descriptions in step with the writer and makes the indexing below valid. An empty
    // record also ends here when several fields are described, since splitting it gives one empty
    // value; callers rely on this when the example lacks a line.
    if (values.size() != qsizetype(fields.size()))
        throw EBraskError(QStringLiteral("The %1 example %2 has %3 fields; the reference describes %4")
                              .arg(kind, record).arg(values.size()).arg(fields.size()));
    QStringList rows = {QStringLiteral("| # | Field | Written as | In the example |"), QStringLiteral("|---|---|---|---|")};
    // The number is filled in first and the three texts in a single arg call, so a percent sign
    // followed by a digit inside a text is not taken for a placeholder.
    for (size_t i = 0; i < fields.size(); ++i)
        rows << QStringLiteral("| %1 | %2 | %3 | %4 |")
                    .arg(i + 1)
                    .arg(QString::fromUtf8(fields[i].Name), QString::fromUtf8(fields[i].WrittenAs), Cell(values[qsizetype(i)]));
    return rows.join(QLatin1Char('\n'));
}

// Cuts at the first "=" only, because a value may hold more of them: "Nation=Westria,,1,,0,1=-50;"
// gives "Westria,,1,,0,1=-50;". A line without "=" comes back whole, since indexOf answers -1 and
// the cut starts at 0.
QString ValueOf(const QString &line)
{
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

// Adds the map set's lines, its graph, some path searches and an edited copy. The positions used
// below need a map set of at least four zones.
void MapSetBlocks(TFormatsExample &example, QMap<QString, QString> &blocks)
{
    blocks[QStringLiteral("mapset-example")] = CodeBlock(example.MapSetLines());
    TZoneGraph &graph = example.Graph();
    QStringList rows = {QStringLiteral("| Index | Name | Kind | Centre | Neighbours, in order |"), QStringLiteral("|---|---|---|---|---|")};
    for (int i = 0; i < graph.ZoneCount(); ++i) {
        const TZone *zone = graph.Zones(i);
        QStringList neighbours;
        // Neighbours are listed as the graph holds them, without sorting, because the column
        // promises their order.
        for (const TZone *n : zone->NeighborList())
            neighbours << n->Name();
        rows << QStringLiteral("| %1 | %2 | %3 | %4, %5 | %6 |")
                    .arg(i)
                    .arg(zone->Name(), zone->IsSea() ? QStringLiteral("sea") : QStringLiteral("land"))
                    .arg(zone->Center().x())
                    .arg(zone->Center().y())
                    .arg(neighbours.join(QStringLiteral(", ")));
    }
    blocks[QStringLiteral("mapset-graph")] = rows.join(QLatin1Char('\n'));

    QStringList paths = {QStringLiteral("| From | To | Path | Cost |"), QStringLiteral("|---|---|---|---|")};
    // Pairs of zone positions, start first. The pair 0, 0 shows what a search gives when start and
    // destination are the same zone.
    const std::pair<int, int> searches[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    // The plain graph, as brask-scen path searches it: without the scenario's rules.
    TZoneGraph::TPathEvent scenarioRule = graph.OnPathCost;
    // The graph is a reference to the example's own, not a copy, so the rule saved above has to be
    // put back after the searches.
    graph.OnPathCost = nullptr;
    for (const auto &[from, to] : searches) {
        // The path and its cost are read from the graph after the search, so each row must be
        // finished before the next search starts.
        graph.FindPath(graph.Zones(from), graph.Zones(to));
        QStringList names;
        for (const TZone *zone : graph.PathList())
            names << zone->Name();
        paths << QStringLiteral("| %1 | %2 | %3 | %4 |")
                     .arg(graph.Zones(from)->Name(), graph.Zones(to)->Name(), names.join(QStringLiteral(" → ")))
                     .arg(graph.PathTotalCost());
    }
    graph.OnPathCost = scenarioRule;
    blocks[QStringLiteral("mapset-paths")] = paths.join(QLatin1Char('\n'));

    // The writer on the example: a zone deleted and another renamed; only the lines these
    // edits touch are written afresh.
    TMapSet set = ReadMapSet(example.MapSetFile());
    // The set was read afresh from the file, so these edits leave the example's graph alone.
    // Positions serve only to look up the Ids by which the set is edited.
    set.DeleteZone(set.Zone(3).Id);
    set.EditZone(set.Zone(1).Id).Name = QStringLiteral("East March");
    blocks[QStringLiteral("mapset-edit")] = CodeBlock(SplitLines(AnsiToString(MapSetBytes(set))));
}

// Picks sample lines out of the example scenario by key and pairs them with hand-written field
// descriptions. When a field is added to or removed from a record, its list here must change too,
// or FieldTable throws.
void ScenarioBlocks(TFormatsExample &example, QMap<QString, QString> &blocks)
{
    const QStringList lines = example.ScenarioLines();
    blocks[QStringLiteral("scenario-example")] = CodeBlock(lines);

    const QStringList nations = LinesOf(lines, QStringLiteral("Nation"));
    // value(0) gives an empty string instead of failing when there is no such line; FieldTable
    // then throws on the empty record.
    blocks[QStringLiteral("nation-example")] = CodeBlock({nations.value(0)});
    // The comma separates the fields; stances and tech levels use ";" inside a single field and so
    // stay in one cell.
    blocks[QStringLiteral("nation-fields")] = FieldTable(QStringLiteral("nation"), ValueOf(nations.value(0)), QLatin1Char(','), {
        {"Name", "text"},
        {"Alliance", "text; empty for none"},
        {"Major power", "`1` or `0`"},
        {"Possessive", "text"},
        {"Neutrality", "percent, 0 to 100"},
        {"Stances", "`position=stance;` for each nation position whose stance is not 0; -100 hostile to 100 friendly"},
        {"Flag file", "bare file name of a 32 × 19 bitmap"},
        {"Imperial", "`1` or `0`"},
        {"Carried value", "integer, kept as read"},
        {"Stability", "0 to 100"},
        {"Diplomatic", "-100 to 100"},
        {"Tech levels", "16 numbers, each followed by `;`, in unit type order"},
        {"Colour", "0 to 6 (Red, Orange, Pink, Olive, Cyan, Green, Blue)"},
        {"Fanatical", "`1` or `0`"},
        {"AI script", "bare file name of a `*.brkai` file"},
    });

    const QStringList zones = LinesOf(lines, QStringLiteral("Zone"));
    QString westmark;
    // The ";" after the name keeps longer names that merely begin with Westmark from matching. If
    // no line matches, westmark stays empty and FieldTable throws.
    for (const QString &zone : zones)
        if (ValueOf(zone).startsWith(QStringLiteral("Westmark;")))
            westmark = zone;
    blocks[QStringLiteral("zone-example")] = CodeBlock({westmark});
    // Fields are split at ";", while the forces and border entries inside a field use "#", so each
    // of these lists counts as one field.
    blocks[QStringLiteral("zone-fields")] = FieldTable(QStringLiteral("zone"), ValueOf(westmark), QLatin1Char(';'), {
        {"Zone name", "the name of a zone of the map set, exactly"},
        {"Value", "integer, 0 to 100"},
        {"Factories", "integer, 0 to 20"},
        {"(reserved)", "`0`"},
        {"Resource multiple", "integer, 0 to 10"},
        {"(reserved)", "`0`"},
        {"Owner", "nation position, or `-1` for none"},
        {"Forces", "`slot#type#count#` for each count above 0; slot 0 to 7, type 0 to 15"},
        {"Original owner", "nation position, or `-1` for none"},
        {"Capital", "`1` or `0`; only with an owner"},
        {"Resources", "number, 0 to 32000"},
        {"Border count", "number of border entries"},
        {"Border entries", "`value#zone index#` for each defended border, the last entry first"},
        {"Port", "`1` or `0`"},
        {"Airfield", "`1` or `0`"},
        {"Terrain / arctic", "land: terrain defence 0 to 100; sea: `1` arctic, `0` not"},
        {"Rockets", "`1` or `0`"},
    });
    blocks[QStringLiteral("zone-lines")] = CodeBlock(zones);

    const QString event = LinesOf(lines, QStringLiteral("RandomEvent")).value(0);
    blocks[QStringLiteral("event-example")] = CodeBlock({event});
    // Some descriptions point to fields 11 and 12 by number. These are the row numbers FieldTable
    // prints, counted from 1: "Affects target" is the eleventh entry and "Location target" the
    // twelfth. Adding or removing an entry above them means changing those texts as well.
    blocks[QStringLiteral("event-fields")] = FieldTable(QStringLiteral("random event"), ValueOf(event), QLatin1Char('~'), {
        {"Affects", "0 all units, 1 the units of the nation in field 11, 2 of the alliance in field 11"},
        {"Classes", "three characters for land, air and sea: `1` affected, `0` not"},
        {"Description", "text"},
        {"Location", "0 everywhere, 1 the zone in field 12, 2 zones owned by the nation there, 3 zones originally owned by it, 4 zones of the alliance there, 5 a region"},
        {"Event type", "0 destroy a percentage of the forces, 1 organization, 2 combat, 3 bombing, 4 bombardment effectiveness, 5 resources, 6 cost of units"},
        {"Duration", "integer"},
        {"Value", "integer: a percentage or an amount"},
        {"(reserved)", "empty"},
        {"Trigger name", "what the trigger watches"},
        {"Picture file", "bare file name of a JPEG or bitmap"},
        {"Affects target", "nation or alliance name"},
        {"Location target", "zone, nation, alliance or region"},
        {"Title", "text"},
        {"Trigger", "0 random, 1 a coup at the target, 2 the target is conquered, 3 the target is liberated"},
    });

    const QStringList conditions = LinesOf(lines, QStringLiteral("VictoryCondition"));
    blocks[QStringLiteral("condition-example")] = CodeBlock(conditions);
    // The example block shows all conditions, but the table takes the second one, so the example
    // needs at least two.
    blocks[QStringLiteral("condition-fields")] = FieldTable(QStringLiteral("victory condition"), ValueOf(conditions.value(1)), QLatin1Char('~'), {
        {"Applies to", "the nation or alliance that wins"},
        {"Applies to a nation", "`1` a nation, `0` an alliance"},
        {"Kind", "0 nation achieves, 1 alliance achieves Value % world domination; 2 nation, 3 alliance reduced to Value %; 4 nation survives Value impulses"},
        {"Target", "the nation or alliance the condition is about"},
        {"Value", "percent, or impulses for kind 4"},
    });

    const QString reinforcement = LinesOf(lines, QStringLiteral("Reinforcement")).value(0);
    blocks[QStringLiteral("reinforcement-example")] = CodeBlock({reinforcement});
    blocks[QStringLiteral("reinforcement-fields")] = FieldTable(QStringLiteral("reinforcement"), ValueOf(reinforcement), QLatin1Char(','), {
        {"Forces", "16 counts, each followed by `#`, in unit type order"},
        {"Impulse", "the impulse on which they arrive"},
        {"Nation", "nation position; required"},
        {"Zone name", "where they arrive"},
    });

    QStringList general;
    // The order of keys here decides the order in the block, whatever the order in the scenario. A
    // key with several lines adds them all; one that is absent adds nothing.
    for (const char *key : {"Description", "Date", "ImpulseRate", "MapSet", "Alliance", "NationCount", "ResearchGroups", "EngineOptions", "Wrapping"})
        general << LinesOf(lines, QString::fromLatin1(key));
    blocks[QStringLiteral("general-example")] = CodeBlock(general);

    TScenarioSaveSet set = example.SaveSet();
    const QImage flags = BuildFlagsBitmap(example.Engine(), set);
    // Size, depth and palette are read from the image just built, so they follow the code. The
    // words "three nations" are fixed text and must be kept in step with the example by hand.
    blocks[QStringLiteral("flags-example")] =
        QStringLiteral("The example's three nations give `%1`, %2 × %3 pixels with %4 bits per pixel and a palette of %5 colours.")
            .arg(FlagsFileName(set.ScenarioFile))
            .arg(flags.width())
            .arg(flags.height())
            .arg(flags.depth())
            .arg(flags.colorCount());
    // The cases are a plain name, a name with a second dot and a name with a folder. Each file
    // name stands both in the table text and in the call, and the two must agree.
    blocks[QStringLiteral("flags-names")] =
        QStringLiteral("| Scenario file | Flags bitmap |\n|---|---|\n| `Europe.brkscen` | `%1` |\n| `Europe.old.brkscen` | `%2` |\n| `maps/Tiny1940.brkscen` | `%3` |")
            .arg(FlagsFileName(QStringLiteral("Europe.brkscen")), FlagsFileName(QStringLiteral("Europe.old.brkscen")),
                 FlagsFileName(QStringLiteral("maps/Tiny1940.brkscen")));
    blocks[QStringLiteral("backup-name")] = Cell(BackupFileName(set.ScenarioFile));
}

// What the scenario reader makes of a few lines: each is read, its map set loaded and its
// zone records applied, as the editor's Load command does.
void ReadingBlock(const TFormatsExample &example, QMap<QString, QString> &blocks)
{
    using TResult = std::function<QString(const TBraskEngine &, const QStringList &messages)>;
    // One table row: the scenario lines to read and the function that words what came of them.
    struct Reading
    {
        QStringList lines;
        TResult result;
    };
    const TResult date = [](const TBraskEngine &e, const QStringList &) {
        return QStringLiteral("start date ") + FormatDateTime(QStringLiteral("mm/dd/yyyy"), e.StartDate());
    };
    const TResult rate = [](const TBraskEngine &e, const QStringList &) {
        return QStringLiteral("impulse rate ") + FloatToStr(double(e.ImpulseRate()));
    };
    // Prints a digit for each known option, in enum order, however many digits the line gave, so a
    // short "EngineOptions=1" shows what becomes of the rest.
    const TResult options = [](const TBraskEngine &e, const QStringList &) {
        QString bits;
        for (int k = 0; k < EngineOptionCount; ++k)
            bits += HasOption(e.Options(), TEngineOption(k)) ? QLatin1Char('1') : QLatin1Char('0');
        return QStringLiteral("options ") + bits;
    };
    // Lists ordered pairs, as a stance can differ by direction: two nations give two entries. With
    // one nation no pair is left, and the text ends after the count.
    const TResult stances = [](const TBraskEngine &e, const QStringList &) {
        QStringList parts;
        for (int a = 0; a < e.NationCount(); ++a)
            for (int b = 0; b < e.NationCount(); ++b)
                if (a != b)
                    parts << QStringLiteral("%1 toward %2: %3").arg(e.Nations(a)->Name(), e.Nations(b)->Name()).arg(e.Nations(a)->Stance(e.Nations(b)));
        return QStringLiteral("%1 nations").arg(e.NationCount()) + (parts.isEmpty() ? QString() : QStringLiteral("; ") + parts.join(QStringLiteral(", ")));
    };
    // Separate messages are quoted one by one: a and b become message "a", "b".
    const TResult messages = [](const TBraskEngine &, const QStringList &m) {
        return m.isEmpty() ? QStringLiteral("no message") : QStringLiteral("message \"%1\"").arg(m.join(QStringLiteral("\", \"")));
    };
    const QString mapSet = QStringLiteral("MapSet=") + QString::fromLatin1(TFormatsExample::MapSetName);
    // The order of lines within a row matters, as the reader gets them in that order; one row puts
    // Nation before NationCount to show this. A row that names a zone needs the MapSet line too,
    // or no map is loaded for it.
    const Reading readings[] = {
        {{mapSet}, date},
        {{QStringLiteral("Date=11/1/40")}, date},
        {{QStringLiteral("ImpulseRate=0.5")}, rate},
        {{QStringLiteral("ImpulseRate=abc")}, rate},
        {{QStringLiteral("EngineOptions=1")}, options},
        {{QStringLiteral("EngineOptions=00000011")}, options},
        {{QStringLiteral("Wrapping=1")}, [](const TBraskEngine &e, const QStringList &) {
             return QStringLiteral("wraps horizontally: %1, vertically: %2")
                 .arg(e.WrapsHorizontally() ? QStringLiteral("yes") : QStringLiteral("no"),
                      e.WrapsVertically() ? QStringLiteral("yes") : QStringLiteral("no"));
         }},
        {{QStringLiteral("description=Lower-case key")}, [](const TBraskEngine &e, const QStringList &) {
             return QStringLiteral("description \"%1\"").arg(e.Description());
         }},
        {{QStringLiteral("NationCount=1"), QStringLiteral("nation=Westria")}, stances},
        {{QStringLiteral("NationCount=2"), QStringLiteral("Nation=Westria,Iron Pact,1"), QStringLiteral("Nation=Eastria,Iron Pact,1")}, stances},
        {{QStringLiteral("NationCount=2"), QStringLiteral("Nation=Westria,Iron Pact,1"), QStringLiteral("Nation=Eastria,Iron Pact,1,,0,0=-50;")}, stances},
        {{QStringLiteral("NationCount=2"), QStringLiteral("Nation=Westria,,1,,0,1=-50;"), QStringLiteral("Nation=Eastria,,1")}, stances},
        {{QStringLiteral("Nation=Westria"), QStringLiteral("NationCount=1")}, [](const TBraskEngine &e, const QStringList &) {
             // Asks for nation 0 directly, so these lines must leave at least one nation in the
             // engine.
             return QStringLiteral("%1 nation with %2 stance entries").arg(e.NationCount()).arg(e.Nations(0)->StanceCount());
         }},
        {{mapSet, QStringLiteral("Zone=Atlantis;5;")}, messages},
        {{mapSet, QStringLiteral("Date=2/30/1941")}, messages},
    };
    QStringList rows = {QStringLiteral("| Lines | Read as |"), QStringLiteral("|---|---|")};
    for (const Reading &r : readings) {
        // A new graph and engine for each row keep the settings of one reading out of the next, so
        // values not given in a row are the engine's own.
        TZoneGraph graph;
        TBraskEngine engine;
        // Must be set before the map set is loaded, so that the zones are made by the engine's
        // factory.
        graph.OnCreateZone = engine.ZoneFactory();
        engine.SetZoneSpriteSurface(&graph);
        engine.Loaded();
        QStringList said;
        // Connected before reading starts, so messages from reading, loading the map and applying
        // zone records all land in said.
        engine.OnMessage = [&said](const QString &message) { said << message; };
        engine.ReadScenarioText(QStringLiteral("Reading.brkscen"), r.lines);
        // The name in the lines only decides whether a map is loaded; the file is the example's in
        // either case.
        if (!engine.MapSetName().isEmpty())
            LoadMapSetGraph(graph, example.MapSetFile());
        // Comes after the map is loaded, because zone records refer to zones by name and those
        // exist only then.
        engine.ApplyZoneRecords();
        QStringList cells;
        for (const QString &line : r.lines)
            cells << Cell(line);
        // A Markdown table row has to stay on one line, so several scenario lines share a cell
        // with <br> between them.
        rows << QStringLiteral("| %1 | %2 |").arg(cells.join(QStringLiteral("<br>")), r.result(engine, said));
    }
    blocks[QStringLiteral("reading")] = rows.join(QLatin1Char('\n'));
}

void TableBlocks(QMap<QString, QString> &blocks)
{
    QStringList units = {QStringLiteral("| Type | Name | Class |"), QStringLiteral("|---|---|---|")};
    // Types are numbered from 0, as in the forces of a zone record. UnitTypeClass turns a type
    // into the index of its class name.
    for (int t = 0; t < UnitTypeCount; ++t)
        units << QStringLiteral("| %1 | %2 | %3 |").arg(t).arg(UnitTypeNames()[size_t(t)], UnitClassNames()[UnitTypeClass[size_t(t)]]);
    blocks[QStringLiteral("unit-types")] = units.join(QLatin1Char('\n'));

    QStringList groups = {QStringLiteral("| Position | Research group | Default threshold |"), QStringLiteral("|---|---|---|")};
    // Positions are printed from 1, unlike the unit types, while the tables are indexed from 0.
    for (int g = 0; g < ResearchGroupCount; ++g)
        groups << QStringLiteral("| %1 | %2 | %3 |").arg(g + 1).arg(ResearchGroupNames()[size_t(g)]).arg(DefaultResearchThresholds[size_t(g)]);
    blocks[QStringLiteral("research-groups")] = groups.join(QLatin1Char('\n'));
}

} // namespace

QMap<QString, QString> FormatsBlocks()
{
    // Block names must be unique across the four functions, since a later one would silently
    // replace an earlier one. An exception from any of them passes to the caller.
    QMap<QString, QString> blocks;
    TFormatsExample example;
    MapSetBlocks(example, blocks);
    ScenarioBlocks(example, blocks);
    ReadingBlock(example, blocks);
    TableBlocks(blocks);
    return blocks;
}

QString FormatsDocument(const QString &templateText)
{
    const QMap<QString, QString> blocks = FormatsBlocks();
    // A placeholder has to fill its line and use only lower-case letters and hyphens:
    // "@@zone-fields@@" is replaced, while "see @@zone-fields@@" is copied as it stands, without
    // an error.
    static const QRegularExpression placeholder(QStringLiteral("^@@([a-z-]+)@@$"));
    QStringList out;
    const QStringList lines = templateText.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = placeholder.match(lines[i]);
        if (!m.hasMatch()) {
            out << lines[i];
            continue;
        }
        // An unknown name stops the run, with the template line counted from 1. A block that the
        // template does not mention is simply left out.
        const auto it = blocks.constFind(m.captured(1));
        if (it == blocks.constEnd())
            throw EBraskError(QStringLiteral("Template line %1: there is no block \"%2\"").arg(i + 1).arg(m.captured(1)));
        out << *it;
    }
    // Splitting and joining at the same character keeps a final line break, since it leaves an
    // empty last line in the list. Inserted blocks are not searched for placeholders.
    return out.join(QLatin1Char('\n'));
}

void WriteFormatsDocument(const QString &templateFile, const QString &outputFile)
{
    QFile in(templateFile);
    if (!in.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\": %2").arg(templateFile, in.errorString()));
    // The whole document is built before the output is written, so a failure in the template or
    // the example leaves an existing output file as it was.
    const QString document = FormatsDocument(QString::fromUtf8(in.readAll()));
    WriteFileBytes(outputFile, document.toUtf8());
}
