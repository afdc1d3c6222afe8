#pragma once

#include <QStringList>
#include <QJsonObject>
#include <QTextStream>

class TLoadedScenario;
class TMapSet;
struct TScenarioProblem;

// The command-line tool: checks, dumps and saves scenarios, dumps and saves map sets and
// searches paths on a map set, without a window. People read its errors on standard error;
// programs read its JSON on standard output.
class TBraskScenTool
{
public:
    TBraskScenTool(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

    // Runs one command line (without the program name); answers the exit code:
    // 0 success, 1 problems reported, 2 loading failed or bad usage. --help and --version
    // print to standard output and answer 0; unknown options answer 2 with a message.
    int Run(const QStringList &arguments);

    // Whether the command line asks for a drawing command, which needs fonts and so an
    // application of the GUI kind.
    static bool NeedsGui(const QStringList &arguments);

private:
    int Check(const QString &file, bool json);
    // What check reports of a loaded scenario; the map's pictures are read only with `pictures`.
    static QList<TScenarioProblem> Problems(TLoadedScenario &scenario, const QString &fileName, bool pictures);
    // What the map set check reports of a map set, as problems of the file `fileName`.
    static QList<TScenarioProblem> MapSetProblems(const TMapSet &set, const QString &fileName, const QString &folder);
    int CheckMapSetFile(const QString &file, bool json);
    // Prints the problems; answers 1 when one is an error or a warning, else 0.
    int Report(const QList<TScenarioProblem> &problems, bool json);
    static QJsonObject ProblemToJson(const TScenarioProblem &problem);
    int Dump(const QString &file);
    int Save(const QString &in, const QString &out, bool force);
    int SaveMapSet(const QString &in, const QString &out);
    struct TImportOptions
    {
        QString Names;
        QString Background;
        double Tolerance = 1;
        int Tile = 1024;
        bool Dither = false;
    };
    int ImportMapSet(const QString &regions, const QString &out, const TImportOptions &options);
    int Path(const QString &mapSet, const QString &from, const QString &to);
    int Render(const QString &file, const QString &out, const QString &view);
    int Preview(const QString &file, const QString &out);
    int Usage();
    int Refuse(const QString &message);

    QTextStream &m_out;
    QTextStream &m_err;
};
