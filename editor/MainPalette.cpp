/*
 * Builds the palette as "red,green,blue" texts whose position in the list is the colour index: ten
 * fixed colours, 236 computed ones and ten fixed colours again.
 */
#include "editor/MainPalette.h"

using namespace Qt::StringLiterals;

QStringList MainPaletteEntries()
{
    QStringList entries;
    entries << u"0,0,0"_s << u"128,0,0"_s << u"0,128,0"_s << u"128,128,0"_s << u"0,0,128"_s
            << u"128,0,128"_s << u"0,128,128"_s << u"192,192,192"_s << u"192,220,192"_s << u"166,202,240"_s;
    for (int i = 10; i < 246; ++i) {
        const int k = i - 10;
        // Entry 110 has k = 100 and gives "102,204,204"; the greys run from "8,8,8" at entry 226
        // to "236,236,236" at 245.
        if (k < 216)
            entries << u"%1,%2,%3"_s.arg(k / 36 * 51).arg(k / 6 % 6 * 51).arg(k % 6 * 51);
        else
            entries << u"%1,%1,%1"_s.arg((k - 216) * 12 + 8);
    }
    entries << u"255,251,240"_s << u"160,160,164"_s << u"128,128,128"_s << u"255,0,0"_s << u"0,255,0"_s
            << u"255,255,0"_s << u"0,0,255"_s << u"255,0,255"_s << u"0,255,255"_s << u"255,255,255"_s;
    return entries;
}
