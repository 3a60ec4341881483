#include "platform/UT_SquareRegionReader.h"

namespace {

constexpr std::size_t kRecordSize = 5;
constexpr std::size_t kFirstRecord = 1;  // after the cell exponent byte
constexpr std::uint8_t kReaderTerminatorLevel = 255;
// Largest shift that keeps sides and corners far inside 64 bits: a cell side below 2^30
// times at most 2^30 cells, times a 16-bit coordinate.
constexpr int kMaxShift = 30;

std::uint32_t readUInt16(const std::uint8_t* bytes) noexcept {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8);
}

}  // namespace

UT_SquareRegionReader::UT_SquareRegionReader(std::span<const std::uint8_t> encoded) noexcept
    : m_encoded(encoded), m_position(encoded.empty() ? 0 : kFirstRecord) {}

UT_SquareRegionReader::Square UT_SquareRegionReader::GetSquare() const noexcept {
    if (AtEnd() || m_encoded.size() - m_position < kRecordSize) return {};
    const std::uint8_t* record = m_encoded.data() + m_position;
    const int level = record[0];
    const int cellExponent = m_encoded[0];
    if (level == kReaderTerminatorLevel) return {};
    if (cellExponent < 2 || cellExponent > kMaxShift || level < cellExponent || level - cellExponent > kMaxShift)
        return {};
    const std::int64_t cellSide = (std::int64_t{1} << cellExponent) - 2;
    Square square;
    square.first = static_cast<std::int64_t>(readUInt16(record + 1)) * cellSide;
    square.second = static_cast<std::int64_t>(readUInt16(record + 3)) * cellSide;
    square.side = cellSide << (level - cellExponent);
    return square;
}

void UT_SquareRegionReader::Advance() noexcept {
    if (AtEnd()) return;
    const std::size_t left = m_encoded.size() - m_position;
    m_position += left < kRecordSize ? left : kRecordSize;
    if (AtEnd() || m_encoded[m_position] == kReaderTerminatorLevel) m_position = m_encoded.size();
}
