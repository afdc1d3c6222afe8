#pragma once

#include <QDockWidget>
#include <QList>
#include <QString>
#include <QStringList>

class QListView;

// "Problems": what the scenario check and the map set check find in the open scenario and the
// map set it stands on, one entry per problem. A double-click on an entry asks to go to the
// record or the zones it is about.
class TProblemsDock : public QDockWidget
{
    Q_OBJECT
public:
    // The record kind of the map set check's entries.
    static constexpr QLatin1StringView MapSetKind{"MapSet"};

    struct TEntry
    {
        QString Text;
        bool Error = false;
        QString RecordKind; // as in TScenarioProblem
        int RecordIndex = -1;
        QString RecordName;
        // A map set problem's zones, by name (empty for the scenario's problems).
        QStringList Zones;
    };

    explicit TProblemsDock(QWidget *parent = nullptr);
    ~TProblemsDock() override;

    void ShowEntries(const QList<TEntry> &entries);
    const QList<TEntry> &Entries() const;

Q_SIGNALS:
    void GoTo(const QString &recordKind, int recordIndex, const QString &recordName);
    // An entry of the map set check: the zones it names (none for a picture line or the map
    // as a whole).
    void GoToMapSet(const QStringList &zones);

private:
    class TEntriesModel;

    QListView *lbProblems = nullptr;
    TEntriesModel *m_model = nullptr; // holds the entries shown
};
