#pragma once
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>

class CPersistentObjBase;
class DB_Archive;

// Record of one colour that a drawing uses, stored with the drawing so that a project which
// lacks the colour can recover it: the colour or texture entry itself, the version id under
// which it was used, and the palette and flavour it came from.
// The colour object is held, not owned: whoever fills the record (Load, or a palette-list
// lookup) decides its fate; a loaded one is handed on to the palette list's recovery or
// deleted by the reader. Destroying the record never deletes it.
class CM_ColorReference {
public:
    // File-format versions from which the optional fields are stored.
    static constexpr std::int32_t kPaletteFlagVersion = 58;
    static constexpr std::int32_t kVersionIdVersion = 55;
    static constexpr std::int32_t kFlavourNameVersion = 56;

    CM_ColorReference() = default;
    CM_ColorReference(UT_String paletteName, CPersistentObjBase* color, const UT_UniqueId& version,
                      UT_String flavourName, std::uint8_t paletteFlag = 0);

    [[nodiscard]] CPersistentObjBase* GetColor() const noexcept { return m_color; }
    void SetColor(CPersistentObjBase* color) noexcept { m_color = color; }
    [[nodiscard]] const UT_UniqueId& GetVersion() const noexcept { return m_version; }
    void SetVersion(const UT_UniqueId& version) noexcept { m_version = version; }
    [[nodiscard]] const UT_String& GetPaletteName() const noexcept { return m_paletteName; }
    void SetPaletteName(UT_String name) { m_paletteName = std::move(name); }
    [[nodiscard]] std::uint8_t GetPaletteFlag() const noexcept { return m_paletteFlag; }
    void SetPaletteFlag(std::uint8_t flag) noexcept { m_paletteFlag = flag; }
    [[nodiscard]] const UT_String& GetFlavourName() const noexcept { return m_flavourName; }
    void SetFlavourName(UT_String name) { m_flavourName = std::move(name); }

    // Palette name; palette flag byte (version 58 on); the colour as a persistent object;
    // the version id (version 55 on); the flavour name (version 56 on). Store writes the
    // form of the archive's version (before 55 with the recorded version as the colour's
    // current one) and refuses (IDS_DB_UNEXPECTED_DATA) a record without a registered
    // colour object.
    void Store(DB_Archive& archive) const;
    // Reads the stored form of the archive's version; the record takes the new colour object
    // (ownership passes to the caller) only when the whole record was read. Before version 55
    // the version id is the colour's legacy current version; before 56 the flavour name is
    // empty; before 58 the flag is 0.
    void Load(DB_Archive& archive);

private:
    CPersistentObjBase* m_color = nullptr;
    UT_UniqueId m_version;
    UT_String m_paletteName;
    std::uint8_t m_paletteFlag = 0;
    UT_String m_flavourName;
};
