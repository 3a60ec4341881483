#pragma once
#include "drawing/text/GR_TextFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A rich-text stream: records that each begin with a tag byte, values little-endian.
//   0 text run: uint32 n, then n UTF-16 units      1/2 bold on/off     3/4 italic on/off
//   5 size: int32                                   6/7 variant A on/off (A on clears B)
//   8/9 variant B on/off (B on clears A)            10/11 kerning on/off
//   12 letter spacing: int32   13 colour id: uint64   14 font index: int32
// A tag above 14, or a record cut short by the end, makes the stream malformed from there.
class GR_TextStream {
public:
    enum Tag : std::uint8_t {
        kRun = 0, kBoldOn, kBoldOff, kItalicOn, kItalicOff, kSize, kVariantAOn, kVariantAOff,
        kVariantBOn, kVariantBOff, kKerningOn, kKerningOff, kSpacing, kColor, kFont, kLastTag = kFont
    };
    static constexpr std::size_t kRunHeaderBytes = 5;

    GR_TextStream() = default;
    explicit GR_TextStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    [[nodiscard]] const std::vector<std::uint8_t>& GetBytes() const noexcept { return m_bytes; }
    [[nodiscard]] std::vector<std::uint8_t>& GetBytes() noexcept { return m_bytes; }
    [[nodiscard]] std::size_t GetSize() const noexcept { return m_bytes.size(); }
    void Clear() noexcept { m_bytes.clear(); }

    // Size in bytes of the record at pos; empty when it is malformed or pos is at the end.
    [[nodiscard]] std::optional<std::size_t> RecordSize(std::size_t pos) const noexcept;
    [[nodiscard]] bool IsRun(std::size_t pos) const noexcept { return pos < m_bytes.size() && m_bytes[pos] == kRun; }
    // Characters of the run at pos (whose record the caller has checked).
    [[nodiscard]] std::uint32_t RunLength(std::size_t pos) const noexcept { return ReadUInt32(pos + 1); }
    [[nodiscard]] char16_t RunChar(std::size_t pos, std::size_t index) const noexcept;
    // Applies the format record at pos (checked by the caller) to format.
    void ApplyRecord(std::size_t pos, GR_TextFormat& format) const noexcept;

    [[nodiscard]] std::uint32_t ReadUInt32(std::size_t pos) const noexcept;
    [[nodiscard]] std::uint64_t ReadUInt64(std::size_t pos) const noexcept;
    void WriteUInt32(std::size_t pos, std::uint32_t value) noexcept;
    void Insert(std::size_t pos, const std::vector<std::uint8_t>& bytes);
    void Erase(std::size_t pos, std::size_t count);

    // Record makers.
    [[nodiscard]] static std::vector<std::uint8_t> Toggle(Tag tag) { return {static_cast<std::uint8_t>(tag)}; }
    [[nodiscard]] static std::vector<std::uint8_t> Value32(Tag tag, std::int32_t value);
    [[nodiscard]] static std::vector<std::uint8_t> Value64(Tag tag, std::uint64_t value);
    [[nodiscard]] static std::vector<std::uint8_t> RunHeader(std::uint32_t length);

    bool operator==(const GR_TextStream&) const = default;

private:
    std::vector<std::uint8_t> m_bytes;
};
