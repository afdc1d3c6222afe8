/*
 * Keeps a list of scenario paths in the user's settings and offers it as a menu. Nothing is held
 * in memory between calls: Add and Remove read the stored list, change it and write it back
 * through Store. The menu rebuilds its entries from the settings each time it is about to open,
 * and a click on a path emits OpenRequested.
 */
#include "editor/RecentScenarios.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString Key = u"RecentScenarios"_s;

QSettings Settings()
{
    return QSettings(u"Brask"_s, u"Brask 4 Scenario Editor"_s);
}

QString Normalized(const QString &path)
{
    // Entries are compared as text, so a path must always have one spelling:
    // "/maps/old/../a.brkscen" is stored as "/maps/a.brkscen". The file need not exist, so a
    // deleted scenario can still be removed.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void Store(QStringList paths)
{
    // Empty and repeated entries go before the cut, so that they use up none of the MaxCount
    // places.
    paths.removeAll(QString());
    paths.removeDuplicates();
    while (paths.size() > RecentScenarios::MaxCount)
        paths.removeLast();
    QSettings settings = Settings();
    settings.setValue(Key, paths);
}

} // namespace

QStringList RecentScenarios::Paths()
{
    QStringList paths = Settings().value(Key).toStringList();
    paths.removeAll(QString());
    return paths.mid(0, MaxCount);
}

void RecentScenarios::Add(const QString &path)
{
    const QString entry = Normalized(path);
    QStringList paths = Paths();
    paths.removeAll(entry);
    paths.prepend(entry);
    Store(paths);
}

void RecentScenarios::Remove(const QString &path)
{
    QStringList paths = Paths();
    paths.removeAll(Normalized(path));
    Store(paths);
}

TRecentScenariosMenu::TRecentScenariosMenu(QWidget *parent) : QMenu(u"Recent Scenarios"_s, parent)
{
    setObjectName(u"mnuRecentScenarios"_s);
    connect(this, &QMenu::aboutToShow, this, &TRecentScenariosMenu::Refresh);
    Refresh();
}

void TRecentScenariosMenu::Refresh()
{
    clear();
    const QStringList paths = RecentScenarios::Paths();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QFileInfo file(paths[i]);
        // "&" marks the shortcut letter in a menu text: one in a name is written twice.
        QString shown = file.fileName() + u"  ("_s + QDir::toNativeSeparators(file.path()) + u')';
        // The number is filled in before the name is added, so a "%1" in a file name stays as it
        // is.
        const QString text = u"&%1 "_s.arg(i + 1) + shown.replace(u'&', u"&&"_s);
        QAction *action = addAction(text);
        action->setData(paths[i]);
        action->setStatusTip(QDir::toNativeSeparators(paths[i]));
        const QString path = paths[i];
        connect(action, &QAction::triggered, this, [this, path] { Q_EMIT OpenRequested(path); });
    }
    // The submenu stays open to choose, so that it reads the settings again when it opens.
    if (paths.isEmpty())
        addAction(u"No recent scenarios"_s)->setEnabled(false);
}
