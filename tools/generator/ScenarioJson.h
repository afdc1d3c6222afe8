#pragma once

#include <QJsonObject>

class TBraskEngine;

// The loaded, applied scenario as JSON: every member of the engine, its nations, zones and
// records, under the members' own names.
QJsonObject ScenarioToJson(const TBraskEngine &engine);
