#pragma once

#include "model/UnitTables.h"

#include <QString>
#include <array>
#include <memory>

class TBraskEngine;
class TNation;

// Unit class bits of a random event: bit 0 land, bit 1 air, bit 2 sea.
using TUnitClasses = quint8;
QString EncodeClasses(TUnitClasses classes);
TUnitClasses DecodeClasses(QStringView text);

// Something that may strike during the game: destroy forces or change effectiveness,
// resources or costs of some units in some place when its trigger fires.
class TRandomEvent
{
public:
    explicit TRandomEvent(TBraskEngine *engine) : Engine(engine) {}

    void Decode(QStringView record);
    QString Encode() const;
    void EncodeTo(QString &out) const; // appends the record

    TBraskEngine *Engine;
    qint32 Index = 0;
    quint8 Affects = 0;    // 0 all units, 1 a nation's, 2 an alliance's
    QString Description;
    quint8 EventType = 0;  // 0 destroy .. 6 modify the cost of units built
    quint8 Location = 0;   // 0 everywhere .. 5 a rectangular region
    qint32 Value = 0;
    qint32 Duration = 0;
    QString PictureFile;
    QString AffectsTarget;
    QString LocationTarget;
    QString Title;
    TUnitClasses Classes = 0;
    bool Occurred = false;
    QString TriggerName;
    quint8 Trigger = 0;    // 0 random, 1 coup, 2 conquered, 3 liberated
};

// How a nation or an alliance wins.
class TVictoryCondition
{
public:
    explicit TVictoryCondition(TBraskEngine *engine) : Engine(engine) {}

    void Decode(QStringView record);
    QString Encode() const;
    void EncodeTo(QString &out) const; // appends the record
    // One line for the editor's lists, e.g. "Axis:Achieve 60% World Domination".
    QString Describe() const;

    TBraskEngine *Engine;
    bool AppliesToNation = false;
    QString AppliesTo;
    quint8 Kind = 0;
    QString Target;
    qint32 Value = 0;
};

// Forces that arrive for a nation in a zone on an impulse. The nation is held weakly: when
// it is removed from the scenario the reinforcement has no nation and cannot be written.
class TReinforcement
{
public:
    explicit TReinforcement(TBraskEngine *engine) : Engine(engine) {}

    // Raises EFieldError when the nation index names no nation.
    void Decode(QStringView record);
    // Raises EBraskError when the reinforcement has no nation.
    QString Encode() const;
    void EncodeTo(QString &out) const; // appends the record
    QString Describe() const;

    TNation *Nation() const { return m_nation.lock().get(); }
    void SetNation(const std::shared_ptr<TNation> &nation) { m_nation = nation; }
    quint16 Forces(int unitType) const { return m_forces[size_t(unitType)]; }
    void SetForces(int unitType, quint16 count) { m_forces[size_t(unitType)] = count; }

    TBraskEngine *Engine;
    qint32 Impulse = 0;
    QString ZoneName;

private:
    std::weak_ptr<TNation> m_nation;
    std::array<quint16, UnitTypeCount> m_forces{};
};
