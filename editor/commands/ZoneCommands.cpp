/*
 * Undo steps that put zones into their state before or after an edit. A change holds zones, before
 * states and after states in lists matched by index, and merging paint commands has to keep these
 * in step. Border defences have a command of their own, because a zone state does not include
 * them.
 */
#include "editor/commands/ZoneCommands.h"

#include "editor/ScenarioDocument.h"
#include "model/Nation.h"

using namespace Qt::StringLiterals;

TZoneChangeCommand::TZoneChangeCommand(TScenarioDocument &document, const QString &text, TZoneChange change)
    : QUndoCommand(text), m_document(document), m_change(std::move(change))
{
}

void TZoneChangeCommand::redo()
{
    m_document.SetZoneStates(m_change.Zones, m_change.After);
}

void TZoneChangeCommand::undo()
{
    m_document.SetZoneStates(m_change.Zones, m_change.Before);
}

QString PaintOwnerText(const TNation *owner)
{
    return owner ? owner->Name() : u"no owner"_s;
}

TPaintCommand::TPaintCommand(TScenarioDocument &document, TZoneChange change, TNation *owner, int stroke)
    : TZoneChangeCommand(document, QString(), std::move(change)), m_owner(owner), m_stroke(stroke)
{
    // The base got an empty text, since the name depends on m_change and m_owner, which are set
    // only now.
    Name();
}

// Runs again after each merge, so the text goes from a zone's name to a count, such as "Paint 2
// zones with no owner".
void TPaintCommand::Name()
{
    const QString what = m_change.Zones.size() == 1 ? m_change.Zones.first()->Name()
                                                    : u"%1 zones"_s.arg(m_change.Zones.size());
    setText(u"Paint %1 with %2"_s.arg(what, PaintOwnerText(m_owner)));
}

bool TPaintCommand::mergeWith(const QUndoCommand *other)
{
    // QUndoStack offers only commands with an equal id, which makes the cast valid. Another stroke
    // number starts a new undo step.
    const auto *next = static_cast<const TPaintCommand *>(other);
    if (next->m_stroke != m_stroke)
        return false;
    // A zone is painted once in a stroke; should it come again, its first state stays.
    for (qsizetype i = 0; i < next->m_change.Zones.size(); ++i) {
        const qsizetype at = m_change.Zones.indexOf(next->m_change.Zones[i]);
        if (at >= 0) {
            // If the zone went from owner A to B and now goes from B to C, the entry becomes A to
            // C.
            m_change.After[at] = next->m_change.After[i];
            continue;
        }
        m_change.Zones << next->m_change.Zones[i];
        m_change.Before << next->m_change.Before[i];
        m_change.After << next->m_change.After[i];
    }
    Name();
    return true;
}

// Keeps the default id of -1, so fills do not merge. The text is therefore final here, and the
// owner need not be stored.
TFloodFillCommand::TFloodFillCommand(TScenarioDocument &document, TZoneChange change, TNation *owner)
    : TZoneChangeCommand(document, QString(), std::move(change))
{
    const QString what = m_change.Zones.size() == 1 ? m_change.Zones.first()->Name()
                                                    : u"%1 zones"_s.arg(m_change.Zones.size());
    setText(u"Paint %1 with %2"_s.arg(what, PaintOwnerText(owner)));
}

// The zone must not be null, as its name is read here. The text keeps that name even if the zone
// is renamed later.
TBorderDefensesCommand::TBorderDefensesCommand(TScenarioDocument &document, TBraskZone *zone,
                                               std::vector<TBorderDefense> before, std::vector<TBorderDefense> after)
    : QUndoCommand(u"Set border defenses of "_s + zone->Name()), m_document(document), m_zone(zone),
      m_before(std::move(before)), m_after(std::move(after))
{
}

void TBorderDefensesCommand::redo()
{
    m_document.SetBorders(m_zone, m_after);
}

void TBorderDefensesCommand::undo()
{
    m_document.SetBorders(m_zone, m_before);
}
