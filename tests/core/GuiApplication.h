#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

// Fonts and text need a GUI application object; the tests share one for the whole run. It
// is never destroyed: Qt's own globals may be gone by the time static objects are.
inline void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "brask_core_tests";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    (void)app;
}

// A base for fixtures whose members need the application while they are constructed.
struct WithGuiApplication
{
    WithGuiApplication() { EnsureGuiApplication(); }
};
