#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

// Fonts and text need a GUI application object; the tests share one for the whole run.
inline void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "brask_core_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing an application down at process exit crashes inside Qt.
    new QGuiApplication(argc, argv);
}
