// The map set's background in the editor: "Import Background ..." replaces the picture lines
// as one command whose undo gives back the map set's bytes, and Alt with a drag moves an
// element in any tool, one command per drag.
#include "EditorTestSupport.h"

#include "editor/MapPage.h"
#include "editor/ScenarioDocument.h"
#include "map/MapSet.h"
#include "map/view/MapSetPictures.h"
#include "map/view/ZoneSpriteSurface.h"
#include "sprite/widgets/SpriteSurfaceView.h"
#include "tools/generator/RegionPicture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test starts from the sample map set and keeps its bytes, so an undo is checked against the
// whole map set and not just the fields a test happens to look at.
class MapSetBackgroundTest : public TShownMapPageTest
{
protected:
    void SetUp() override
    {
        TShownMapPageTest::SetUp();
        // A fatal failure here also keeps the test body from running, so the tests can dereference
        // the map set without checking it again.
        ASSERT_NE(document->MapSet(), nullptr);
        sampleBytes = MapSetBytes(*document->MapSet());
    }
    // The picture lines of the map set as "Bitmap=name" and "Element=name:x,y".
    QStringList PictureLines() const
    {
        // The lines are collected in map set order, so comparing the list checks their order as
        // well as their text, and a leftover line of the old background shows up as an extra
        // entry.
        QStringList lines;
        const TMapSet &set = *document->MapSet();
        for (int i = 0; i < set.LineCount(); ++i) {
            const TMapSetLine &line = set.Line(i);
            if (line.Kind == TMapSetLineKind::Bitmap || line.Kind == TMapSetLineKind::Element)
                lines << set.LineText(i);
        }
        return lines;
    }
    void Import(const QString &file)
    {
        // The answer has to be queued before the trigger, because the action asks for its file
        // while it runs.
        f.Prompts().OpenAnswers.push_back(f.Path(file));
        Child<QAction>(page, u"actImportBackground"_s)->trigger();
    }
    QPoint W(QPoint map) { return page->MapToWindow(map); }
    // Takes map coordinates and holds Alt on every event. As in Qt, button is the one that changed
    // and buttons those still down after the event: a move passes NoButton with LeftButton held, a
    // release LeftButton with none held.
    void Mouse(QEvent::Type type, QPoint map, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(W(map)), view->mapToGlobal(QPointF(W(map))), button, buttons,
                          Qt::AltModifier);
        QApplication::sendEvent(view, &event);
    }

    QByteArray sampleBytes;
};

TEST_F(MapSetBackgroundTest, ImportBackgroundReplacesThePictureLinesAndUndoGivesBackTheBytes)
{
    ASSERT_TRUE(GenerateRegionPicture(QSize(800, 540), 40, 5).save(f.Path(u"Relief.png"_s)));
    Import(u"Relief.png"_s);
    ASSERT_TRUE(f.Prompts().Messages.isEmpty()) << f.Prompts().Messages.join(u'\n').toStdString();

    // One tile of at most 1024 pixels a side, named after the map set, at the top.
    const QStringList imported{u"Bitmap=Aurelia_bg_0_0.bmp"_s, u"Element=Aurelia_bg_0_0.bmp:0,0"_s};
    EXPECT_EQ(PictureLines(), imported);
    EXPECT_EQ(document->MapSet()->Line(0).Kind, TMapSetLineKind::Bitmap);
    EXPECT_TRUE(QFileInfo::exists(f.Path(u"Aurelia_bg_0_0.bmp"_s)));
    EXPECT_EQ(surface->BitmapFactoryCount(), 1);
    // The last pixel of the 800 x 540 picture: finding element 0 there shows that the single tile
    // reaches the bottom right corner.
    EXPECT_EQ(surface->ElementAt(799, 539), 0);
    EXPECT_EQ(stack->undoText(), u"Import background Relief.png"_s);
    EXPECT_TRUE(document->IsMapSetModified());
    const QByteArray importedBytes = MapSetBytes(*document->MapSet());

    stack->undo();
    EXPECT_EQ(MapSetBytes(*document->MapSet()), sampleBytes);
    // The surface has to follow the undo too: the sample's four bitmaps are back, and its fourth
    // element is at its old place.
    EXPECT_EQ(surface->BitmapFactoryCount(), 4);
    EXPECT_EQ(surface->ElementPosition(3), QPoint(400, 270));
    EXPECT_FALSE(document->IsMapSetModified());
    stack->redo();
    EXPECT_EQ(MapSetBytes(*document->MapSet()), importedBytes);
    EXPECT_EQ(surface->BitmapFactoryCount(), 1);

    // Importing again writes new tiles beside the first, which undo still needs.
    const QByteArray firstTile = FileBytes(f.Path(u"Aurelia_bg_0_0.bmp"_s));
    // A different picture, so a tile written over the first one would show in the byte comparison
    // below.
    ASSERT_TRUE(GenerateRegionPicture(QSize(800, 540), 12, 9).save(f.Path(u"Other.png"_s)));
    Import(u"Other.png"_s);
    EXPECT_EQ(PictureLines(), (QStringList{u"Bitmap=Aurelia_bg2_0_0.bmp"_s, u"Element=Aurelia_bg2_0_0.bmp:0,0"_s}));
    EXPECT_EQ(FileBytes(f.Path(u"Aurelia_bg_0_0.bmp"_s)), firstTile);
    stack->undo();
    EXPECT_EQ(MapSetBytes(*document->MapSet()), importedBytes);

    // Saved, the map set reads back with the new background as the surface shows it.
    document->SaveMapSet(u"Aurelia.mapset"_s);
    // The second import was undone before the save, so the file must hold the bytes of the first.
    EXPECT_EQ(FileBytes(f.Path(u"Aurelia.mapset"_s)), importedBytes);
    EXPECT_NO_THROW(CheckMapSetPictures(u"Aurelia.mapset"_s));
    EXPECT_EQ(ReadMapSet(u"Aurelia.mapset"_s).ZoneCount(), surface->ZoneCount());
    // Saving keeps the history: the first import can still be undone afterwards.
    stack->undo();
    EXPECT_EQ(MapSetBytes(*document->MapSet()), sampleBytes);
}

TEST_F(MapSetBackgroundTest, APictureThatDoesNotReadWritesNothingAndChangesNothing)
{
    QFile broken(f.Path(u"Broken.png"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // Listed after the broken file is written, so that file belongs to both lists and any tile or
    // map set left behind by the import makes them differ.
    const QStringList before = QDir(f.Folder()).entryList(QDir::Files, QDir::Name);
    Import(u"Broken.png"_s);
    ASSERT_EQ(f.Prompts().Messages.size(), 1);
    EXPECT_TRUE(f.Prompts().Messages[0].contains(u"Broken.png"_s)) << f.Prompts().Messages[0].toStdString();
    EXPECT_TRUE(f.Prompts().Messages[0].contains(u"Nothing was written."_s));
    EXPECT_EQ(QDir(f.Folder()).entryList(QDir::Files, QDir::Name), before);
    EXPECT_EQ(MapSetBytes(*document->MapSet()), sampleBytes);
    EXPECT_FALSE(stack->canUndo());
}

TEST_F(MapSetBackgroundTest, AltDragMovesAnElementInAnyToolAsOneCommand)
{
    // The sample's second element (AureliaA2.bmp) lies at 400,0.
    for (const QString &tool : {QString(), u"actEditOutline"_s}) {
        SCOPED_TRACE(tool.toStdString());
        // The first pass has an empty name and keeps the tool the page starts with.
        if (!tool.isEmpty())
            Child<QAction>(page, tool)->trigger();
        const int commands = stack->index();
        // The press lies 20,30 inside the element. Moves count from the press, not from each
        // other: the last one, 10,7 away, takes the element from 400,0 to 410,7, whereas adding
        // both moves would give 414,9.
        const QPoint from(420, 30);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, from + QPoint(4, 2), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, from + QPoint(10, 7), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, from + QPoint(10, 7), Qt::LeftButton, Qt::NoButton);

        EXPECT_EQ(stack->index(), commands + 1);
        EXPECT_EQ(stack->undoText(), u"Move background element AureliaA2.bmp"_s);
        EXPECT_EQ(document->MapSet()->LineText(3), u"Element=AureliaA2.bmp:410,7"_s);
        EXPECT_EQ(surface->ElementPosition(1), QPoint(410, 7));
        // No zone moved and no other element.
        EXPECT_EQ(surface->ElementPosition(0), QPoint(0, 0));

        stack->undo();
        EXPECT_EQ(MapSetBytes(*document->MapSet()), sampleBytes);
        EXPECT_EQ(surface->ElementPosition(1), QPoint(400, 0));
        stack->redo();
        EXPECT_EQ(surface->ElementPosition(1), QPoint(410, 7));
        // Puts the element back at 400,0, where the next pass expects to grab it.
        stack->undo();
    }
}

} // namespace
