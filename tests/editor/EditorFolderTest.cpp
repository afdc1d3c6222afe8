/*
 * Checks which paths count as lying directly in the editor's working folder, and the helpers that
 * split a path and set that folder. The working folder is state shared by the whole test program,
 * so the tests put it back with an empty name, after which it is the current folder.
 */
#include "EditorTestSupport.h"
#include "editor/EditorFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct FolderCase
{
    const char *Path;
    bool Passes;
};

class FolderRule : public testing::TestWithParam<FolderCase>
{
protected:
    void SetUp() override { SetWorkingFolder(u"/opt/Brask/Editor"_s); }
    void TearDown() override { SetWorkingFolder(QString()); }
};

TEST_P(FolderRule, ComparesWholeFoldersIgnoringCase)
{
    EXPECT_EQ(PassesFolderRule(QString::fromUtf8(GetParam().Path)), GetParam().Passes) << GetParam().Path;
}

// A subfolder, the parent folder and EditorX, which merely begins with the folder's name, are all
// refused, and so is a name without a folder. Tests are named by index because GoogleTest does not
// accept slashes in a name.
INSTANTIATE_TEST_SUITE_P(Paths, FolderRule,
                         testing::Values(FolderCase{"/opt/Brask/Editor/Europe.brkscen", true},
                                         FolderCase{"/opt/brask/editor/Europe.brkscen", true},
                                         FolderCase{"/OPT/BRASK/EDITOR/europe.BRKSCEN", true},
                                         FolderCase{"/opt/Brask/Editor/Maps/Europe.brkscen", false},
                                         FolderCase{"/opt/Brask/Europe.brkscen", false},
                                         FolderCase{"/opt/Brask/EditorX/Europe.brkscen", false},
                                         FolderCase{"Europe.brkscen", false}),
                         [](const testing::TestParamInfo<FolderCase> &param) { return "Path" + std::to_string(param.index); });

TEST(WorkingFolder, KeepsOnlyTheBareNameAndDefaultsToTheCurrentFolder)
{
    EnsureApplication();
    EXPECT_EQ(BareFileName(u"/opt/Brask/Editor/Europe.brkscen"_s), u"Europe.brkscen"_s);
    EXPECT_EQ(FolderOfPath(u"/opt/Brask/Editor/Europe.brkscen"_s), u"/opt/Brask/Editor/"_s);
    SetWorkingFolder(u"/somewhere/else"_s);
    // The closing slash is added when the given folder lacks one.
    EXPECT_EQ(WorkingFolder(), u"/somewhere/else/"_s);
    SetWorkingFolder(QString());
    EXPECT_EQ(WorkingFolder(), QDir::currentPath() + u'/');
}

} // namespace
