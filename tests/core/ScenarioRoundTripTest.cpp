// Whole scenarios through load, save and load again: the sample and a large generated one.
#include "model/text/AnsiText.h"
#include "tools/generator/Generator.h"
#include "tools/generator/ScenarioJson.h"
#include "tools/generator/ScenarioLoader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "CurrentFolder.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void ExpectRoundTrip(const QString &folder, const QString &scenario)
{
    InFolder here(folder);
    QJsonObject first;
    {
        TLoadedScenario loaded;
        loaded.Load(scenario);
        EXPECT_TRUE(loaded.Problems.isEmpty()) << loaded.Problems.join(QLatin1Char('\n')).toStdString();
        first = ScenarioToJson(loaded.Engine);
        SaveScenario(loaded.Engine, loaded.SaveSet(QStringLiteral("Second.brkscen")));
    }
    QJsonObject second;
    {
        TLoadedScenario loaded;
        loaded.Load(QStringLiteral("Second.brkscen"));
        second = ScenarioToJson(loaded.Engine);
        SaveScenario(loaded.Engine, loaded.SaveSet(QStringLiteral("Third.brkscen")));
    }
    EXPECT_EQ(QJsonDocument(first).toJson().toStdString(), QJsonDocument(second).toJson().toStdString());

    // An unchanged scenario saves byte for byte, border entries in the order they were read.
    QByteArray bytes[3];
    const QString names[3] = {scenario, QStringLiteral("Second.brkscen"), QStringLiteral("Third.brkscen")};
    for (int i = 0; i < 3; ++i) {
        QFile file(names[i]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << names[i].toStdString();
        bytes[i] = file.readAll();
    }
    EXPECT_TRUE(bytes[0] == bytes[1]) << "the first save changed the file";
    EXPECT_TRUE(bytes[1] == bytes[2]) << "a second save changed the file";
    // The scenario holds zones with several border entries, whose order the check above sees.
    int zonesWithSeveral = 0;
    for (const QString &line : ReadTextLines(scenario))
        if (line.startsWith(QLatin1String("Zone=")) && line.section(QLatin1Char(';'), 11, 11).toInt() >= 2)
            ++zonesWithSeveral;
    EXPECT_GE(zonesWithSeveral, 2);
}

} // namespace

TEST(ScenarioRoundTrip, SampleScenarioKeepsEverything)
{
    QTemporaryDir dir;
    const QString file = WriteSample(dir.path());
    ExpectRoundTrip(dir.path(), QFileInfo(file).fileName());
}

TEST(ScenarioRoundTrip, LargeGeneratedScenarioKeepsEverything)
{
    QTemporaryDir dir;
    TScenarioParams params = LargeScenarioParams();
    params.Map.WriteBitmaps = false; // the graph is all the model needs
    const QString file = WriteScenario(dir.path(), params);
    ExpectRoundTrip(dir.path(), QFileInfo(file).fileName());
}

TEST(ScenarioRoundTrip, BundledSampleIsWhatTheGeneratorWrites)
{
    // samples/ is the generator's output; a change to either must show here.
    QTemporaryDir dir;
    WriteSample(dir.path());
    for (const QString &name : {QStringLiteral("Aurelia1940.brkscen"), QStringLiteral("Aurelia.mapset")}) {
        QFile made(dir.filePath(name));
        QFile bundled(QStringLiteral(BRASK_SOURCE_DIR "/samples/") + name);
        ASSERT_TRUE(made.open(QIODevice::ReadOnly) && bundled.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(made.readAll() == bundled.readAll()) << name.toStdString();
    }
}

// The benchmark scenario's default size writes the files it always wrote, byte for byte, and
// other sizes give about as many zones as asked, with records in proportion.
TEST(LargeScenario, TheDefaultSizeKeepsItsBytesAndOtherSizesScale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteScenario(dir.path(), LargeScenarioParams());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        hash.addData(name.toUtf8() + '\n');
        hash.addData(file.readAll());
    }
    EXPECT_EQ(hash.result().toHex(), QByteArray("d088d14cc1902ef4d57ef2160d3125e921154e4ce0cd39bb6fe239db60638185"));

    const struct
    {
        int zones, columns, rows;
    } sizes[] = {{5000, 100, 50}, {20000, 200, 100}, {40000, 284, 141}, {2500, 72, 35}};
    for (const auto &size : sizes) {
        const TScenarioParams params = LargeScenarioParams(size.zones);
        EXPECT_EQ(params.Map.Columns, size.columns) << size.zones;
        EXPECT_EQ(params.Map.Rows, size.rows) << size.zones;
        EXPECT_EQ(params.RandomEvents + params.VictoryConditions + params.Reinforcements, 2 * size.zones);
    }
    EXPECT_EQ(LargeScenarioParams(20000).ScenarioName, QStringLiteral("Grand20000"));
}
