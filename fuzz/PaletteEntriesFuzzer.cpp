// Feeds arbitrary text as palette entry lines: the line count as given (mostly refused), then
// padded or cut to 256 lines so that every entry is parsed. Checks the flag invariant and
// the normalised text after loading.
#include "sprite/ColorPalette.h"
#include "sprite/KitMessages.h"

#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const TKitMessageHook quiet = SetKitMessageHook([](const QString &) {});
    (void)quiet;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList lines = text.split(u'\n');

    TColorPalette palette;
    if (size > 0 && data[0] & 1)
        palette.SetPalEntryFlag(TPalEntryFlag::pcReserved);
    try {
        palette.SetPaletteEntries(lines);
    } catch (const EPalette &) {
        if (lines.size() == 256 || lines.isEmpty())
            std::abort();
    }
    lines.resize(256, u"0"_s);
    palette.SetPaletteEntries(lines);
    palette.Loaded();

    const QStringList &written = palette.PaletteEntries();
    if (written.size() != 256)
        std::abort();
    for (int i = 0; i < 256; ++i) {
        const quint32 e = palette.GetEntry(i);
        const quint32 flags = e >> 24;
        // Entries after a failed field keep the flag they had before.
        if ((i < 10 || i > 245) ? flags != 0 : (flags != 1 && flags != 4))
            std::abort();
        const QString expected = u"%1,%2,%3"_s.arg(e & 0xFF).arg(e >> 8 & 0xFF).arg(e >> 16 & 0xFF);
        if (written.at(i) != expected)
            std::abort();
    }
    return 0;
}
