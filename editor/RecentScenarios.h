#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>

// The scenarios last opened or saved, newest first, in the user's settings, so that every
// editor running and every later session sees the same list.
namespace RecentScenarios {

inline constexpr int MaxCount = 8;

// The whole paths, newest first, at most MaxCount.
QStringList Paths();
// Puts the scenario first; an entry for the same file further down goes.
void Add(const QString &path);
void Remove(const QString &path);

} // namespace RecentScenarios

// File > "Recent Scenarios": one entry per recent scenario ("&1 Europe.brkscen  (/maps)"),
// read again from the settings whenever it opens.
class TRecentScenariosMenu : public QMenu
{
    Q_OBJECT
public:
    explicit TRecentScenariosMenu(QWidget *parent = nullptr);
    // Shows the list as the settings hold it now.
    void Refresh();

Q_SIGNALS:
    void OpenRequested(const QString &path);
};
