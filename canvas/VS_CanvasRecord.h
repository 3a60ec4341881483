#pragma once
#include "canvas/VS_Matrix4.h"
#include "canvas/VS_Vec3.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A view on one record of a display object's stream: its kind, its byte offset and its
// fields, read as 4-byte little-endian values after the kind (field 0 follows the kind).
// Valid while the object is not changed.
class VS_CanvasRecord {
public:
    // Record kinds; the primitive kinds are the primitive type codes of the canvas.
    static constexpr std::int32_t kNone = 0;
    static constexpr std::int32_t kGroup = 1;             // GroupField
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
    static constexpr std::int32_t kShaderDraw = 20;  // ShaderDrawField
    static constexpr std::int32_t kEndClipDefinition = 21;
    static constexpr std::int32_t kSpare = 22;
    static constexpr std::int32_t kIndexedTriangles = 23;  // IndexedField up to kIndexedLineStrip
    static constexpr std::int32_t kIndexedFan = 24;
    static constexpr std::int32_t kIndexedStrip = 25;
    static constexpr std::int32_t kIndexedLines = 26;
    static constexpr std::int32_t kIndexedLineStrip = 27;
    static constexpr std::int32_t kTriangles = 28;  // ArrayField up to kPoints
    static constexpr std::int32_t kTriangleFan = 29;
    static constexpr std::int32_t kTriangleStrip = 30;
    static constexpr std::int32_t kLines = 31;
    static constexpr std::int32_t kLineStrip = 32;
    static constexpr std::int32_t kPoints = 33;
    static constexpr std::int32_t kScreenPoints = 34;    // ScreenPointsField
    static constexpr std::int32_t kTextureFill = 35;     // TextureFillField
    static constexpr std::int32_t kDrawTextureFill = 36;
    static constexpr std::int32_t kPolygon = 37;         // the first two of ArrayField
    static constexpr std::int32_t kPolygonContour = 38;  // the first two of ArrayField
    static constexpr std::int32_t kHook8 = 39;  // two points: Hook8Field
    static constexpr std::int32_t kHook1 = 40;
    static constexpr std::int32_t kHook2 = 41;
    static constexpr std::int32_t kHook5 = 42;
    static constexpr std::int32_t kHook3 = 43;
    static constexpr std::int32_t kHook4 = 44;
    static constexpr std::int32_t kHook6 = 45;  // colour
    static constexpr std::int32_t kHook7 = 46;  // colour

    // Field positions of the records of more than one field (a position counts 4-byte fields;
    // a point or box corner takes three, a matrix sixteen). Single-field records use field 0.
    enum class GroupField : int { kMin = 0, kMax = 3, kId = 6, kFlags = 7, kEnd = 8 };  // kEnd: offset of its end
    enum class TextureFillField : int { kMin = 0, kMax = 3, kKey = 6, kColorIndex = 7, kMatrix = 8 };
    enum class ShaderDrawField : int { kKey = 0, kMin = 1, kMax = 4 };
    enum class Hook8Field : int { kFirst = 0, kSecond = 3 };
    enum class IndexedField : int { kIndexCount = 0, kFirstIndex = 1, kFirstColor = 2, kColorCount = 3 };
    enum class ArrayField : int {
        kVertexCount = 0,
        kFirstVertex = 1,
        kFirstTexCoord = 2,
        kTexture = 3,  // index into the object's textures; 0: none
        kFirstColor = 4,
        kColorCount = 5,
    };
    enum class ScreenPointsField : int { kVertexCount = 0, kFirstVertex = 1, kFirstColor = 2 };

    [[nodiscard]] static constexpr bool IsIndexedPrimitive(std::int32_t kind) noexcept {
        return kind >= kIndexedTriangles && kind <= kIndexedLineStrip;
    }
    [[nodiscard]] static constexpr bool IsArrayPrimitive(std::int32_t kind) noexcept {
        return kind >= kTriangles && kind <= kPoints;
    }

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
    // The same by a field's name.
    template <typename Field>
        requires std::is_enum_v<Field>
    [[nodiscard]] std::int32_t Int(Field field) const noexcept {
        return Int(static_cast<int>(field));
    }
    template <typename Field>
        requires std::is_enum_v<Field>
    [[nodiscard]] VS_Vec3 Vec(Field field) const noexcept {
        return Vec(static_cast<int>(field));
    }
    template <typename Field>
        requires std::is_enum_v<Field>
    [[nodiscard]] VS_Matrix4 Matrix(Field field) const noexcept {
        return Matrix(static_cast<int>(field));
    }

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
    case kScreenPoints:
        return 16;
    case kPolygon:
    case kPolygonContour:
        return 12;
    default:
        return IsIndexedPrimitive(kind) || IsArrayPrimitive(kind) ? 28 : 4;
    }
}
