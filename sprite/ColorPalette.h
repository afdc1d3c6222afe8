#pragma once

#include "model/text/Errors.h"
#include "sprite/Component.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <array>
#include <memory>

class EPalette : public EBraskError
{
public:
    using EBraskError::EBraskError;
};

enum class TPalEntryFlag : quint8 { pcNoCollapse, pcReserved };

// One palette entry as the platform stores it.
struct TPaletteEntry
{
    quint8 peRed = 0;
    quint8 peGreen = 0;
    quint8 peBlue = 0;
    quint8 peFlags = 0;
    bool operator==(const TPaletteEntry &) const = default;
};

// The 256-entry palette as one record: version, count, entries.
struct TLogicalPalette
{
    quint16 palVersion = 0x300;
    quint16 palNumEntries = 256;
    std::array<TPaletteEntry, 256> palPalEntry{};
};

// The palette object that surfaces select: on this platform a plain copy of the entries.
struct TPaletteHandle
{
    std::array<TPaletteEntry, 256> Entries{};
};

// A 256-colour logical palette for 8-bit drawing, designed as 256 lines of "red,green,blue".
// Entries 0 to 9 and 246 to 255 are the display's static colours and never carry a flag; the
// middle 236 entries are the drawing colours and carry the flag chosen by PalEntryFlag.
class TColorPalette : public TComponent
{
public:
    TColorPalette();
    ~TColorPalette() override;

    const QStringList &PaletteEntries() const { return m_paletteEntries; }
    void SetPaletteEntries(const QStringList &entries); // ParseEntries

    TPalEntryFlag PalEntryFlag() const { return m_palEntryFlag; }
    void SetPalEntryFlag(TPalEntryFlag flag);
    quint8 EntryFlagValue() const { return m_entryFlagValue; }

    bool EntriesParsed() const { return m_entriesParsed; }

    // The palette object; none until the text was loaded, assigned or copied from a bitmap.
    const TPaletteHandle *Handle() const { return m_handle.get(); }

    const TLogicalPalette &LogicalPalette() const { return m_logicalPalette; }

    // Red in bits 0-7, green 8-15, blue 16-23, flags 24-31.
    quint32 GetEntry(int index) const;

    // The 256 entries as an opaque colour table, for 8-bit images.
    QList<QRgb> ColorTable() const;

    // Copies the middle 236 entries from the colour table of an 8-bit image. Entries the
    // image's table does not supply are left as they are.
    void LoadFromBitmap(const QImage &bitmap);
    void LoadFromColorTable(const QList<QRgb> &colorTable);
    // The image-control property: the same copy (the confirmation only shows while designing).
    void SetImagePalette(const QImage &image) { LoadFromBitmap(image); }

    // Copies another palette's text and flag; no source is ignored.
    void Assign(const TColorPalette *source);
    void Loaded() override;

    void UpdatePalette(bool rewriteText);

private:
    void ParseOwnEntries();
    void LoadSystemColors();
    void WriteEntries();

    bool m_entriesParsed = false;
    QStringList m_paletteEntries;
    TPalEntryFlag m_palEntryFlag = TPalEntryFlag::pcNoCollapse;
    quint8 m_entryFlagValue = 4;
    std::unique_ptr<TPaletteHandle> m_handle;
    TLogicalPalette m_logicalPalette;
};
