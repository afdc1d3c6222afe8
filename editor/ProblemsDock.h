#pragma once

#include <QDockWidget>
#include <QList>
#include <QString>

class QListWidget;

// "Problems": what the scenario check finds in the open scenario, one entry per problem. A
// double-click on an entry asks to go to the record or zone it is about.
class TProblemsDock : public QDockWidget
{
    Q_OBJECT
public:
    struct TEntry
    {
        QString Text;
        bool Error = false;
        QString RecordKind; // as in TScenarioProblem
        int RecordIndex = -1;
        QString RecordName;
    };

    explicit TProblemsDock(QWidget *parent = nullptr);

    void ShowEntries(const QList<TEntry> &entries);
    const QList<TEntry> &Entries() const { return m_entries; }

Q_SIGNALS:
    void GoTo(const QString &recordKind, int recordIndex, const QString &recordName);

private:
    QListWidget *lbProblems = nullptr;

    QList<TEntry> m_entries;
};
