#pragma once
#include "render/canvas/VS_Canvas.h"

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
    void BeginLineStrip() override { Log("BeginLineStrip"); }
    void AddVertex(const VS_Vec3& p) override { Log("AddVertex", {p.x, p.y, p.z}); }
    void EndPrimitive() override { Log("EndPrimitive"); }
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
