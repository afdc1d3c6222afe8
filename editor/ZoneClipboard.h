#pragma once

#include "model/UnitTables.h"

#include <QList>
#include <QPair>
#include <QString>
#include <array>

class QMimeData;
class TBraskZone;
class TScenarioDocument;

// Copy and paste of zones: their properties, forces and border defences go to the clipboard
// as values that hold across scenarios (nations and neighbours by name), and come back onto
// other zones as one command of the history.

// The clipboard format of copied zones (JSON), beside a plain text form for other programs.
inline constexpr char ZonesMimeType[] = "application/x-brask-zones";

// What a paste takes from the copied zones. Border defences go with the forces: both are what
// stands in a zone for its defence, edited in the zone's dialogs rather than its fields.
enum class TPasteMode { Properties, PropertiesAndForces };

// One copied zone.
struct TCopiedZone
{
    // The units of one force slot: the nation whose slot it is (empty for the slot the minor
    // nations share, or a slot no nation has) and the count of each unit type.
    struct TSlot
    {
        int Slot = 0;
        QString Nation;
        std::array<quint16, UnitTypeCount> Counts{};
        bool operator==(const TSlot &) const = default;
    };

    QString Name;
    bool Sea = false;
    QString Owner;         // empty: none
    QString OriginalOwner; // empty: none
    qint32 Value = 0;
    qint32 Factories = 0;
    qint32 ResourceMultiple = 0;
    float Resources = 0;
    bool Capital = false;
    bool Port = false;
    bool Airfield = false;
    bool Rockets = false;
    // Terrain defence of a land zone, the Arctic flag of a sea zone.
    quint8 TerrainOrArctic = 0;
    QList<TSlot> Forces; // the slots that hold units, in slot order
    QList<QPair<QString, int>> Borders; // neighbour's name and defence value, in the zone's order
    bool operator==(const TCopiedZone &) const = default;
};

// The zones as values, in the order given.
QList<TCopiedZone> CopyZones(const TScenarioDocument &document, const QList<TBraskZone *> &zones);

// The clipboard data of the zones: the private format and the plain text form.
QMimeData *ZonesMimeData(const TScenarioDocument &document, const QList<TBraskZone *> &zones);
QByteArray ZonesData(const QList<TCopiedZone> &zones);
// Tab-separated text with a header row, one row per zone.
QString ZonesText(const QList<TCopiedZone> &zones);
// Whether the data holds copied zones.
bool HasZones(const QMimeData *data);
// The copied zones in the data. Raises EBraskError naming the zone and the field for data
// that does not read as copied zones.
QList<TCopiedZone> ReadZones(const QMimeData *data);
QList<TCopiedZone> ReadZonesData(const QByteArray &bytes);

// Pastes the copied zones onto the targets as one command, named for what it did ("Paste
// onto 3 zones"). One copied zone goes onto every target; several go in order onto as many
// targets, and another number of targets is refused.
//
// A land zone's properties (owners, value, resources, factories, multiple, terrain defence
// and the capital, port, airfield and rockets flags) go onto land zones and a sea zone's
// Arctic flag onto sea zones: a zone of the other kind keeps its properties. Forces go onto
// any zone; border defences from land onto land zones, each toward the target's neighbour of
// the same name (the target's other border defences are cleared). Owners and the nations of
// force slots are found by name; a nation the scenario lacks refuses the paste.
//
// A refused paste raises EBraskError with the reason and changes nothing. Answers whether a
// zone changed.
bool PasteZones(TScenarioDocument &document, const QList<TCopiedZone> &copied, const QList<TBraskZone *> &targets,
                TPasteMode mode);
