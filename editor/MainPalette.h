#pragma once

#include <QStringList>

// The 256 entries of the editor's palette: the display's static colours at both ends and,
// until a map set brings its own, a colour cube with a grey ramp in between.
QStringList MainPaletteEntries();
