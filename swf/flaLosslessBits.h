#pragma once
#include <cstdint>
#include <vector>

class flaDump;
class flaRead;

// A lossless bitmap of an SWF movie (DefineBitsLossless or DefineBitsLossless2): the header
// fields and the zlib-compressed pixel data. The id is -1 until the movie assigns one. Owned
// by its movie.
class flaLosslessBits {
public:
    static constexpr std::uint16_t kHeaderLossless = 0x053F;
    static constexpr std::uint16_t kHeaderLossless2 = 0x093F;
    static constexpr std::uint8_t kColorMapped = 3;
    static constexpr std::uint8_t kRgb15 = 4;
    static constexpr std::uint8_t kRgb32 = 5;

    flaLosslessBits() = default;
    flaLosslessBits(const flaLosslessBits&) = delete;
    flaLosslessBits& operator=(const flaLosslessBits&) = delete;
    virtual ~flaLosslessBits() = default;

    // Under the header of DefineBitsLossless (kHeaderLossless) or 2 (kHeaderLossless2).
    virtual void Write(flaDump& dump, std::uint16_t header);
    void Write(flaDump& dump) { Write(dump, kHeaderLossless); }
    void Read(flaRead& in);

    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    void SetId(std::int32_t id) noexcept { m_id = id; }

    std::int32_t sizeCategory = 0;
    std::uint8_t format = kRgb32;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t colorCount = 1;  // colour-table entries; 1 for formats without a table
    std::vector<std::uint8_t> data;

private:
    std::int32_t m_id = -1;
};
