#pragma once
#include "canvas/VS_CanvasObj.h"
#include "canvas/VS_CanvasTextureObj.h"
#include "canvas/VS_Matrix4.h"
#include "canvas/VS_Vec3.h"

#include "platform/CM_ColorRGBA.h"
#include "platform/UT_SharePtr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class BM_UncompressedBitmap;
class VS_RenderContext;
class VS_ColorTransform;

// One entry of a canvas's render-state stack.
struct VS_RenderState {
    std::int32_t depthFunc = 0;
    bool matricesOnly = false;
    bool depthTest = false;
    bool depthFuncEnabled = false;
    bool blending = false;
    bool antialiasing = false;
    VS_Matrix4 modelView;
    VS_Matrix4 projection;
};

// The base of every canvas: drawing code begins a primitive, adds vertices, colours, texture
// coordinates and indices and ends it. With nothing being recorded, ending a primitive draws
// it at once through the canvas's array operations; between BeginObject and EndObject the
// same calls, and the set-or-record render-state operations, are appended to a display
// object instead, which the renderers cache and replay. It declares the first 42 virtual
// operations of the canvas (VS_Canvas gives what the base does with each); the builder
// operations themselves are virtual only so that a test canvas can watch them, and an
// override calls the builder's first.
class VS_CanvasObjBuilder {
public:
    // Primitive type codes: the kinds of their records.
    static constexpr std::int32_t kIndexedTriangles = VS_CanvasRecord::kIndexedTriangles;
    static constexpr std::int32_t kIndexedFan = VS_CanvasRecord::kIndexedFan;
    static constexpr std::int32_t kIndexedStrip = VS_CanvasRecord::kIndexedStrip;
    static constexpr std::int32_t kIndexedLines = VS_CanvasRecord::kIndexedLines;
    static constexpr std::int32_t kIndexedLineStrip = VS_CanvasRecord::kIndexedLineStrip;
    static constexpr std::int32_t kTriangles = VS_CanvasRecord::kTriangles;
    static constexpr std::int32_t kTriangleFan = VS_CanvasRecord::kTriangleFan;
    static constexpr std::int32_t kTriangleStrip = VS_CanvasRecord::kTriangleStrip;
    static constexpr std::int32_t kLines = VS_CanvasRecord::kLines;
    static constexpr std::int32_t kLineStrip = VS_CanvasRecord::kLineStrip;
    static constexpr std::int32_t kPoints = VS_CanvasRecord::kPoints;
    static constexpr std::int32_t kScreenPoints = VS_CanvasRecord::kScreenPoints;
    static constexpr std::int32_t kPolygon = VS_CanvasRecord::kPolygon;
    static constexpr std::int32_t kPolygonContour = VS_CanvasRecord::kPolygonContour;

    // Depth function codes.
    static constexpr std::int32_t kDepthLess = 0;
    static constexpr std::int32_t kDepthLessOrEqual = 1;
    static constexpr std::int32_t kDepthEqual = 2;
    static constexpr std::int32_t kDepthGreater = 3;
    static constexpr std::int32_t kDepthAlways = 4;
    static constexpr std::int32_t kDepthNever = 5;

    VS_CanvasObjBuilder();
    VS_CanvasObjBuilder(const VS_CanvasObjBuilder&) = delete;
    VS_CanvasObjBuilder& operator=(const VS_CanvasObjBuilder&) = delete;
    VS_CanvasObjBuilder(VS_CanvasObjBuilder&&) = delete;
    VS_CanvasObjBuilder& operator=(VS_CanvasObjBuilder&&) = delete;

    // ---- Virtual operations 0 to 41, in slot order.
    virtual ~VS_CanvasObjBuilder();
    [[nodiscard]] virtual bool UsesObjectPath() const = 0;
    virtual void SetDepthTest(bool depthTest, bool depthFuncEnabled) = 0;
    virtual void RecordShaderDraw(std::int32_t key, const VS_Vec3& min, const VS_Vec3& max) = 0;
    virtual void DrawBitmap(const BM_UncompressedBitmap& pixelMap, float textureReductionRatio) = 0;
    virtual void SetVertexColorArrays(const VS_Vec3* vertices, const CM_ColorRGBA* colors) = 0;
    virtual void SetVertexArrayColor(const VS_Vec3* vertices, std::int32_t count, CM_ColorRGBA color) = 0;
    virtual void SetColor(CM_ColorRGBA color) = 0;
    virtual void ResetArrays() = 0;
    virtual void DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first, const VS_TexCoord* texCoords,
                            VS_CanvasTextureObj* texture) = 0;
    virtual void DrawElements(std::int32_t type, std::int32_t count, const std::int32_t* indices) = 0;
    virtual void DrawScreenPoints(std::int32_t count, const VS_Vec3* points, const CM_ColorRGBA* colors) = 0;
    virtual void DrawPoints(std::int32_t count, std::int32_t colorCount, const VS_Vec3* points,
                            const CM_ColorRGBA* colors) = 0;
    virtual void LoadProjectionMatrix(const VS_Matrix4& matrix) = 0;
    virtual void LoadModelViewMatrix(const VS_Matrix4& matrix) = 0;
    virtual void SetDepthFunc(std::int32_t code) = 0;
    virtual void SetBlendMode(std::int32_t code) = 0;
    virtual void SetAntialiasing(bool on) = 0;
    virtual void SetBlendingEnabled(bool on) = 0;
    virtual void SetExtraFlag(bool flag) = 0;
    virtual void SetLineWidthRaw(float width) = 0;
    virtual void SetPointSize(float size) = 0;
    virtual void GetProjectionMatrix(VS_Matrix4& out) const = 0;
    virtual void GetModelViewMatrix(VS_Matrix4& out) const = 0;
    [[nodiscard]] virtual bool IsDepthTestEnabled() const = 0;
    [[nodiscard]] virtual bool IsDepthFuncEnabled() const = 0;
    [[nodiscard]] virtual bool IsAntialiasingEnabled() const = 0;
    [[nodiscard]] virtual bool IsBlendingEnabled() const = 0;
    [[nodiscard]] virtual std::int32_t GetDepthFunc() const = 0;
    virtual void BeginClip(bool maskOnly) = 0;
    virtual void EndClipDefinition() = 0;
    virtual void EndClip() = 0;
    virtual void BeginTextureFill(VS_ColorTransform* transform, std::int32_t flags, std::int32_t key,
                                  const CM_ColorRGBA* color, const VS_Vec3& min, const VS_Vec3& max,
                                  const VS_Matrix4& matrix) = 0;
    virtual void DrawTextureFill(VS_ColorTransform* transform, std::int32_t flags, VS_RenderContext* context) = 0;
    virtual void ExtraHook1() = 0;
    virtual void ExtraHook2() = 0;
    virtual void ExtraHook3() = 0;
    virtual void ExtraHook4() = 0;
    virtual void ExtraHook5() = 0;
    virtual void ExtraHook6(const CM_ColorRGBA& color) = 0;
    virtual void ExtraHook7(const CM_ColorRGBA& color) = 0;
    virtual void ExtraHook8(const VS_Vec3& a, const VS_Vec3& b) = 0;

    // ---- Recording. BeginObject starts a new display object (an object already open is
    // dropped with a message); EndObject hands it over with the arrays gathered since (null
    // when none was begun) and returns to drawing at once.
    bool BeginObject(bool colorPerVertex);
    [[nodiscard]] UT_SharePtr<VS_CanvasObj> EndObject();
    [[nodiscard]] bool IsRecording() const noexcept { return static_cast<bool>(m_object); }
    // Draws the bitmap with the preferred texture reduction; outside a recording the drawing
    // goes into a scratch object that is dropped, so that only the texture preparation stays.
    void PrepareBitmap(const BM_UncompressedBitmap& pixelMap);

    // ---- Primitives.
    virtual void BeginPrimitive(std::int32_t type);
    void BeginTriangles() { BeginPrimitive(kTriangles); }
    virtual void BeginTriangleFan() { BeginPrimitive(kTriangleFan); }
    virtual void BeginTriangleStrip() { BeginPrimitive(kTriangleStrip); }
    void BeginLines() { BeginPrimitive(kLines); }
    virtual void BeginLineStrip() { BeginPrimitive(kLineStrip); }
    void BeginPoints() { BeginPrimitive(kPoints); }
    void BeginScreenPoints() { BeginPrimitive(kScreenPoints); }
    void BeginPolygon() { BeginPrimitive(kPolygon); }
    void BeginPolygonContour() { BeginPrimitive(kPolygonContour); }
    virtual void BeginIndexedTriangles() { BeginPrimitive(kIndexedTriangles); }
    void BeginIndexedFan() { BeginPrimitive(kIndexedFan); }
    void BeginIndexedStrip() { BeginPrimitive(kIndexedStrip); }
    void BeginIndexedLines() { BeginPrimitive(kIndexedLines); }
    virtual void AddVertex(const VS_Vec3& point);
    // The vertices in order, as AddVertex one by one would add them.
    virtual void AddVertices(const VS_Vec3* points, std::size_t count);
    // Points of two doubles (x, y), each a vertex with z = 0.
    void AddPoints2D(const double* xy, std::int32_t count);
    // Makes room in the object being recorded for what the caller is about to add: vertices,
    // colours, indices and bytes of records. Large objects then skip the copies (and the
    // memory touched twice) of arrays grown step by step. Nothing outside a recording.
    void ReserveRecording(std::size_t vertices, std::size_t colors, std::size_t indices, std::size_t recordBytes);
    void AddTexCoord(float u, float v);
    // Becomes the current colour (red and blue exchanged on a blue-first canvas) and, while a
    // primitive is open, belongs to it.
    virtual void AddColor(CM_ColorRGBA color);
    // Appends index + shared base + the primitive's vertex start.
    virtual void AddIndex(std::int32_t index);
    // The indices in order, as AddIndex one by one would add them.
    virtual void AddIndices(const std::int32_t* indices, std::size_t count);
    // Indices of every following indexed primitive count from the vertex count now, until
    // ClearIndexBase.
    void SetIndexBase();
    void ClearIndexBase() noexcept;
    // A primitive is textured with the first texture appended after it began.
    void SetTexture(const VS_CanvasTextureRef& texture);
    virtual void EndPrimitive();
    [[nodiscard]] CM_ColorRGBA GetCurrentColor() const noexcept { return m_currentColor; }

    // ---- Set-or-record operations: applied at once while nothing records, appended to the
    // display object while one does.
    void PushState();
    void PopState();
    void PushMatrices();
    void PopMatrices();
    // The new model-view applies the matrix first, then the old model-view.
    void MultiplyModelView(const VS_Matrix4& matrix);
    // The new projection applies the old projection first, then the matrix.
    void MultiplyProjection(const VS_Matrix4& matrix);
    virtual void SetModelViewMatrix(const VS_Matrix4& matrix);
    virtual void SetProjectionMatrix(const VS_Matrix4& matrix);
    void SetDepthFuncRecordable(std::int32_t code);
    virtual void SetBlending(bool on);
    void SetExtraFlagRecordable(bool flag);
    virtual void SetLineWidth(float width);
    void SetPointSizeRecordable(float size);
    void SetBlendModeRecordable(std::int32_t code);
    void BeginClipRecordable(bool maskOnly);
    void EndClipDefinitionRecordable();
    void EndClipRecordable();
    void ExtraHook1Recordable();
    void ExtraHook2Recordable();
    void ExtraHook3Recordable();
    void ExtraHook4Recordable();
    void ExtraHook5Recordable();
    void ExtraHook6Recordable(CM_ColorRGBA color);
    void ExtraHook7Recordable(CM_ColorRGBA color);
    void ExtraHook8Recordable(const VS_Vec3& a, const VS_Vec3& b);
    // Record only: a texture fill over min..max with the registered texture of the key, whose
    // colour is the one the next primitive appends; the fourth argument is not used.
    void RecordBeginTextureFill(const VS_Vec3& min, const VS_Vec3& max, std::int32_t key, std::int32_t unused,
                                const VS_Matrix4& matrix);
    void RecordDrawTextureFill();

    // ---- Groups. While recording: records the group and returns true. Otherwise whether the
    // box (at z 0) is visible under the current matrices; the caller skips its drawing when not.
    virtual bool BeginGroup(const VS_Vec3& min, const VS_Vec3& max, std::int32_t id, std::int32_t flags);
    virtual void EndGroup();
    // Projection after model-view, cached until a matrix is loaded.
    [[nodiscard]] const VS_Matrix4& GetCombinedMatrix();
    // Whether the box at z 0 is visible under the matrix, by the outcodes of its corners.
    [[nodiscard]] static bool IsBoxVisible(const VS_Matrix4& combined, const VS_Vec3& min, const VS_Vec3& max);

    // ---- Builder state.
    void SetBlueFirst(bool blueFirst) noexcept { m_blueFirst = blueFirst; }
    [[nodiscard]] bool IsBlueFirst() const noexcept { return m_blueFirst; }
    [[nodiscard]] std::int32_t GetOpenType() const noexcept { return m_openType; }
    [[nodiscard]] std::size_t GetRenderStateDepth() const noexcept { return m_states.size(); }
    // Canvases call it whenever they load a matrix.
    void InvalidateCombinedMatrix() noexcept { m_combinedValid = false; }

protected:
    // Appends a record to the object being recorded; only while recording.
    std::size_t AppendRecord(std::int32_t kind);
    [[nodiscard]] VS_CanvasObj* GetRecordingObject() const noexcept { return m_object.Get(); }

private:
    void ResetBuilderArrays();
    void AppendPrimitiveRecord(std::int32_t vertices, std::int32_t colors, std::int32_t indices);
    void DrawPrimitiveNow(std::int32_t vertices, std::int32_t colors, std::int32_t indices);
    void RestoreState();

    UT_SharePtr<VS_CanvasObj> m_object;
    std::vector<VS_Vec3> m_vertices;
    std::vector<CM_ColorRGBA> m_colors;
    std::vector<VS_TexCoord> m_texCoords;
    std::vector<std::int32_t> m_indices;
    std::vector<VS_TextureEntry> m_textures;
    std::size_t m_vertexStart = 0;
    std::size_t m_colorStart = 0;
    std::size_t m_texCoordStart = 0;
    std::size_t m_indexStart = 0;
    std::size_t m_textureIndex = 0;
    bool m_indexBaseSet = false;
    std::int32_t m_indexBase = 0;
    CM_ColorRGBA m_currentColor{0, 0, 0, 255};
    bool m_blueFirst = false;
    std::int32_t m_openType = 0;
    std::vector<VS_RenderState> m_states;
    std::vector<std::size_t> m_groups;
    VS_Matrix4 m_combined;
    bool m_combinedValid = false;
};
