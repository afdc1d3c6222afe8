// The main window's commands on the map set file, and its "Map Set" menu of the Map page's
// tools.
#include "editor/ScenarioEditorMainForm.h"

#include "editor/EditorFolder.h"
#include "editor/EditorPrompts.h"
#include "editor/MapPage.h"
#include "editor/ScenarioDocument.h"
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
    TFileDialogSettings settings;
    settings.Title = u"Save Map Set As"_s;
    settings.DefaultSuffix = u"mapset"_s;
    settings.Filter = u"Map Sets (*.mapset)"_s;
    settings.OverwritePrompt = true;
    QString path = Prompts().SaveFileName(this, settings);
    if (path.isEmpty())
        return;
    if (!path.endsWith(u".mapset"_s, Qt::CaseInsensitive)) {
        path += u".mapset"_s;
        if (QFileInfo::exists(path)
            && !Prompts().Confirm(this, QDir::toNativeSeparators(path) + u" already exists. Do you want to replace it?"_s))
            return;
    }
    // The scenario names its map set by bare name, opened in the working folder.
    if (!FolderOfPath(path).isEmpty() && !PassesFolderRule(path)) {
        ShowMessage(u"A map set is saved in the working folder "_s + QDir::toNativeSeparators(WorkingFolder())
                    + u", where the scenario finds it. Nothing was written."_s);
        return;
    }
    SaveMapSetRoutine(BareFileName(path));
}
