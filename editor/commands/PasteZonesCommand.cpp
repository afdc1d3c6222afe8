/*
 * Switches the target zones of a paste between their two sides. The zones, their states and their
 * border defences are separate lists matched by index, and redo and undo differ only in the side
 * they pass to Put.
 */
#include "editor/commands/PasteZonesCommand.h"

#include "editor/ScenarioDocument.h"

using namespace Qt::StringLiterals;

TPasteZonesCommand::TPasteZonesCommand(TScenarioDocument &document, TZoneChange change,
                                       QList<std::vector<TBorderDefense>> bordersBefore,
                                       QList<std::vector<TBorderDefense>> bordersAfter)
    : m_document(document), m_change(std::move(change)), m_bordersBefore(std::move(bordersBefore)),
      m_bordersAfter(std::move(bordersAfter))
{
    // Built from m_change, as the parameter has been moved from. A single zone is named, more are
    // counted, as in "Paste onto 3 zones".
    setText(m_change.Zones.size() == 1 ? u"Paste onto "_s + m_change.Zones.first()->Name()
                                       : u"Paste onto %1 zones"_s.arg(m_change.Zones.size()));
}

void TPasteZonesCommand::redo()
{
    Put(m_change.After, m_bordersAfter);
}

void TPasteZonesCommand::undo()
{
    Put(m_change.Before, m_bordersBefore);
}

// Needs a border list for each zone in m_change, since they are indexed without a check. Equal
// borders are not set again.
void TPasteZonesCommand::Put(const QList<TZoneState> &states, const QList<std::vector<TBorderDefense>> &borders)
{
    // The borders first, so that the one signal of the states finds every zone as it ends.
    for (qsizetype i = 0; i < m_change.Zones.size(); ++i)
        if (m_change.Zones[i]->Borders() != borders[i])
            m_change.Zones[i]->SetBorders(borders[i]);
    m_document.SetZoneStates(m_change.Zones, states);
}
