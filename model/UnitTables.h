#pragma once

#include <QString>
#include <array>

// Fixed tables of the scenario model: unit types, unit classes, research groups, nation
// colours and engine options.

// The 16 unit types; the index of every per-unit-type array in the model.
enum TUnitType : quint8 {
    utMerchantShip, utArtillery, utAAGun, utInfantry, utArmor, utFighter, utDiveBomber,
    utBomber, utAtomicBomber, utTransport, utDestroyer, utSubmarine, utCruiser, utCarrier,
    utBattleship, utJetFighter
};
constexpr int UnitTypeCount = 16;

// Unit classes: 0 land, 1 air, 2 sea.
constexpr int UnitClassCount = 3;
inline const std::array<QString, UnitClassCount> &UnitClassNames()
{
    static const std::array<QString, UnitClassCount> names = {
        QStringLiteral("Army"), QStringLiteral("Air Force"), QStringLiteral("Navy")};
    return names;
}

inline const std::array<QString, UnitTypeCount> &UnitTypeNames()
{
    static const std::array<QString, UnitTypeCount> names = {
        QStringLiteral("Merchant Ship"), QStringLiteral("Artillery"), QStringLiteral("AA Gun"),
        QStringLiteral("Infantry"), QStringLiteral("Armor"), QStringLiteral("Fighter"),
        QStringLiteral("Dive Bomber"), QStringLiteral("Bomber"), QStringLiteral("Atomic Bomber"),
        QStringLiteral("Transport"), QStringLiteral("Destroyer"), QStringLiteral("Submarine"),
        QStringLiteral("Cruiser"), QStringLiteral("Carrier"), QStringLiteral("Battleship"),
        QStringLiteral("Jet Fighter")};
    return names;
}

constexpr std::array<quint8, UnitTypeCount> UnitTypeClass = {2, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr std::array<quint16, UnitTypeCount> UnitAttackStrength = {2, 20, 20, 15, 20, 30, 40, 40, 40, 5, 15, 20, 25, 10, 40, 30};

// Research groups and their default thresholds.
enum TResearchGroup : quint8 {
    rgConventionalLand, rgConventionalAir, rgConventionalSea, rgAtomic, rgRadar,
    rgCodeBreaking, rgJetTechnology, rgRocketTechnology
};
constexpr int ResearchGroupCount = 8;
constexpr std::array<quint16, ResearchGroupCount> DefaultResearchThresholds = {25, 20, 20, 200, 15, 10, 60, 60};

inline const std::array<QString, ResearchGroupCount> &ResearchGroupNames()
{
    static const std::array<QString, ResearchGroupCount> names = {
        QStringLiteral("Conventional Land"), QStringLiteral("Conventional Air"),
        QStringLiteral("Conventional Sea"), QStringLiteral("Atomic"), QStringLiteral("Radar"),
        QStringLiteral("Code Breaking"), QStringLiteral("Jet Technology"),
        QStringLiteral("Rocket Technology")};
    return names;
}

// The research thresholds in force, shared by every engine of the program: a scenario
// file's "ResearchGroups" line overwrites them and nothing else resets them.
std::array<quint16, ResearchGroupCount> &ResearchThresholds();

// Nation colour choice (0 to 7) to main palette index.
constexpr std::array<quint8, 8> NationPaletteIndex = {249, 16, 253, 77, 254, 2, 252, 144};
// Palette index of nations that are not major powers, and of arctic sea zones.
constexpr int MinorNationPaletteIndex = 244;
constexpr int ArcticPaletteIndex = 106;

// Engine option bits; bit k is character k+1 of the file's "EngineOptions" line.
enum TEngineOption : quint8 {
    eoDiplomacy, eoSnowstorms, eoRainstorms, eoNewscasts, eoResearch, eoAllAirfields,
    eoAllPorts, eoBuilding
};
constexpr int EngineOptionCount = 8;
using TEngineOptions = quint8;
constexpr bool HasOption(TEngineOptions options, TEngineOption option) { return (options >> option) & 1u; }
