#pragma once
#include "render/canvas/VS_Matrix4.h"
#include "render/canvas/VS_Vec3.h"

#include <cstddef>
#include <cstdint>

// A view on one record of a display object's stream: its kind, its byte offset and its
// fields, read as 4-byte little-endian values after the kind (field 0 follows the kind).
// Valid while the object is not changed.
class VS_CanvasRecord {
public:
    // Record kinds; the primitive kinds are the primitive type codes of the canvas (23 to 34,
    // 37, 38).
    static constexpr std::int32_t kNone = 0;
    static constexpr std::int32_t kGroup = 1;             // min, max, id, flags, offset of the end
    static constexpr std::int32_t kEndGroup = 2;
    static constexpr std::int32_t kPushMatrices = 3;
    static constexpr std::int32_t kPopMatrices = 4;
    static constexpr std::int32_t kMultiplyModelView = 5;  // matrix
    static constexpr std::int32_t kModelView = 6;          // matrix
    static constexpr std::int32_t kMultiplyProjection = 7;  // matrix
    static constexpr std::int32_t kProjection = 8;         // matrix
    static constexpr std::int32_t kPushState = 9;
    static constexpr std::int32_t kPopState = 10;
    static constexpr std::int32_t kDepthFunc = 11;   // code
    static constexpr std::int32_t kBlending = 12;    // byte
    static constexpr std::int32_t kExtraFlag = 13;   // byte
    static constexpr std::int32_t kLineWidth = 14;   // float
    static constexpr std::int32_t kPointSize = 15;   // float
    static constexpr std::int32_t kAntialiasing = 16;  // byte
    static constexpr std::int32_t kBlendMode = 17;   // code
    static constexpr std::int32_t kBeginClip = 18;   // byte: mask only
    static constexpr std::int32_t kEndClip = 19;
    static constexpr std::int32_t kShaderDraw = 20;  // key, min, max
    static constexpr std::int32_t kEndClipDefinition = 21;
    static constexpr std::int32_t kSpare = 22;
    static constexpr std::int32_t kTextureFill = 35;      // min, max, key, colour index, matrix
    static constexpr std::int32_t kDrawTextureFill = 36;
    static constexpr std::int32_t kHook8 = 39;  // two points
    static constexpr std::int32_t kHook1 = 40;
    static constexpr std::int32_t kHook2 = 41;
    static constexpr std::int32_t kHook5 = 42;
    static constexpr std::int32_t kHook3 = 43;
    static constexpr std::int32_t kHook4 = 44;
    static constexpr std::int32_t kHook6 = 45;  // colour
    static constexpr std::int32_t kHook7 = 46;  // colour

    // Bytes a record of the kind takes, the kind included (4 for an unknown kind).
    // Defined here: the recording asks it for every record it appends.
    [[nodiscard]] static constexpr std::size_t SizeOf(std::int32_t kind) noexcept;

    VS_CanvasRecord(const std::uint8_t* record, std::size_t offset) noexcept;

    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] std::size_t GetOffset() const noexcept { return m_offset; }
    [[nodiscard]] std::int32_t Int(int field) const noexcept;
    [[nodiscard]] float Float(int field) const noexcept;
    // Three floats from the field on.
    [[nodiscard]] VS_Vec3 Vec(int field) const noexcept;
    // Sixteen floats from the field on.
    [[nodiscard]] VS_Matrix4 Matrix(int field) const noexcept;
    // The lowest byte of the field.
    [[nodiscard]] std::uint8_t Byte(int field) const noexcept { return m_fields[field * 4]; }

private:
    const std::uint8_t* m_fields;
    std::size_t m_offset;
    std::int32_t m_kind;
};

constexpr std::size_t VS_CanvasRecord::SizeOf(std::int32_t kind) noexcept {
    switch (kind) {
    case kGroup:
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
    case 34:  // screen points
        return 16;
    case 37:  // polygon
    case 38:  // polygon contour
        return 12;
    default:  // the primitives from indexed triangles (23) to points (33)
        return kind >= 23 && kind <= 33 ? 28 : 4;
    }
}
