#pragma once

#include <QByteArray>
#include <QString>

// The last words of an editor that is killed or crashes: the recovery copy and its note,
// prepared as bytes while all is well, written by a signal handler that does nothing but
// open, write, rename and close (all safe in a signal handler), after which the signal takes
// its usual course. One owner at a time publishes; a newer publication replaces the older.

// Makes `copy` and `note` the files the handler writes to `copyPath` and `notePath`.
void PublishCrashCopy(const void *owner, const QString &copyPath, const QByteArray &copy, const QString &notePath,
                      const QByteArray &note);
// Nothing is written on a crash any more, if `owner` published last.
void WithdrawCrashCopy(const void *owner);
// Whether `owner` published the bytes the handler would write now.
bool HoldsCrashCopy(const void *owner);
// Installs the handler for termination (SIGTERM, SIGHUP, SIGINT) and crash signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT). Program start calls it; tests of the window do not.
void InstallCrashCopyHandlers();
