#pragma once

#include <QJsonObject>

class TBraskEngine;

// The loaded, applied scenario as JSON: every member of the engine, its nations, zones and
// records, under the members' own names.
QJsonObject ScenarioToJson(const TBraskEngine &engine);

// The same without what a scenario file does not hold, for comparing a model with its saved and
// reloaded self: run-time flags and values derived at load, the nations' capital pointers,
// stance entries beyond the nations, the order of border entries (the file reverses it), a
// missing original owner (the file's "same as the owner") and the map set's folder.
QJsonObject ComparableScenarioJson(const TBraskEngine &engine);
