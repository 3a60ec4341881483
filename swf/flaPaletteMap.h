#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class flaDump;
class flaRead;

// One colour of the program's palettes that a style of an exported shape came from: its
// name, the name of its palette (shared with the map) and its 64-bit id, low word first.
struct flaPaletteColor {
    std::u16string colorName;
    const std::u16string* paletteName = nullptr;  // one of the map's names
    std::uint32_t colorId[2] = {0, 0};
    std::int32_t index = 0;  // position in the map's colour list
};

// The content of the program's own tag (flaTagCode::kOwnTag): for every style key of the
// exported shapes the palette colour it came from. Colours are held once per colour id; palette names once per
// name. Written as one "PAL1" chunk; read from "PAL1" or the older "PALT". Owned by the movie.
class flaPaletteMap {
public:
    static constexpr std::uint32_t kPal1 = 0x50414C31;  // 'P' 'A' 'L' '1' read big-endian
    static constexpr std::uint32_t kPalt = 0x50414C54;  // 'P' 'A' 'L' 'T'

    explicit flaPaletteMap(bool oldFormat = false) : m_oldFormat(oldFormat) {}
    flaPaletteMap(const flaPaletteMap&) = delete;
    flaPaletteMap& operator=(const flaPaletteMap&) = delete;

    [[nodiscard]] bool HasKey(std::uint32_t key) const { return m_entries.count(key) != 0; }
    // Nothing when the key is mapped already; a colour id met before shares its record.
    void AddEntry(std::uint32_t key, const std::uint32_t colorId[2], const std::u16string& colorName,
                  const std::u16string& paletteName);
    [[nodiscard]] const flaPaletteColor* FindByKey(std::uint32_t key) const;
    const std::u16string* InternName(const std::u16string& paletteName);

    // The "PAL1" chunk with its name and length.
    void WriteChunk(flaDump& dump) const;
    // A chunk's body after its name, bounded by the tag's end; a chunk whose length runs past
    // the tag is ignored, as are entries whose record index is not below the record count and
    // records that run past the chunk.
    void ReadChunk(flaRead& in);

    [[nodiscard]] bool IsOldFormat() const noexcept { return m_oldFormat; }
    [[nodiscard]] const std::map<std::uint32_t, flaPaletteColor*>& GetEntries() const noexcept { return m_entries; }
    [[nodiscard]] const std::vector<std::unique_ptr<flaPaletteColor>>& GetColors() const noexcept { return m_colors; }
    [[nodiscard]] int GetPaletteNameCount() const noexcept { return static_cast<int>(m_names.size()); }

private:
    std::map<std::uint32_t, flaPaletteColor*> m_entries;
    std::vector<std::unique_ptr<flaPaletteColor>> m_colors;
    std::vector<std::unique_ptr<std::u16string>> m_names;  // stable addresses
    bool m_oldFormat = false;
};
