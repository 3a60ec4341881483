#pragma once

class GR_GraphicOps;
class GR_GraphicOpsColorTransform;

// Installs colour transforms into a rendering context for a scope and puts back, on
// destruction, the transform that was in force at the last Set. Lives on the stack.
class GR_ColorTransformScope {
public:
    explicit GR_ColorTransformScope(GR_GraphicOps& ops) noexcept : m_ops(&ops) {}
    GR_ColorTransformScope(const GR_ColorTransformScope&) = delete;
    GR_ColorTransformScope& operator=(const GR_ColorTransformScope&) = delete;
    ~GR_ColorTransformScope();

    void Set(GR_GraphicOpsColorTransform* transform);

private:
    GR_GraphicOps* m_ops;
    GR_GraphicOpsColorTransform* m_remembered = nullptr;
    bool m_set = false;
};
