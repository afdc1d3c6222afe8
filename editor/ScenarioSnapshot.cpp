#include "editor/ScenarioSnapshot.h"

#include "model/BraskEngine.h"
#include "model/BraskZone.h"
#include "model/Nation.h"
#include "model/text/ObjectList.h"
#include "model/ScenarioRecords.h"

#include <algorithm>

TSnapshotDelta::TSnapshotDelta(const TScenarioSnapshot &before, const TScenarioSnapshot &after)
{
    const QStringList &a = before.Lines;
    const QStringList &b = after.Lines;
    const qsizetype shorter = std::min(a.size(), b.size());
    while (m_start < shorter && a[m_start] == b[m_start])
        ++m_start;
    while (m_tail < shorter - m_start && a[a.size() - 1 - m_tail] == b[b.size() - 1 - m_tail])
        ++m_tail;
    m_before.Middle = a.mid(m_start, a.size() - m_start - m_tail);
    m_after.Middle = b.mid(m_start, b.size() - m_start - m_tail);
    m_before.LineCount = a.size();
    m_after.LineCount = b.size();
    m_before.Extras = before.Extras;
    m_after.Extras = after.Extras;
}

bool TSnapshotDelta::Apply(const TScenarioSnapshot &from, const TSide &fromSide, const TSide &toSide,
                           qsizetype start, qsizetype tail, TScenarioSnapshot &result)
{
    const QStringList &lines = from.Lines;
    if (lines.size() != fromSide.LineCount)
        return false;
    for (qsizetype i = 0; i < fromSide.Middle.size(); ++i)
        if (lines[start + i] != fromSide.Middle[i])
            return false;
    result.Lines = lines.mid(0, start);
    result.Lines += toSide.Middle;
    result.Lines += lines.mid(lines.size() - tail);
    result.Extras = toSide.Extras;
    return true;
}

bool TSnapshotDelta::Before(const TScenarioSnapshot &after, TScenarioSnapshot &result) const
{
    return Apply(after, m_after, m_before, m_start, m_tail, result);
}

bool TSnapshotDelta::After(const TScenarioSnapshot &before, TScenarioSnapshot &result) const
{
    return Apply(before, m_before, m_after, m_start, m_tail, result);
}

void ApplySnapshotExtras(const TScenarioSnapshot::TExtras &extras, TBraskEngine &engine,
                         TObjectList<TReinforcement> &reinforcements)
{
    for (const int position : extras.OwnerlessCapitals)
        if (position < engine.ZoneCount())
            engine.Zones(position)->SetCapital(true);
    for (int i = 0; i < engine.NationCount() && i < extras.NationCapitals.size(); ++i) {
        const int position = extras.NationCapitals[i];
        engine.Nations(i)->SetCapital(position >= 0 && position < engine.ZoneCount() ? engine.Zones(position) : nullptr);
    }
    for (const TScenarioSnapshot::TReinforcementValues &values : extras.Reinforcements) {
        auto reinforcement = std::make_unique<TReinforcement>(&engine);
        if (values.Nation >= 0 && values.Nation < engine.NationCount())
            reinforcement->SetNation(engine.NationShared(values.Nation));
        reinforcement->Impulse = values.Impulse;
        reinforcement->ZoneName = values.ZoneName;
        for (int t = 0; t < UnitTypeCount; ++t)
            reinforcement->SetForces(t, values.Forces[size_t(t)]);
        reinforcements.Add(std::move(reinforcement));
    }
}
