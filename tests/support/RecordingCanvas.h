#pragma once
#include "canvas/VS_Canvas.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// A canvas that draws nothing and logs the calls it receives, in order, as the operation's
// name and its arguments as numbers (matrices as their sixteen floats, colours as four
// bytes). Always logged: the builder's primitive, group and matrix calls (AddColor,
// Begin..., AddVertex, AddIndex, EndPrimitive, BeginGroup, EndGroup, SetModelViewMatrix,
// SetProjectionMatrix, SetLineWidth, SetBlending) and the clip and mask brackets. With
// logDraws set it also logs what a device canvas would do: array bindings, draws (each
// drawn vertex as x, y, z and its colour r, g, b, a), matrix loads and render-state
// switches. It keeps both matrices, the viewport, the depth state and a logic-operation
// state, and gives the mask stack's stencil rule for one fragment (StencilFragment).
class RecordingCanvas : public VS_Canvas {
public:
    struct Call {
        std::string op;
        std::vector<double> args;
    };

    bool logDraws = false;
    // The depth of the model origin the canvas reports (0 unless a test sets it).
    double originDepth = 0.0;

    // ---- Builder calls.
    void AddColor(CM_ColorRGBA c) override {
        VS_Canvas::AddColor(c);
        Log("AddColor", {double(c.r), double(c.g), double(c.b), double(c.a)});
    }
    void BeginTriangleStrip() override {
        VS_Canvas::BeginTriangleStrip();
        Log("BeginTriangleStrip");
    }
    void BeginLineStrip() override {
        VS_Canvas::BeginLineStrip();
        Log("BeginLineStrip");
    }
    void BeginTriangleFan() override {
        VS_Canvas::BeginTriangleFan();
        Log("BeginTriangleFan");
    }
    void BeginIndexedTriangles() override {
        VS_Canvas::BeginIndexedTriangles();
        Log("BeginIndexedTriangles");
    }
    void AddIndex(std::int32_t index) override {
        VS_Canvas::AddIndex(index);
        Log("AddIndex", {double(index)});
    }
    void AddVertex(const VS_Vec3& p) override {
        VS_Canvas::AddVertex(p);
        Log("AddVertex", {p.x, p.y, p.z});
    }
    // Bulk additions log as the one-by-one calls they stand for.
    void AddVertices(const VS_Vec3* points, std::size_t count) override {
        VS_Canvas::AddVertices(points, count);
        for (std::size_t i = 0; i < count; ++i) Log("AddVertex", {points[i].x, points[i].y, points[i].z});
    }
    void AddIndices(const std::int32_t* indices, std::size_t count) override {
        VS_Canvas::AddIndices(indices, count);
        for (std::size_t i = 0; i < count; ++i) Log("AddIndex", {double(indices[i])});
    }
    void EndPrimitive() override {
        VS_Canvas::EndPrimitive();
        Log("EndPrimitive");
    }
    bool BeginGroup(const VS_Vec3& lo, const VS_Vec3& hi, std::int32_t key, std::int32_t flags) override {
        const bool shown = VS_Canvas::BeginGroup(lo, hi, key, flags);
        Log("BeginGroup", {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, double(key), double(flags)});
        return shown;
    }
    void EndGroup() override {
        VS_Canvas::EndGroup();
        Log("EndGroup");
    }
    void SetModelViewMatrix(const VS_Matrix4& m) override {
        VS_Canvas::SetModelViewMatrix(m);
        Log("SetModelViewMatrix", Floats(m));
    }
    void SetProjectionMatrix(const VS_Matrix4& m) override {
        VS_Canvas::SetProjectionMatrix(m);
        Log("SetProjectionMatrix", Floats(m));
    }
    void SetLineWidth(float width) override {
        VS_Canvas::SetLineWidth(width);
        Log("SetLineWidth", {width});
    }
    void SetBlending(bool on) override {
        VS_Canvas::SetBlending(on);
        Log("SetBlending", {on ? 1.0 : 0.0});
    }

    // ---- Brackets.
    void BeginClip(bool maskOnly) override {
        Log("BeginClip", {maskOnly ? 1.0 : 0.0});
        VS_Canvas::BeginClip(maskOnly);
    }
    void EndClipDefinition() override {
        Log("EndClipDefinition");
        VS_Canvas::EndClipDefinition();
    }
    void EndClip() override {
        Log("EndClip");
        VS_Canvas::EndClip();
    }
    void BeginMask(bool maskOnly, const VS_Shader* bounds, const VS_Vec3& lo, const VS_Vec3& hi) override {
        VS_Canvas::BeginMask(maskOnly, bounds, lo, hi);
        Log("BeginMask", {maskOnly ? 1.0 : 0.0, bounds != nullptr ? 1.0 : 0.0, lo.x, lo.y, lo.z, hi.x, hi.y, hi.z});
    }
    void EndMaskDefinition() override {
        VS_Canvas::EndMaskDefinition();
        Log("EndMaskDefinition");
    }
    void PopMask() override {
        VS_Canvas::PopMask();
        Log("PopMask");
    }
    void BeginObjectMask(VS_RenderContext& context, std::int32_t unused) override {
        Log("BeginObjectMask");
        VS_Canvas::BeginObjectMask(context, unused);
    }
    void EndObjectMask(VS_RenderContext& context, std::int32_t unused1, std::int32_t unused2) override {
        Log("EndObjectMask");
        VS_Canvas::EndObjectMask(context, unused1, unused2);
    }

    // ---- Device operations (logged with logDraws).
    void LoadProjectionMatrix(const VS_Matrix4& m) override {
        m_projection = m;
        InvalidateCombinedMatrix();
        Draw("LoadProjectionMatrix", Floats(m));
    }
    void LoadModelViewMatrix(const VS_Matrix4& m) override {
        m_modelView = m;
        InvalidateCombinedMatrix();
        Draw("LoadModelViewMatrix", Floats(m));
    }
    void GetProjectionMatrix(VS_Matrix4& out) const override { out = m_projection; }
    void GetModelViewMatrix(VS_Matrix4& out) const override { out = m_modelView; }
    [[nodiscard]] double GetOriginDepth() const override { return originDepth; }
    void SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override {
        m_viewport[0] = x;
        m_viewport[1] = y;
        m_viewport[2] = width;
        m_viewport[3] = height;
    }
    void GetViewport(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const override {
        x = m_viewport[0];
        y = m_viewport[1];
        width = m_viewport[2];
        height = m_viewport[3];
    }
    void SetDepthTest(bool depthTest, bool depthFuncEnabled) override {
        m_depthTest = depthTest;
        m_depthFuncEnabled = depthFuncEnabled;
        Draw("SetDepthTest", {depthTest ? 1.0 : 0.0, depthFuncEnabled ? 1.0 : 0.0});
    }
    // The depth state answers what was set.
    [[nodiscard]] bool IsDepthTestEnabled() const override { return m_depthTest; }
    [[nodiscard]] bool IsDepthFuncEnabled() const override { return m_depthFuncEnabled; }
    [[nodiscard]] std::int32_t GetDepthFunc() const override { return m_depthFunc; }
    void ClearDepth() override { Draw("ClearDepth"); }
    // Lets a test stand in for the picking canvas.
    void SetPicking(bool on) noexcept { m_pickingCanvas = on; }
    void SetVertexColorArrays(const VS_Vec3* vertices, const CM_ColorRGBA* colors) override {
        m_vertices = vertices;
        m_colors = colors;
        Draw("SetVertexColorArrays");
    }
    void SetVertexArrayColor(const VS_Vec3* vertices, std::int32_t count, CM_ColorRGBA color) override {
        m_vertices = vertices;
        m_colors = nullptr;
        m_color = color;
        Draw("SetVertexArrayColor", {double(count), double(color.r), double(color.g), double(color.b), double(color.a)});
    }
    void SetColor(CM_ColorRGBA color) override {
        m_colors = nullptr;
        m_color = color;
        Draw("SetColor", {double(color.r), double(color.g), double(color.b), double(color.a)});
    }
    void ResetArrays() override {
        m_vertices = nullptr;
        m_colors = nullptr;
        Draw("ResetArrays");
    }
    void DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first, const VS_TexCoord* coords,
                    VS_CanvasTextureObj* texture) override {
        if (!logDraws) return;
        std::vector<double> args{double(type), double(count), double(first),
                                 coords != nullptr && texture != nullptr ? 1.0 : 0.0};
        for (std::int32_t i = first; i < first + count; ++i) AppendVertex(args, i);
        Draw("DrawArrays", std::move(args));
    }
    void DrawElements(std::int32_t type, std::int32_t count, const std::int32_t* indices) override {
        if (!logDraws) return;
        std::vector<double> args{double(type), double(count)};
        for (std::int32_t i = 0; i < count; ++i) {
            args.push_back(indices[i]);
            AppendVertex(args, indices[i]);
        }
        Draw("DrawElements", std::move(args));
    }
    void DrawPoints(std::int32_t count, std::int32_t colorCount, const VS_Vec3*, const CM_ColorRGBA*) override {
        Draw("DrawPoints", {double(count), double(colorCount)});
    }
    void SetDepthFunc(std::int32_t code) override {
        m_depthFunc = code;
        Draw("SetDepthFunc", {double(code)});
    }
    void SetBlendMode(std::int32_t code) override { Draw("SetBlendMode", {double(code)}); }
    void SetAntialiasing(bool on) override {
        VS_Canvas::SetAntialiasing(on);
        Draw("SetAntialiasing", {on ? 1.0 : 0.0});
    }
    void SetBlendingEnabled(bool on) override {
        VS_Canvas::SetBlendingEnabled(on);
        Draw("SetBlendingEnabled", {on ? 1.0 : 0.0});
    }
    void SetExtraFlag(bool flag) override { Draw("SetExtraFlag", {flag ? 1.0 : 0.0}); }
    void SetLineWidthRaw(float width) override { Draw("SetLineWidthRaw", {width}); }
    void SetPointSize(float size) override {
        VS_Canvas::SetPointSize(size);
        Draw("SetPointSize", {size});
    }
    void SetSmoothShading(bool on) override { Draw("SetSmoothShading", {on ? 1.0 : 0.0}); }
    void BeginTextureFill(VS_ColorTransform* transform, std::int32_t flags, std::int32_t key, const CM_ColorRGBA* color,
                          const VS_Vec3& lo, const VS_Vec3& hi, const VS_Matrix4& matrix) override {
        std::vector<double> args{double(flags), double(key), lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
        if (color != nullptr)
            for (double v : {double(color->r), double(color->g), double(color->b), double(color->a)}) args.push_back(v);
        Draw("BeginTextureFill", std::move(args));
        VS_Canvas::BeginTextureFill(transform, flags, key, color, lo, hi, matrix);
    }
    void DrawTextureFill(VS_ColorTransform* transform, std::int32_t flags, VS_RenderContext* context) override {
        Draw("DrawTextureFill", {double(flags)});
        VS_Canvas::DrawTextureFill(transform, flags, context);
    }
    void SetLogicOp(std::int32_t code) override {
        ApplyLogicOpCode(code, logicOpEnabled, logicOp);
        Draw("SetLogicOp", {double(code)});
    }
    bool logicOpEnabled = false;
    std::int32_t logicOp = kLogicCopy;

    // The stencil rule for one fragment over the stencil value of its pixel: true when it
    // passes (every active level marked, no level under definition marked yet), and then the
    // write bits are marked.
    bool StencilFragment(std::uint32_t& stencil) const {
        if (GetMaskStack().empty()) return true;
        if ((stencil & GetMaskCompareBits()) != GetMaskReferenceBits()) return false;
        stencil ^= GetMaskWriteBits();
        return true;
    }

    // ---- Frames, read-back and front-buffer reuse (always logged). BeginFrame answers
    // frameBegins, counts the frame and, when clearing, fills the painted image with the
    // background colour; ReadPixel answers from the painted image (0, 0, 0, 0 outside). As
    // the base canvas does, frames do not begin and nothing restores until a test says so.
    bool frameBegins = false;
    bool restoreSucceeds = false;
    bool BeginFrame(bool toBackBuffer, bool clear, bool keepFront) override {
        Log("BeginFrame", {toBackBuffer ? 1.0 : 0.0, clear ? 1.0 : 0.0, keepFront ? 1.0 : 0.0});
        if (!frameBegins) return false;
        ++m_frames;
        if (clear) std::fill(m_pixels.begin(), m_pixels.end(), m_background);
        return true;
    }
    void EndFrame(bool swap) override {
        Log("EndFrame", {swap ? 1.0 : 0.0});
        if (swap) m_swapped = true;
    }
    void SetBackgroundColor(CM_ColorRGBA color) override { m_background = color; }
    void GetBackgroundColor(CM_ColorRGBA& out) const override { out = m_background; }
    [[nodiscard]] bool DidSwap() const override { return m_swapped; }
    void SaveFrontBuffer() override { Log("SaveFrontBuffer"); }
    [[nodiscard]] bool RestoreFrontBuffer() override {
        Log("RestoreFrontBuffer");
        return restoreSucceeds;
    }
    // Whether the canvas keeps a copy of its front buffer and is attached to its device.
    void SetFrontBufferReuse(bool on) noexcept { m_frontBufferCopy = on; }
    void SetAttached(bool on) noexcept { m_attached = on; }
    void SetSwapped(bool on) noexcept { m_swapped = on; }
    // The painted image: a width x height grid, also made the viewport.
    void SetImageSize(std::int32_t width, std::int32_t height) {
        m_imageWidth = width;
        m_pixels.assign(std::size_t(width) * std::size_t(height), m_background);
        SetViewport(0, 0, width, height);
    }
    void Paint(std::int32_t x, std::int32_t y, CM_ColorRGBA color) {
        if (x >= 0 && x < m_imageWidth && y >= 0 && std::size_t(y) * std::size_t(m_imageWidth) + x < m_pixels.size())
            m_pixels[std::size_t(y) * std::size_t(m_imageWidth) + x] = color;
    }
    void ReadPixel(CM_ColorRGBA& out, std::int32_t x, std::int32_t y) const override {
        out = CM_ColorRGBA(0, 0, 0, 0);
        if (x >= 0 && x < m_imageWidth && y >= 0 && std::size_t(y) * std::size_t(m_imageWidth) + x < m_pixels.size())
            out = m_pixels[std::size_t(y) * std::size_t(m_imageWidth) + x];
        m_reads.push_back({x, y});
    }
    [[nodiscard]] const std::vector<std::pair<std::int32_t, std::int32_t>>& GetReads() const noexcept {
        return m_reads;
    }

    // Lets helpers (test shaders) add their own entries.
    void Log(std::string op, std::vector<double> args = {}) { m_calls.push_back({std::move(op), std::move(args)}); }
    [[nodiscard]] const std::vector<Call>& GetCalls() const noexcept { return m_calls; }
    void Clear() { m_calls.clear(); }
    [[nodiscard]] std::vector<std::string> GetOps() const {
        std::vector<std::string> ops;
        for (const Call& call : m_calls) ops.push_back(call.op);
        return ops;
    }
    [[nodiscard]] std::size_t Count(const std::string& op) const {
        std::size_t n = 0;
        for (const Call& call : m_calls) n += call.op == op ? 1 : 0;
        return n;
    }

private:
    static std::vector<double> Floats(const VS_Matrix4& m) { return std::vector<double>(m.Data(), m.Data() + 16); }

    void Draw(std::string op, std::vector<double> args = {}) {
        if (logDraws) Log(std::move(op), std::move(args));
    }
    void AppendVertex(std::vector<double>& args, std::int32_t i) const {
        if (m_vertices == nullptr) return;
        const VS_Vec3& p = m_vertices[i];
        const CM_ColorRGBA c = m_colors != nullptr ? m_colors[i] : m_color;
        for (double v : {double(p.x), double(p.y), double(p.z), double(c.r), double(c.g), double(c.b), double(c.a)})
            args.push_back(v);
    }

    std::vector<Call> m_calls;
    CM_ColorRGBA m_background{0, 0, 0, 255};
    std::vector<CM_ColorRGBA> m_pixels;
    std::int32_t m_imageWidth = 0;
    mutable std::vector<std::pair<std::int32_t, std::int32_t>> m_reads;
    bool m_swapped = false;
    VS_Matrix4 m_modelView = VS_Matrix4::MakeIdentity();
    VS_Matrix4 m_projection = VS_Matrix4::MakeIdentity();
    std::int32_t m_viewport[4] = {0, 0, 0, 0};
    const VS_Vec3* m_vertices = nullptr;
    const CM_ColorRGBA* m_colors = nullptr;
    CM_ColorRGBA m_color;
    std::int32_t m_depthFunc = kDepthNever;
    bool m_depthTest = false;
    bool m_depthFuncEnabled = false;
};

// The recorded calls of one operation, in the order they were made.
inline std::vector<RecordingCanvas::Call> CallsNamed(const RecordingCanvas& canvas, const std::string& op) {
    std::vector<RecordingCanvas::Call> found;
    for (const auto& call : canvas.GetCalls())
        if (call.op == op) found.push_back(call);
    return found;
}
