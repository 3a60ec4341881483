#pragma once
#include "render/canvas/VS_Matrix4.h"
#include "render/canvas/VS_Shader.h"
#include "render/canvas/VS_Vec3.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>
#include <vector>

class VS_Canvas;
class VS_ColorTransform;

// One entry of a display object's key-colour table: the colour (and shader) that replaces
// the recorded colour of every group carrying the key.
struct VS_KeyColor {
    std::int32_t key = 0;
    CM_ColorRGBA color;
    std::int32_t shaderKey = 0;
};

// One recorded canvas operation of a display object.
struct VS_CanvasRecord {
    enum class Kind : std::uint8_t {
        BlendMode,          // key: the mode
        BeginGroup,         // lo, hi, key, flags; count: records up to the matching EndGroup
        EndGroup,           // count: primitives the group holds
        BeginFill,          // lo, hi (texture space), key: shader key, first: matrix index
        EndFill,
        BeginTriangleBatch,
        AddVertices,        // first, count: batch vertices
        EndTriangleBatch,
        Color,              // color
        LineStrip,          // first, count: vertices
        TriangleFan,        // first, count: vertices
        IndexedTriangles,   // first, count: indices into the current batch
        BeginClip,          // key: invert
        EndClipDefinition,
        EndClip,            // lo, hi
    };
    Kind kind = Kind::Color;
    std::int32_t key = 0;
    std::int32_t flags = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    CM_ColorRGBA color;
    VS_Vec3 lo;
    VS_Vec3 hi;
};

// A display object: canvas operations recorded once (VS_Canvas::BeginObject .. EndObject)
// and drawn any number of times. Primitives sit in groups that carry a box, a key and flags:
// a draw shows a group only when its flags share a bit with the draw options and its box is
// not wholly outside the clip volume, and gives the group the colour of its key from the
// key-colour table when the object has one. Shared through the texture registry.
class VS_CanvasObj : public VS_Shader {
public:
    VS_CanvasObj() = default;

    using VS_Shader::Draw;

    // Draws the recorded operations on the canvas (the rendering context's canvas); colours
    // go through the transform when one is given.
    void Draw(VS_Canvas& canvas, VS_ColorTransform* transform, std::int32_t options);

    // Set by a picking pass when the key colours no longer show the palette's colours.
    void SetKeyColorsChanged(bool changed) noexcept { m_keyColorsChanged = changed; }
    [[nodiscard]] bool GetKeyColorsChanged() const noexcept { return m_keyColorsChanged; }
    // Set by the cache manager when it released the object's data.
    [[nodiscard]] bool IsMemoryReleased() const noexcept { return IsUnloaded(); }

    // Sorted by key; the first entry of a key holds.
    void SetKeyColorTable(std::vector<VS_KeyColor> table);
    [[nodiscard]] const std::vector<VS_KeyColor>& GetKeyColorTable() const noexcept { return m_keyColors; }
    // The table entry of the key; null when there is none.
    [[nodiscard]] const VS_KeyColor* FindKeyColor(std::int32_t key) const;

    [[nodiscard]] const std::vector<VS_CanvasRecord>& GetRecords() const noexcept { return m_records; }
    [[nodiscard]] const std::vector<VS_Vec3>& GetVertices() const noexcept { return m_vertices; }
    [[nodiscard]] const std::vector<VS_Vec3>& GetBatchVertices() const noexcept { return m_batchVertices; }
    [[nodiscard]] const std::vector<std::int32_t>& GetIndices() const noexcept { return m_indices; }
    [[nodiscard]] const std::vector<VS_Matrix4>& GetFillMatrices() const noexcept { return m_fillMatrices; }
    // Records of the kind.
    [[nodiscard]] std::size_t Count(VS_CanvasRecord::Kind kind) const;

private:
    friend class VS_Canvas;

    std::vector<VS_CanvasRecord> m_records;
    std::vector<VS_Vec3> m_vertices;
    std::vector<VS_Vec3> m_batchVertices;
    std::vector<std::int32_t> m_indices;
    std::vector<VS_Matrix4> m_fillMatrices;
    std::vector<VS_KeyColor> m_keyColors;
    // Recording state.
    std::vector<std::size_t> m_openGroups;
    std::size_t m_openPrimitive = SIZE_MAX;
    std::uint32_t m_batchBase = 0;
    bool m_keyColorsChanged = false;
};

using VS_CanvasObjRef = UT_SharePtr<VS_CanvasObj>;
