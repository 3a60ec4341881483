#pragma once
#include "render/canvas/VS_Canvas.h"

#include <algorithm>
#include <string>
#include <vector>

// A canvas that draws nothing and logs every call it receives, in order, as the operation's
// name and its arguments as numbers (matrices as their sixteen floats, colours as four
// bytes). Tests compare the log, or the vertices of one kind of primitive.
class RecordingCanvas : public VS_Canvas {
public:
    struct Call {
        std::string op;
        std::vector<double> args;
    };

    void AddColor(CM_ColorRGBA c) override {
        VS_Canvas::AddColor(c);
        Log("AddColor", {double(c.r), double(c.g), double(c.b), double(c.a)});
    }
    void BeginTriangleStrip() override { Log("BeginTriangleStrip"); }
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
    void EndPrimitive() override {
        VS_Canvas::EndPrimitive();
        Log("EndPrimitive");
    }
    // Display-object operations: recorded by the base while an object is being built, logged
    // here in both cases (a display object being drawn replays them).
    bool BeginGroup(const VS_Vec3& lo, const VS_Vec3& hi, std::int32_t key, std::int32_t flags) override {
        const bool shown = VS_Canvas::BeginGroup(lo, hi, key, flags);
        Log("BeginGroup", {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, double(key), double(flags)});
        return shown;
    }
    void EndGroup() override {
        VS_Canvas::EndGroup();
        Log("EndGroup");
    }
    void BeginFill(const VS_Vec3& lo, const VS_Vec3& hi, std::int32_t shaderKey, const VS_Matrix4& m) override {
        VS_Canvas::BeginFill(lo, hi, shaderKey, m);
        std::vector<double> args{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, double(shaderKey)};
        for (double v : Floats(m)) args.push_back(v);
        Log("BeginFill", std::move(args));
    }
    void EndFill() override {
        VS_Canvas::EndFill();
        Log("EndFill");
    }
    void BeginTriangleBatch() override {
        VS_Canvas::BeginTriangleBatch();
        Log("BeginTriangleBatch");
    }
    void AddVertices2d(const double* xy, std::int32_t count) override {
        VS_Canvas::AddVertices2d(xy, count);
        Log("AddVertices2d", std::vector<double>(xy, xy + 2 * std::max<std::int32_t>(count, 0)));
    }
    void EndTriangleBatch() override {
        VS_Canvas::EndTriangleBatch();
        Log("EndTriangleBatch");
    }
    void SetBlendMode(std::int32_t mode) override {
        VS_Canvas::SetBlendMode(mode);
        Log("SetBlendMode", {double(mode)});
    }
    void BeginClip(bool invert) override {
        VS_Canvas::BeginClip(invert);
        Log("BeginClip", {invert ? 1.0 : 0.0});
    }
    void EndClipDefinition() override {
        VS_Canvas::EndClipDefinition();
        Log("EndClipDefinition");
    }
    void EndClip(const VS_Vec3& lo, const VS_Vec3& hi) override {
        VS_Canvas::EndClip(lo, hi);
        Log("EndClip", {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z});
    }
    // Key-colour tables: (key, r, g, b, a, shader key) per entry, in the order given.
    void SetKeyColors(VS_CanvasObj& object, std::vector<VS_KeyColor> table) override {
        std::vector<double> args;
        for (const VS_KeyColor& e : table)
            for (double v : {double(e.key), double(e.color.r), double(e.color.g), double(e.color.b),
                             double(e.color.a), double(e.shaderKey)})
                args.push_back(v);
        VS_Canvas::SetKeyColors(object, std::move(table));
        Log("SetKeyColors", std::move(args));
    }
    void SetModelViewMatrix(const VS_Matrix4& m) override {
        VS_Canvas::SetModelViewMatrix(m);
        Log("SetModelViewMatrix", Floats(m));
    }
    void SetProjectionMatrix(const VS_Matrix4& m) override {
        VS_Canvas::SetProjectionMatrix(m);
        Log("SetProjectionMatrix", Floats(m));
    }
    void SetLineWidth(float width) override { Log("SetLineWidth", {width}); }
    void SetBlending(bool on) override {
        VS_Canvas::SetBlending(on);
        Log("SetBlending", {on ? 1.0 : 0.0});
    }
    void BeginMask(bool maskOnly, const VS_Shader* bounds, const VS_Vec3& lo, const VS_Vec3& hi) override {
        Log("BeginMask", {maskOnly ? 1.0 : 0.0, bounds != nullptr ? 1.0 : 0.0, lo.x, lo.y, lo.z, hi.x, hi.y, hi.z});
    }
    void EndMaskDefinition() override { Log("EndMaskDefinition"); }
    void PopMask() override { Log("PopMask"); }
    void BeginObjectMask(GR_GraphicOps&, std::int32_t) override { Log("BeginObjectMask"); }
    void EndObjectMask(GR_GraphicOps&, std::int32_t, std::int32_t) override { Log("EndObjectMask"); }

    // The depth of the model origin the canvas reports (0 unless a test sets it).
    [[nodiscard]] double GetOriginDepth() const override { return originDepth; }
    double originDepth = 0.0;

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
    static std::vector<double> Floats(const VS_Matrix4& m) {
        return std::vector<double>(m.Data(), m.Data() + 16);
    }

    std::vector<Call> m_calls;
};
