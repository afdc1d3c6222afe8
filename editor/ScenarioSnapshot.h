#pragma once

#include "model/UnitTables.h"
#include "model/text/TextLines.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class TBraskEngine;
class TReinforcement;
template <class T>
class TObjectList;

// The whole working set of a scenario as values, for a check or a copy beside the editor:
// what a model read from it needs to be the scenario exactly. The lines are those a save
// writes (the round trip of the file format is exact); what a file cannot hold is kept beside them: research cells as typed, reinforcements
// of deleted nations, and the order of the name-sorted nation lists.
struct TScenarioSnapshot
{
    struct TReinforcementValues
    {
        int Nation = -1; // position in the nation list; -1 for a deleted nation
        qint32 Impulse = 0;
        QString ZoneName;
        std::array<quint16, UnitTypeCount> Forces{};
        bool operator==(const TReinforcementValues &) const = default;
    };

    // What the lines cannot hold; small beside them.
    struct TExtras
    {
        std::array<QString, ResearchGroupCount> ResearchCells;
        QList<TReinforcementValues> Reinforcements;
        QList<int> SortedNations; // nation positions in the order of the sorted lists
        // Zone states a file reads differently: a capital without an owner (read as no
        // capital).
        QList<int> OwnerlessCapitals;
        QList<int> NationCapitals; // map position of each nation's capital, -1 for none
        bool operator==(const TExtras &) const = default;
    };

    // Without reinforcement lines; as the bytes a save would write where they read back
    // exactly, a third of their room as strings.
    TAnsiLines Lines;
    TExtras Extras;

    bool operator==(const TScenarioSnapshot &) const = default;
};

// Puts on the engine's zones and nations what the snapshot's lines could not hold, and adds
// its reinforcements to `reinforcements`. Call after the lines have been read and applied.
void ApplySnapshotExtras(const TScenarioSnapshot::TExtras &extras, TBraskEngine &engine,
                         TObjectList<TReinforcement> &reinforcements);
