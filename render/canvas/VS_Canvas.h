#pragma once
#include "render/canvas/VS_Matrix4.h"
#include "render/canvas/VS_Vec3.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>

class GR_GraphicOps;
class VS_Shader;

// The one abstract drawing target: renderers, tools, overlays and display objects draw only
// through it. Primitives are begun, fed vertices and colours and ended; the render state
// (matrices, line width, blending) and the stencil mask brackets are set on it. The base keeps
// the two matrices and the blending flag and draws nothing; each canvas overrides what it
// draws. Not owned by the rendering contexts that draw on it.
class VS_Canvas {
public:
    VS_Canvas() = default;
    VS_Canvas(const VS_Canvas&) = delete;
    VS_Canvas& operator=(const VS_Canvas&) = delete;
    virtual ~VS_Canvas() = default;

    // ---- Primitives. A colour added while a primitive is open belongs to it; outside one it
    // only becomes the current colour.
    virtual void AddColor(CM_ColorRGBA color) { m_currentColor = color; }
    virtual void BeginTriangleStrip() {}
    virtual void BeginLineStrip() {}
    virtual void AddVertex(const VS_Vec3& point) { static_cast<void>(point); }
    virtual void EndPrimitive() {}
    [[nodiscard]] CM_ColorRGBA GetCurrentColor() const noexcept { return m_currentColor; }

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
};
