#pragma once
#include "platform/UT_ShareBase.h"
#include "platform/UT_SharePtr.h"

// Base of the canvas layer's shaders (gradient and texture shaders, cached display objects):
// shared by the texture registry and whoever draws with them, counted through UT_ShareBase.
// Two flags tell users to rebuild: the shader's data was freed, or the colours it recorded no
// longer match the palette.
class VS_Shader : public UT_ShareBase {
public:
    VS_Shader() = default;
    VS_Shader(const VS_Shader&) = delete;
    VS_Shader& operator=(const VS_Shader&) = delete;
    ~VS_Shader() override = default;

    virtual void SetUnloaded(bool unloaded) { m_unloaded = unloaded; }
    virtual void SetColorsStale(bool stale) { m_colorsStale = stale; }
    // Drops whatever the device holds for this shader; nothing in the base.
    virtual void Invalidate() {}

    [[nodiscard]] bool IsUnloaded() const noexcept { return m_unloaded; }
    [[nodiscard]] bool AreColorsStale() const noexcept { return m_colorsStale; }

private:
    bool m_unloaded = false;
    bool m_colorsStale = false;
};

using VS_ShaderRef = UT_SharePtr<VS_Shader>;
