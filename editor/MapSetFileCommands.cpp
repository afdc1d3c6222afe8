// The main window's commands on the map set file (a new one traced from a picture, one
// opened from any folder, save and save as), and its "Map Set" menu of the Map page's
// tools.
#include "editor/ScenarioEditorMainForm.h"

#include "editor/EditorFolder.h"
#include "editor/EditorPrompts.h"
#include "editor/MapPage.h"
#include "editor/MapSetFromPictureForm.h"
#include "editor/ScenarioDocument.h"
#include "map/MapImport.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/text/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QMenuBar>

using namespace Qt::StringLiterals;

void TfrmMain::BuildMapSetMenu()
{
    mnuMapSet = menuBar()->addMenu(u"&Map Set"_s);
    mnuMapSet->setObjectName(u"mnuMapSet"_s);
    mnuMapSet->addActions(pageMap->MapSetActions());
}

bool TfrmMain::SaveMapSetRoutine(const QString &fileName)
{
    QString warning;
    try {
        warning = m_document->SaveMapSet(fileName);
    } catch (const EBraskError &error) {
        ShowMessage(error.Message() + u"\n\nNothing was written."_s);
        return false;
    }
    UpdateModifiedMark();
    if (!warning.isEmpty())
        ShowMessage(warning);
    SetStatusText(1, u"Map set "_s + fileName + u" saved"_s);
    return true;
}

void TfrmMain::mniSaveMapSetClick()
{
    if (!m_document->MapSet()) {
        ShowMessage(u"There is no map set to save: start a new scenario on one or load a scenario."_s);
        return;
    }
    pageMap->FinishTools();
    if (m_folderReadOnly) {
        mniSaveMapSetAsClick();
        return;
    }
    SaveMapSetRoutine(m_document->MapSetFileName());
}

void TfrmMain::mniSaveMapSetAsClick()
{
    if (!m_document->MapSet()) {
        ShowMessage(u"There is no map set to save: start a new scenario on one or load a scenario."_s);
        return;
    }
    pageMap->FinishTools();
    const QString path = AskSaveFileName(u"Save Map Set As"_s, u"mapset"_s, u"Map Sets (*.mapset)"_s);
    if (path.isEmpty())
        return;
    // The scenario names its map set by bare name, opened in the working folder.
    if (!FolderOfPath(path).isEmpty() && !PassesFolderRule(path)) {
        ShowMessage(u"A map set is saved in the working folder "_s + QDir::toNativeSeparators(WorkingFolder())
                    + u", where the scenario finds it. Nothing was written."_s);
        return;
    }
    SaveMapSetRoutine(BareFileName(path));
}

void TfrmMain::mniNewMapSetFromPictureClick()
{
    if (!ConfirmDiscardChanges())
        return;
    TfrmMapSetFromPicture dialog(Prompts(), this);
    if (!Prompts().ExecDialog(&dialog))
        return;
    const QString path = QFileInfo(dialog.MapSetFile()).absoluteFilePath();
    TImportedMap map;
    try {
        map = dialog.Build();
    } catch (const EBraskError &error) {
        ShowMessage(error.Message() + u"\n\nNothing was written."_s);
        return;
    }
    // One question for every file the import would write over.
    const QString folder = FolderOfPath(path);
    QStringList existing;
    if (QFileInfo::exists(path))
        existing << QFileInfo(path).fileName();
    for (const auto &tile : map.Tiles)
        if (QFileInfo::exists(folder + tile.first))
            existing << tile.first;
    if (!existing.isEmpty()) {
        const QString what = existing.size() == 1
                                 ? existing.constFirst() + u" already exists"_s
                                 : u"%1 and %2 other file(s) already exist"_s.arg(existing.constFirst()).arg(existing.size() - 1);
        const QString question = what + u" in "_s + QDir::toNativeSeparators(folder)
                                 + (existing.size() == 1 ? u". Do you want to replace it?"_s : u". Do you want to replace them?"_s);
        if (!Prompts().Confirm(this, question))
            return;
    }
    QString warning;
    try {
        warning = WriteImportedMap(map, path);
    } catch (const EBraskError &error) {
        ShowMessage(error.Message() + u"\n\nNothing was written."_s);
        return;
    }
    if (!warning.isEmpty())
        ShowMessage(warning);
    // The scenario names its map set by bare name, opened in the working folder: a map set
    // written elsewhere makes its folder the working folder, as a scenario loaded there does.
    if (!PassesFolderRule(path))
        SetWorkingFolder(folder);
    const QString name = BareFileName(path);
    if (QFileInfo(name).fileName() == QFileInfo(m_document->MapSetFileName()).fileName()
        || QFileInfo(name).fileName() == QFileInfo(surface->MapSetFile()).fileName())
        m_document->ForgetMapSetFile();
    StartNewScenario(name);
    SetStatusText(1, u"Map set %1 written: %2 zones, %3 links"_s.arg(name).arg(map.Set.ZoneCount())
                         .arg(MapSetLinkCount(map.Set)));
}

void TfrmMain::mniOpenMapSetClick()
{
    if (!ConfirmDiscardChanges())
        return;
    TFileDialogSettings settings;
    settings.Title = u"Open Map Set"_s;
    settings.DefaultSuffix = u"mapset"_s;
    settings.Filter = u"Map Sets (*.mapset)"_s;
    settings.FileMustExist = true;
    const QString path = Prompts().OpenFileName(this, settings);
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        ShowMessage(u"File does not exist: "_s + QDir::toNativeSeparators(path));
        return;
    }
    // A map set in another folder makes that folder the working folder, where the new
    // scenario finds it by bare name and is saved beside it.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString previousFolder = WorkingFolder();
    if (!PassesFolderRule(absolute))
        SetWorkingFolder(FolderOfPath(absolute));
    // The file chosen is read as it stands on the disk, also when a map set of that name is
    // loaded (from this folder, with edits the designer chose to drop, or from another one).
    m_document->ForgetMapSetFile();
    try {
        StartNewScenario(BareFileName(absolute));
    } catch (...) {
        SetWorkingFolder(previousFolder);
        throw;
    }
}
