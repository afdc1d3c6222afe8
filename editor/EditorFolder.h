#pragma once

#include <QString>

// The editor's folder: the folder of the program's own path, with a trailing "/". Files
// chosen in dialogs must lie there, and only their bare names are stored.
QString EditorFolder();
// Replaces the editor's folder (tests, and programs started from elsewhere). A folder
// without a trailing separator gets one.
void SetEditorFolder(const QString &folder);

// The folder part of a path with its trailing separator ("" for a bare name).
QString FolderOfPath(const QString &path);
// The file name without any folder.
QString BareFileName(const QString &path);
// Whether the path's folder is the editor's folder; letter case is ignored.
bool PassesFolderRule(const QString &path);
