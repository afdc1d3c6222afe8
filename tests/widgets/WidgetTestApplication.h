#pragma once

#include <QApplication>
#include <QStyleFactory>

// Widgets need an application object; the tests of a program share one for the whole run.
// The Fusion style keeps pixels the same on every machine.
inline void EnsureWidgetApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "brask_widget_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing it down at exit would race the devices Qt frees then.
    static QApplication *app = new QApplication(argc, argv);
    Q_UNUSED(app);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

#include <gtest/gtest.h>

// A fixture base that makes the application before the fixture's widget members exist.
class WidgetTest : public ::testing::Test
{
protected:
    WidgetTest() { EnsureWidgetApplication(); }
};
