/*
 * Keeps a 256-colour palette both as text lines and as binary entries, and publishes a copy of the
 * entries as the handle. m_entriesParsed tells whether the text has been taken over into the
 * entries; if not, UpdatePalette parses it before it replaces the handle. Text set by a caller
 * flows into the entries, while colours copied from an image flow the other way and the text is
 * rewritten from them.
 */
#include "sprite/ColorPalette.h"

#include "model/text/StringUtils.h"
#include "sprite/KitMessages.h"

using namespace Qt::StringLiterals;

namespace {

constexpr quint8 kNoCollapseFlag = 4;
constexpr quint8 kReservedFlag = 1;

bool IsStaticEntry(int i) { return i < 10 || i > 245; }

struct StaticColor
{
    quint8 r, g, b;
};

// The display's twenty static colours, used when the display reports no static palette.
constexpr StaticColor kLowStatic[10] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},
    {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
constexpr StaticColor kHighStatic[10] = {
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};

// Takes the next field of an entry line: the text before the first ",", or the whole rest
// without consuming it when there is no ",".
QStringView NextEntryField(QStringView &rest)
{
    // The last field is not consumed, so a short line repeats it: "10,20" reads as 10, 20, 20 and
    // "7" as 7, 7, 7. A fourth field is ignored.
    const qsizetype comma = rest.indexOf(u',');
    if (comma < 0)
        return rest;
    QStringView field = rest.left(comma);
    rest = rest.mid(comma + 1);
    return field;
}

} // namespace

TColorPalette::TColorPalette()
{
    LoadSystemColors();
    for (int i = 10; i <= 245; ++i)
        m_logicalPalette.palPalEntry[i] = {quint8(i), quint8(i), quint8(i), m_entryFlagValue};
    WriteEntries();
}

TColorPalette::~TColorPalette() = default;

void TColorPalette::LoadSystemColors()
{
    // This platform has no palette-based display, so there are never static system colours.
    for (int i = 0; i < 10; ++i) {
        m_logicalPalette.palPalEntry[i] = {kLowStatic[i].r, kLowStatic[i].g, kLowStatic[i].b, 0};
        m_logicalPalette.palPalEntry[246 + i] = {kHighStatic[i].r, kHighStatic[i].g,
                                                 kHighStatic[i].b, 0};
    }
}

void TColorPalette::SetPalEntryFlag(TPalEntryFlag flag)
{
    m_palEntryFlag = flag;
    // Affects entries filled from now on; those already present keep their flag until they are
    // parsed or copied again.
    m_entryFlagValue = flag == TPalEntryFlag::pcReserved ? kReservedFlag : kNoCollapseFlag;
}

void TColorPalette::SetPaletteEntries(const QStringList &entries)
{
    m_entriesParsed = true;
    if (entries.isEmpty())
        return;
    if (entries.size() != 256)
        throw EPalette(u"Exactly 256 entries must exist"_s);
    if (&entries != &m_paletteEntries)
        m_paletteEntries = entries;
    ParseOwnEntries();
    UpdatePalette(false);
}

void TColorPalette::ParseOwnEntries()
{
    // Set before parsing, so text with a bad line is not parsed again by the next UpdatePalette.
    m_entriesParsed = true;
    for (int i = 0; i < 256; ++i) {
        TPaletteEntry &entry = m_logicalPalette.palPalEntry[i];
        QStringView rest(m_paletteEntries.at(i));
        quint8 *channels[3] = {&entry.peRed, &entry.peGreen, &entry.peBlue};
        for (quint8 *channel : channels) {
            // Values wrap to a byte: 300 is stored as 44 and -1 as 255. A field that does not
            // convert ends the parse, with earlier lines applied and later entries as they were.
            qint32 value = 0;
            if (!TryStrToInt(NextEntryField(rest), value)) {
                ShowKitMessage(u"Error Loading Palette Data"_s);
                return;
            }
            *channel = quint8(value & 0xFF);
        }
        // Static entries take their colour from the text too, but no flag.
        entry.peFlags = IsStaticEntry(i) ? 0 : m_entryFlagValue;
    }
}

void TColorPalette::UpdatePalette(bool rewriteText)
{
    if (!m_paletteEntries.isEmpty() && !m_entriesParsed) {
        if (m_paletteEntries.size() != 256)
            throw EPalette(u"Exactly 256 entries must exist"_s);
        ParseOwnEntries();
    }
    // Creating the palette object cannot fail here: it is a copy of the entries.
    auto handle = std::make_unique<TPaletteHandle>();
    handle->Entries = m_logicalPalette.palPalEntry;
    // Frees the previous handle, so a pointer obtained from Handle() is valid only until the next
    // update.
    m_handle = std::move(handle);
    if (rewriteText)
        WriteEntries();
}

void TColorPalette::WriteEntries()
{
    m_paletteEntries.clear();
    m_paletteEntries.reserve(256);
    for (const TPaletteEntry &e : m_logicalPalette.palPalEntry)
        m_paletteEntries.append(u"%1,%2,%3"_s.arg(e.peRed).arg(e.peGreen).arg(e.peBlue));
}

quint32 TColorPalette::GetEntry(int index) const
{
    // An index out of range raises std::out_of_range, also a negative one, which becomes a huge
    // size_t. Entry 10 of a new palette, grey 10 with flag 4, gives 0x040A0A0A.
    const TPaletteEntry &e = m_logicalPalette.palPalEntry.at(size_t(index));
    return quint32(e.peRed) | quint32(e.peGreen) << 8 | quint32(e.peBlue) << 16
           | quint32(e.peFlags) << 24;
}

QList<QRgb> TColorPalette::ColorTable() const
{
    QList<QRgb> table;
    table.reserve(256);
    for (const TPaletteEntry &e : m_logicalPalette.palPalEntry)
        table.append(qRgb(e.peRed, e.peGreen, e.peBlue));
    return table;
}

void TColorPalette::LoadFromBitmap(const QImage &bitmap)
{
    // An image without a colour table supplies no colours; the text and the handle are still
    // rebuilt.
    LoadFromColorTable(bitmap.colorTable());
}

void TColorPalette::LoadFromColorTable(const QList<QRgb> &colorTable)
{
    // Text not yet parsed would otherwise be parsed over the copied colours.
    if (!m_paletteEntries.isEmpty() && !m_entriesParsed && m_paletteEntries.size() == 256)
        ParseOwnEntries();
    // A 16-colour table replaces entries 10 to 15; a 256-colour one stops at 245, so the static
    // colours stay.
    const int supplied = int(qMin<qsizetype>(colorTable.size(), 246));
    for (int i = 10; i < supplied; ++i) {
        const QRgb c = colorTable.at(i);
        m_logicalPalette.palPalEntry[i] = {quint8(qRed(c)), quint8(qGreen(c)), quint8(qBlue(c)),
                                           m_entryFlagValue};
    }
    UpdatePalette(true);
}

void TColorPalette::Assign(const TColorPalette *other)
{
    if (!other || other == this)
        return;
    m_paletteEntries = other->m_paletteEntries;
    // Needed before UpdatePalette, because parsing stamps the flag value on the middle entries.
    SetPalEntryFlag(other->m_palEntryFlag);
    m_entriesParsed = false;
    UpdatePalette(false);
}

void TColorPalette::Loaded()
{
    if (!m_paletteEntries.isEmpty())
        SetPaletteEntries(m_paletteEntries);
    // Rewrites the text from the entries, so a line such as "7" becomes "7,7,7".
    UpdatePalette(true);
}
