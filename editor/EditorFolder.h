#pragma once

#include <QString>
#include <functional>

// The working folder, with a trailing "/": the folder of the scenario named on the command
// line, or else the current folder at start, and since then the folder of the last scenario
// loaded from elsewhere. Files are opened and saved there; files chosen in dialogs must lie
// there, and only their bare names are stored.
QString WorkingFolder();
// Replaces the working folder (the window also makes it the current folder). A folder
// without a trailing separator gets one; an empty one means the current folder.
void SetWorkingFolder(const QString &folder);

// The folder part of a path with its trailing separator ("" for a bare name).
QString FolderOfPath(const QString &path);
// The file name without any folder.
QString BareFileName(const QString &path);
// Whether the path's folder is the working folder; letter case is ignored.
bool PassesFolderRule(const QString &path);

// Whether files can be made in the folder: a temporary file is created there and removed.
bool IsFolderWritable(const QString &folder);
// Replaces that check, for tests (permission bits do not stop every user); an empty function
// brings the real check back.
void SetFolderWriteCheck(std::function<bool(const QString &folder)> check);
