// File > "New Map Set from Picture ..." and "Open Map Set ...": a map set traced from a
// generated region picture through the dialog, written with its tiles, and a new scenario on
// it; a bad names file stops it with its message and writes nothing; a map set from another
// folder starts a scenario there.
#include "EditorTestSupport.h"

#include "editor/EditorFolder.h"
#include "editor/MapSetFromPictureForm.h"
#include "editor/ScenarioDocument.h"
#include "map/MapImport.h"
#include "map/MapSet.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "tools/generator/RegionPicture.h"

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRegions = 6;

class MapSetFromPictureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GenerateRegionPicture(QSize(120, 90), kRegions, 7).save(f.Path(u"Isles.png"_s)));
        // Two of the cells named, one of them sea; the rest take "Zone N".
        WriteFile(u"Isles.txt"_s, u"%1;Morora;0\r\n%2;Sea of Valdor;1\r\n"_s.arg(Hex(RegionColour(0)), Hex(RegionColour(1))));
        before = QDir(f.Folder()).entryList(QDir::Files, QDir::Name);
    }
    static QString Hex(QRgb colour) { return u"%1"_s.arg(colour & 0xffffff, 6, 16, QLatin1Char('0')).toUpper(); }
    void WriteFile(const QString &name, const QString &text)
    {
        QFile file(f.Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toLatin1());
    }
    // Answers the dialog with the fields given, after its preview; what it showed is kept.
    void AnswerDialog(const QString &names, double tolerance, bool ok = true)
    {
        f.Prompts().DialogAnswers.push_back([this, names, tolerance, ok](QDialog *dialog) {
            Child<QLineEdit>(dialog, u"edtRegions"_s)->setText(f.Path(u"Isles.png"_s));
            Child<QLineEdit>(dialog, u"edtNames"_s)->setText(names.isEmpty() ? QString() : f.Path(names));
            Child<QDoubleSpinBox>(dialog, u"spnTolerance"_s)->setValue(tolerance);
            Child<QSpinBox>(dialog, u"spnTileSize"_s)->setValue(64);
            Child<QPushButton>(dialog, u"btnPreview"_s)->click();
            shownCounts = Child<QLabel>(dialog, u"lblCounts"_s)->text();
            shownMessage = Child<QLabel>(dialog, u"lblMessage"_s)->text();
            previewShown = !Child<QLabel>(dialog, u"imPreview"_s)->pixmap().isNull();
            return ok;
        });
    }
    void Trigger(const QString &action) { Child<QAction>(f.Frm(), action)->trigger(); }

    TEditorFixture f;
    QStringList before;
    QString shownCounts;
    QString shownMessage;
    bool previewShown = false;
};

TEST_F(MapSetFromPictureTest, WritesTheMapSetAndItsTilesAndStartsANewScenarioOnIt)
{
    AnswerDialog(u"Isles.txt"_s, 1);
    Trigger(u"mniNewMapSetFromPicture"_s);

    // The dialog traced the picture as its fields changed.
    EXPECT_TRUE(previewShown);
    EXPECT_TRUE(shownCounts.startsWith(u"%1 zones, "_s.arg(kRegions))) << shownCounts.toStdString();
    // A 120 x 90 background in tiles of 64 pixels: two columns, two rows.
    for (const QString &file : {u"Isles.mapset"_s, u"Isles_0_0.bmp"_s, u"Isles_1_0.bmp"_s, u"Isles_0_1.bmp"_s,
                                u"Isles_1_1.bmp"_s})
        EXPECT_TRUE(QFileInfo::exists(f.Path(file))) << file.toStdString();
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();

    TScenarioDocument &doc = f.Frm().Document();
    EXPECT_EQ(doc.MapSetFileName(), u"Isles.mapset"_s);
    ASSERT_NE(doc.MapSet(), nullptr);
    EXPECT_EQ(MapSetBytes(*doc.MapSet()), FileBytes(f.Path(u"Isles.mapset"_s)));
    TZoneSpriteSurface *surface = doc.Surface();
    ASSERT_EQ(surface->ZoneCount(), kRegions);
    EXPECT_EQ(surface->BitmapFactoryCount(), 4);
    TBraskZone *morora = doc.Engine().ZoneByName(u"Morora"_s);
    TBraskZone *sea = doc.Engine().ZoneByName(u"Sea of Valdor"_s);
    ASSERT_TRUE(morora && sea);
    EXPECT_EQ(morora->IsSea(), 0);
    EXPECT_NE(sea->IsSea(), 0);
    // A new scenario: no nations, no file, nothing to undo.
    EXPECT_EQ(doc.Engine().NationCount(), 0);
    EXPECT_TRUE(f.Frm().ScenarioFileName().isEmpty());
    EXPECT_FALSE(doc.UndoStack()->canUndo());
}

TEST_F(MapSetFromPictureTest, AsksBeforeReplacingAndReadsTheReplacedMapSetAgain)
{
    AnswerDialog(u"Isles.txt"_s, 0);
    Trigger(u"mniNewMapSetFromPicture"_s);
    const QByteArray exact = FileBytes(f.Path(u"Isles.mapset"_s));
    ASSERT_FALSE(exact.isEmpty());

    // No: nothing is written, the map stays.
    AnswerDialog(u"Isles.txt"_s, 3);
    f.Prompts().ConfirmAnswers.push_back(false);
    Trigger(u"mniNewMapSetFromPicture"_s);
    ASSERT_EQ(f.Prompts().Confirmations.size(), 1);
    EXPECT_TRUE(f.Prompts().Confirmations[0].startsWith(u"Isles.mapset and 4 other file(s) already exist"_s))
        << f.Prompts().Confirmations[0].toStdString();
    EXPECT_EQ(FileBytes(f.Path(u"Isles.mapset"_s)), exact);

    // Yes: the map set under the loaded one's name is written and read again.
    AnswerDialog(u"Isles.txt"_s, 3);
    f.Prompts().ConfirmAnswers.push_back(true);
    Trigger(u"mniNewMapSetFromPicture"_s);
    const QByteArray simplified = FileBytes(f.Path(u"Isles.mapset"_s));
    EXPECT_LT(simplified.size(), exact.size());
    TScenarioDocument &doc = f.Frm().Document();
    ASSERT_NE(doc.MapSet(), nullptr);
    EXPECT_EQ(MapSetBytes(*doc.MapSet()), simplified);
    const TMapSet written = TMapSet::Parse(simplified);
    ASSERT_EQ(doc.Surface()->ZoneCount(), written.ZoneCount());
    for (int i = 0; i < written.ZoneCount(); ++i)
        EXPECT_EQ(doc.Surface()->Zones(i)->PointArray(), written.Zone(i).Points) << i;
}

TEST_F(MapSetFromPictureTest, ABadNamesFileShowsItsMessageAndWritesNothing)
{
    f.LoadSample();
    const QByteArray sampleMap = MapSetBytes(*f.Frm().Document().MapSet());
    WriteFile(u"Bad.txt"_s, u"%1;Morora;0\r\nnot a colour;Raath;0\r\n"_s.arg(Hex(RegionColour(0))));
    before = QDir(f.Folder()).entryList(QDir::Files, QDir::Name);
    AnswerDialog(u"Bad.txt"_s, 1);
    Trigger(u"mniNewMapSetFromPicture"_s);

    // The dialog showed it at once, and the window again when asked to go on.
    EXPECT_TRUE(shownMessage.contains(u"Bad.txt:2"_s)) << shownMessage.toStdString();
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages[0].contains(u"Bad.txt:2"_s)) << f.Prompts().Messages[0].toStdString();
    EXPECT_TRUE(f.Prompts().Messages[0].contains(u"Nothing was written."_s));
    EXPECT_EQ(QDir(f.Folder()).entryList(QDir::Files, QDir::Name), before);
    // The scenario loaded stays as it was.
    EXPECT_EQ(f.Frm().ScenarioFileName(), QString::fromLatin1(SampleScenario));
    EXPECT_EQ(MapSetBytes(*f.Frm().Document().MapSet()), sampleMap);
}

TEST_F(MapSetFromPictureTest, OpenMapSetStartsANewScenarioInTheMapSetsFolder)
{
    // A map set of the loaded one's name, in another folder: that file is read.
    f.LoadSample();
    const QString name = f.Frm().Document().MapSetFileName();
    ASSERT_FALSE(name.isEmpty());
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    TImportedMap map = ImportMap(GenerateRegionPicture(QSize(80, 60), 4, 3), {}, 1);
    AddBackground(map, GenerateRegionPicture(QSize(80, 60), 4, 3), QSize(80, 60), u"Far"_s, 1024, false);
    WriteImportedMap(map, other.filePath(name));

    f.Prompts().OpenAnswers.push_back(other.filePath(name));
    f.Prompts().ConfirmAnswers.push_back(false); // the sample's records stay behind
    Trigger(u"mniOpenMapSet"_s);
    ASSERT_FALSE(f.Prompts().OpenDialogs.isEmpty());
    EXPECT_EQ(f.Prompts().OpenDialogs.constLast().Title, u"Open Map Set"_s);
    EXPECT_EQ(f.Prompts().OpenDialogs.constLast().Filter, u"Map Sets (*.mapset)"_s);
    EXPECT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();
    TScenarioDocument &doc = f.Frm().Document();
    EXPECT_EQ(doc.MapSetFileName(), name);
    EXPECT_EQ(doc.Surface()->ZoneCount(), 4);
    EXPECT_EQ(MapSetBytes(*doc.MapSet()), FileBytes(other.filePath(name)));
    EXPECT_TRUE(PassesFolderRule(other.filePath(name)));
    EXPECT_TRUE(f.Frm().ScenarioFileName().isEmpty());
    EXPECT_EQ(doc.Engine().NationCount(), 0);

    // Cancelled: nothing changes.
    f.Prompts().OpenAnswers.push_back(QString());
    Trigger(u"mniOpenMapSet"_s);
    EXPECT_EQ(doc.Surface()->ZoneCount(), 4);
}

} // namespace
