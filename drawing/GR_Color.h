#pragma once
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Matrix2d.h"

#include "persistence/CPersistentObjBase.h"

#include "platform/UT_SharePtr.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>

class CM_BaseColorObj;
class CM_PaletteListInterface;

// Fill colour of one side of a stroke: a shared reference to a palette colour by id, with
// the mapping of a texture's or gradient's unit space into model space. Reference counted:
// strokes, coloured paths and tools hold it through UT_SharePtr, and the last holder's
// release deletes it. Persistent type 205, "GR_Color"; archives write it as a shared object.
class GR_Color : public CPersistentObjBase, public UT_ShareBase {
public:
    static constexpr std::uint16_t kTypeId = 205;
    // From this file-format version the mapping is stored as a matrix; before it, as the
    // two end points of a gradient line.
    static constexpr std::int32_t kMatrixVersion = 32;

    // The id with all bits set: no colour.
    [[nodiscard]] static UT_UniqueId NoColorId() noexcept { return UT_UniqueId(-1); }

    // No colour, identity matrix, not mapped.
    GR_Color() = default;
    // Identity matrix, not mapped.
    explicit GR_Color(const UT_UniqueId& colorId) : m_colorId(colorId) {}
    // Mapped by the matrix.
    GR_Color(const UT_UniqueId& colorId, const GR_Matrix2d& matrix) : m_colorId(colorId), m_matrix(matrix), m_mapped(true) {}
    // The reference to a palette colour object: its id (no colour without one), the identity
    // and no mapping; a texture is mapped, scaled by ten times the width and height of the
    // pixel map of its first (lowest) version. A texture without versions or without a
    // pixel map stays unmapped.
    explicit GR_Color(const CM_BaseColorObj* colorObject);

    // New references, counted for the caller.
    [[nodiscard]] static UT_SharePtr<GR_Color> CreateFromId(const UT_UniqueId& colorId);
    [[nodiscard]] static UT_SharePtr<GR_Color> CreateMapped(const UT_UniqueId& colorId, const GR_Matrix2d& matrix);
    // The colour's id with its matrix followed by the given one, mapped; without a colour,
    // no colour mapped by the given matrix.
    // A new reference to GR_Color(colorObject).
    [[nodiscard]] static UT_SharePtr<GR_Color> NewColorRef(const CM_BaseColorObj* colorObject);
    [[nodiscard]] static UT_SharePtr<GR_Color> CreateTransformed(const GR_Color* color, const GR_Matrix2d& matrix);

    [[nodiscard]] const UT_UniqueId& GetColorId() const noexcept { return m_colorId; }
    [[nodiscard]] const GR_Matrix2d& GetTextureMatrix() const noexcept { return m_matrix; }
    [[nodiscard]] bool IsMapped() const noexcept { return m_mapped; }
    // Creation order of colour objects: the identity that fixed orders of colours use, so
    // that they repeat from run to run. GUI thread only.
    [[nodiscard]] std::uint64_t GetSerial() const noexcept { return m_serial; }
    // By serial, then address (copies keep their serial).
    [[nodiscard]] static bool LessBySerial(const GR_Color* a, const GR_Color* b) noexcept;

    // Whether the two references draw alike in the scene `context` of the palette list: the
    // same id and kind; a texture or a gradient also needs equal matrices (a solid colour
    // ignores them). Without a palette list every id counts as a solid colour.
    [[nodiscard]] bool Equals(const GR_Color& other, const CM_PaletteListInterface* paletteList,
                              std::int32_t context) const;

    // Version 32 on: bool mapped, six doubles of the matrix, colour id. Before: four doubles
    // of a gradient line, then the colour id; mapped when any of them is not zero.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

private:
    static std::uint64_t NextSerial() noexcept;

    UT_UniqueId m_colorId = NoColorId();
    GR_Matrix2d m_matrix;
    bool m_mapped = false;
    std::uint64_t m_serial = NextSerial();
};

// Gradient kinds of palette colours.
inline constexpr std::int32_t kGradientSolid = 0;
inline constexpr std::int32_t kGradientRadial = 2;

// The default placement of a fill over a box: for a radial gradient (kind 2) the square
// -1..1 covers the box; for any other kind x from 0 to 1 spans the box's width, centred on
// its middle height.
[[nodiscard]] GR_Matrix2d GR_MakeDefaultFillMatrix(const GR_BoundingBox& box, std::int32_t gradientKind);
// The mapping whose unit x axis runs from start to end.
[[nodiscard]] GR_Matrix2d GR_MakeGradientLineMatrix(GR_Point2d start, GR_Point2d end);
// 0 below 0, 255 above 255, otherwise the value truncated.
[[nodiscard]] std::int32_t GR_ColorClampChannel(float value) noexcept;
