#pragma once
#include "render/canvas/VS_CanvasObj.h"
#include "render/canvas/VS_Matrix4.h"
#include "render/canvas/VS_Vec3.h"

#include "platform/UT_SharePtr.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>
#include <vector>

class GR_GraphicOps;
class VS_Shader;

// The one abstract drawing target: renderers, tools, overlays and display objects draw only
// through it. Primitives are begun, fed vertices and colours and ended; the render state
// (matrices, line width, blending) and the stencil mask brackets are set on it. The base keeps
// the two matrices and the blending flag and draws nothing; each canvas overrides what it
// draws. Between BeginObject and EndObject the primitives, groups, fills, vertex batches,
// clips and blend modes are recorded into a display object instead of drawn: the base
// operations do the recording, so an override calls the base first and draws only when
// IsRecording() is false. Not owned by the rendering contexts that draw on it.
class VS_Canvas {
public:
    VS_Canvas() = default;
    VS_Canvas(const VS_Canvas&) = delete;
    VS_Canvas& operator=(const VS_Canvas&) = delete;
    virtual ~VS_Canvas() = default;

    VS_Canvas(VS_Canvas&&) = delete;
    VS_Canvas& operator=(VS_Canvas&&) = delete;

    // ---- Display objects. BeginObject starts recording a new object (one being recorded is
    // dropped with a message); EndObject stops and hands it over (null when none was begun).
    void BeginObject(std::int32_t unused);
    [[nodiscard]] UT_SharePtr<VS_CanvasObj> EndObject();
    [[nodiscard]] bool IsRecording() const noexcept;
    // Sorts the table by key and gives it to the object: every group then takes the colour
    // of the first entry with its key.
    virtual void SetKeyColors(VS_CanvasObj& object, std::vector<VS_KeyColor> table);

    // ---- Primitives. A colour added while a primitive is open belongs to it; outside one it
    // only becomes the current colour.
    virtual void AddColor(CM_ColorRGBA color);
    virtual void BeginTriangleStrip() {}
    virtual void BeginLineStrip();
    // A convex polygon of the following vertices, as triangles sharing the first one.
    virtual void BeginTriangleFan();
    // Triangles of three indices each into the open vertex batch (AddIndex).
    virtual void BeginIndexedTriangles();
    virtual void AddIndex(std::int32_t index);
    virtual void AddVertex(const VS_Vec3& point);
    virtual void EndPrimitive();
    [[nodiscard]] CM_ColorRGBA GetCurrentColor() const noexcept { return m_currentColor; }

    // ---- Groups, fills and vertex batches (recorded; drawn by display objects).
    // While recording: records the group and returns true. Otherwise false when the box lies
    // wholly beyond one side of the clip volume.
    virtual bool BeginGroup(const VS_Vec3& lo, const VS_Vec3& hi, std::int32_t key, std::int32_t flags);
    virtual void EndGroup();
    // The triangles up to EndFill are painted with the shader of the key (none for 0) over the
    // texture-space box, mapped by the matrix.
    virtual void BeginFill(const VS_Vec3& lo, const VS_Vec3& hi, std::int32_t shaderKey, const VS_Matrix4& mapping);
    virtual void EndFill();
    virtual void BeginTriangleBatch();
    // Appends count points of two doubles (x, y) as vertices (x, y, 0).
    virtual void AddVertices2d(const double* xy, std::int32_t count);
    virtual void EndTriangleBatch();
    virtual void SetBlendMode(std::int32_t mode);
    // Clip brackets: what is drawn between BeginClip and EndClipDefinition defines the clip.
    virtual void BeginClip(bool invert);
    virtual void EndClipDefinition();
    virtual void EndClip(const VS_Vec3& lo, const VS_Vec3& hi);
    // True when every corner of the box (z of lo) lies beyond the same side of the clip volume
    // under the current projection and model-view.
    [[nodiscard]] bool IsBoxOutsideClip(const VS_Vec3& lo, const VS_Vec3& hi) const;

    // ---- Render state. The model-view and projection follow the row-vector reading of
    // VS_Matrix4: a vertex goes through the model-view, then the projection.
    virtual void SetModelViewMatrix(const VS_Matrix4& matrix) { m_modelView = matrix; }
    virtual void SetProjectionMatrix(const VS_Matrix4& matrix) { m_projection = matrix; }
    virtual void GetModelViewMatrix(VS_Matrix4& out) const { out = m_modelView; }
    virtual void GetProjectionMatrix(VS_Matrix4& out) const { out = m_projection; }
    virtual void SetLineWidth(float width) { static_cast<void>(width); }
    virtual void SetBlending(bool on) { m_blending = on; }
    [[nodiscard]] virtual bool IsBlendingEnabled() const { return m_blending; }
    // Normalised depth of the model origin after projection; layers outside -1..1 are skipped.
    [[nodiscard]] virtual double GetOriginDepth() const { return 0.0; }

    // ---- Stencil masks. BeginMask opens a level (mask only: colour writes off while it is
    // defined); its pixels are cleared inside the bounds the shader gives, or everywhere
    // without a shader. EndMaskDefinition makes the newest level active, PopMask removes it.
    virtual void BeginMask(bool maskOnly, const VS_Shader* bounds, const VS_Vec3& boundsMin, const VS_Vec3& boundsMax) {
        static_cast<void>(maskOnly);
        static_cast<void>(bounds);
        static_cast<void>(boundsMin);
        static_cast<void>(boundsMax);
    }
    virtual void EndMaskDefinition() {}
    virtual void PopMask() {}
    // The object mask: each pixel drawn once, by the front-most layer. The extra arguments
    // are accepted and unused.
    virtual void BeginObjectMask(GR_GraphicOps& ops, std::int32_t unused) {
        static_cast<void>(ops);
        static_cast<void>(unused);
    }
    virtual void EndObjectMask(GR_GraphicOps& ops, std::int32_t unused1, std::int32_t unused2) {
        static_cast<void>(ops);
        static_cast<void>(unused1);
        static_cast<void>(unused2);
    }

private:
    VS_Matrix4 m_modelView = VS_Matrix4::MakeIdentity();
    VS_Matrix4 m_projection = VS_Matrix4::MakeIdentity();
    CM_ColorRGBA m_currentColor;
    bool m_blending = true;
    UT_SharePtr<VS_CanvasObj> m_recording;
};
