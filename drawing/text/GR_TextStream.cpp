/*
 * Reads, edits and builds the tagged records of a rich-text byte stream in place. A reader starts
 * at byte 0, asks RecordSize for the record's length, handles a run through RunLength and RunChar
 * or a format record through ApplyRecord, then moves on by that length. Only RecordSize checks
 * bounds; the other readers and WriteUInt32 index the bytes directly, so a position must have
 * passed it first. The static makers return loose bytes that join the stream through Insert.
 */
#include "drawing/text/GR_TextStream.h"

namespace {
// Bytes of each format record, by tag (the run's size depends on its length).
constexpr std::size_t kRecordBytes[GR_TextStream::kLastTag + 1] = {0, 1, 1, 1, 1, 5, 1, 1, 1, 1, 1, 1, 5, 9, 5};
}  // namespace

// A tag is tested against kLastTag before it indexes the size table, and a record must fit in the
// bytes left, so a walk that stops on an empty result never reads past the end.
std::optional<std::size_t> GR_TextStream::RecordSize(std::size_t pos) const noexcept {
    if (pos >= m_bytes.size()) return std::nullopt;
    const std::uint8_t tag = m_bytes[pos];
    if (tag > kLastTag) return std::nullopt;
    const std::size_t left = m_bytes.size() - pos;
    if (tag != kRun) return kRecordBytes[tag] <= left ? std::optional(kRecordBytes[tag]) : std::nullopt;
    // The length field may be read only once all five header bytes are known to exist.
    if (left < kRunHeaderBytes) return std::nullopt;
    // Computed in 64 bits: a stored length of 4294967295 gives 8589934595 bytes, which 32 bits
    // would wrap to a small size that seems to fit.
    const std::uint64_t size = kRunHeaderBytes + 2 * static_cast<std::uint64_t>(RunLength(pos));
    return size <= left ? std::optional(static_cast<std::size_t>(size)) : std::nullopt;
}

char16_t GR_TextStream::RunChar(std::size_t pos, std::size_t index) const noexcept {
    const std::size_t at = pos + kRunHeaderBytes + 2 * index;
    return static_cast<char16_t>(m_bytes[at] | (m_bytes[at + 1] << 8));
}

void GR_TextStream::ApplyRecord(std::size_t pos, GR_TextFormat& format) const noexcept {
    switch (m_bytes[pos]) {
    case kBoldOn: format.bold = true; break;
    case kBoldOff: format.bold = false; break;
    case kItalicOn: format.italic = true; break;
    case kItalicOff: format.italic = false; break;
    case kSize: format.size = static_cast<std::int32_t>(ReadUInt32(pos + 1)); break;
    case kVariantAOn: format.variantA = true; format.variantB = false; break;
    // Off touches its own flag only; variant B keeps its state.
    case kVariantAOff: format.variantA = false; break;
    case kVariantBOn: format.variantB = true; format.variantA = false; break;
    case kVariantBOff: format.variantB = false; break;
    case kKerningOn: format.kerning = true; break;
    case kKerningOff: format.kerning = false; break;
    case kSpacing: format.spacing = static_cast<std::int32_t>(ReadUInt32(pos + 1)); break;
    case kColor: format.colorId = ReadUInt64(pos + 1); break;
    case kFont: format.font = static_cast<std::int32_t>(ReadUInt32(pos + 1)); break;
    default: break;
    }
}

std::uint32_t GR_TextStream::ReadUInt32(std::size_t pos) const noexcept {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(m_bytes[pos + i]) << (8 * i);
    return value;
}

std::uint64_t GR_TextStream::ReadUInt64(std::size_t pos) const noexcept {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(m_bytes[pos + i]) << (8 * i);
    return value;
}

void GR_TextStream::WriteUInt32(std::size_t pos, std::uint32_t value) noexcept {
    for (std::size_t i = 0; i < 4; ++i) m_bytes[pos + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A pos equal to the size appends. Offsets held elsewhere are not shifted, which is why
// ConvertFonts places its cursor anew after inserting.
void GR_TextStream::Insert(std::size_t pos, const std::vector<std::uint8_t>& bytes) {
    m_bytes.insert(m_bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.begin(), bytes.end());
}

void GR_TextStream::Erase(std::size_t pos, std::size_t count) {
    const auto first = m_bytes.begin() + static_cast<std::ptrdiff_t>(pos);
    m_bytes.erase(first, first + static_cast<std::ptrdiff_t>(count));
}

std::vector<std::uint8_t> GR_TextStream::Value32(Tag tag, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

std::vector<std::uint8_t> GR_TextStream::Value64(Tag tag, std::uint64_t value) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(tag)};
    for (std::size_t i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return bytes;
}

// Gives the five header bytes only; the caller supplies the characters, two bytes each. A length
// of 300 gives 00 2C 01 00 00.
std::vector<std::uint8_t> GR_TextStream::RunHeader(std::uint32_t length) {
    std::vector<std::uint8_t> bytes = Value32(kRun, 0);
    for (std::size_t i = 0; i < 4; ++i) bytes[1 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    return bytes;
}
