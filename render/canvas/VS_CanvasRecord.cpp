/*
 * Decodes one record from raw bytes: the constructor reads the kind from the first four, and the
 * accessors read the fields behind it through GetInt. Float reinterprets the assembled bits and
 * does not convert the number. No accessor checks the field index, so the caller must pick fields
 * that the record's kind has.
 */
#include "render/canvas/VS_CanvasRecord.h"

#include <bit>

namespace {

// Primitive kinds, the canvas's primitive type codes.
constexpr std::int32_t kFirstPrimitiveKind = 23;  // indexed triangles
constexpr std::int32_t kLastArrayKind = 33;       // points
constexpr std::int32_t kScreenPointsKind = 34;
constexpr std::int32_t kPolygonKind = 37;
constexpr std::int32_t kPolygonContourKind = 38;

// Assembling byte by byte needs no alignment and gives the same value on any host: 01 02 00 00
// gives 513. Each byte is widened to unsigned first, so shifting a high byte by 24 cannot overflow
// a signed int.
std::uint32_t GetInt(const std::uint8_t* at) noexcept {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

}  // namespace

std::size_t VS_CanvasRecord::SizeOf(std::int32_t kind) noexcept {
    switch (kind) {
    case kGroup:
        // Four bytes of kind plus nine fields: two points, id, flags and end offset, so Int
        // accepts 0 to 8 here.
        return 40;
    case kMultiplyModelView:
    case kModelView:
    case kMultiplyProjection:
    case kProjection:
        return 68;
    case kDepthFunc:
    case kBlending:
    case kExtraFlag:
    case kLineWidth:
    case kPointSize:
    case kAntialiasing:
    case kBlendMode:
    case kBeginClip:
    case kHook6:
    case kHook7:
        return 8;
    case kShaderDraw:
        return 32;
    case kTextureFill:
        return 100;
    case kHook8:
        return 28;
    case kScreenPointsKind:
        return 16;
    case kPolygonKind:
    case kPolygonContourKind:
        return 12;
    default:
        return kind >= kFirstPrimitiveKind && kind <= kLastArrayKind ? 28 : 4;
    }
}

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
