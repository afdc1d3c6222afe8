#pragma once

#include "model/ScenarioCheck.h"

#include <QList>
#include <QStringList>

// Values of a scenario's lines that the reader takes other than as written, from the lines'
// own text: numbers beyond the field they go into, fields that are no number and read as 0,
// a NationCount smaller than the nations, border entries beyond their count, a second record
// for one zone, an impulse rate that is not a finite number. Each is a warning with its line
// and field, and changes the data: a save writes what the reader made of it.
QList<TScenarioProblem> CheckFieldTexts(const QString &file, const QStringList &lines);
