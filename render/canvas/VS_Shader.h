#pragma once
#include "render/canvas/VS_Vec3.h"

#include "platform/UT_ShareBase.h"
#include "platform/UT_SharePtr.h"

#include <cstdint>

class GR_GraphicOps;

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
    // Draws the shader over the unit square of the canvas's current model-view matrix (or
    // over from..to where the kind uses them), on the canvas of the rendering context;
    // nothing in the base.
    virtual void Draw(GR_GraphicOps& ops, const VS_Vec3& from, const VS_Vec3& to, std::int32_t flags) {
        static_cast<void>(ops);
        static_cast<void>(from);
        static_cast<void>(to);
        static_cast<void>(flags);
    }

    [[nodiscard]] bool IsUnloaded() const noexcept { return m_unloaded; }
    [[nodiscard]] bool AreColorsStale() const noexcept { return m_colorsStale; }

private:
    bool m_unloaded = false;
    bool m_colorsStale = false;
};

using VS_ShaderRef = UT_SharePtr<VS_Shader>;
