/*
 * Decodes record fields on demand by assembling bytes with shifts, so neither the host's byte
 * order nor the record's alignment matters.
 */
#include "canvas/VS_CanvasRecord.h"

#include <bit>

namespace {

std::uint32_t GetInt(const std::uint8_t* at) noexcept {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

}  // namespace

// Skips the four kind bytes, so field n starts at byte 4 + 4n of the record: a group's kId, field
// 6, is at byte 28. Callers must stay within SizeOf(kind).
VS_CanvasRecord::VS_CanvasRecord(const std::uint8_t* record, std::size_t offset) noexcept
    : m_fields(record + 4), m_offset(offset), m_kind(static_cast<std::int32_t>(GetInt(record))) {}

std::int32_t VS_CanvasRecord::Int(int field) const noexcept {
    return static_cast<std::int32_t>(GetInt(m_fields + field * 4));
}

float VS_CanvasRecord::Float(int field) const noexcept { return std::bit_cast<float>(GetInt(m_fields + field * 4)); }

VS_Vec3 VS_CanvasRecord::Vec(int field) const noexcept { return {Float(field), Float(field + 1), Float(field + 2)}; }

VS_Matrix4 VS_CanvasRecord::Matrix(int field) const noexcept {
    VS_Matrix4 m;
    float* values = m.Data();
    for (int i = 0; i < 16; ++i) values[i] = Float(field + i);
    return m;
}
