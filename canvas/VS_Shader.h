#pragma once
#include "canvas/VS_Vec3.h"

#include "platform/UT_CacheableObj.h"
#include "platform/UT_CacheablePtr.h"
#include "platform/UT_ShareBase.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"

#include <cstdint>

class VS_Canvas;
class VS_ColorTransform;
class VS_RenderContext;

// Base of the canvas layer's shaders (gradient and texture shaders, cached display objects):
// shared by the texture registry and whoever draws with them, counted through UT_ShareBase,
// and kept under the memory budget through a UT_CacheablePtr<VS_Shader> (VS_ShaderPtr).
// A shader is never written to a file: when the budget evicts it, its data is freed and it
// is marked unloaded, and a reload leaves it so; its users check IsUnloaded and build it
// again. A second flag tells that the colours it recorded no longer match the palette.
class VS_Shader : public UT_ShareBase, public UT_CacheableObj {
public:
    VS_Shader() = default;
    VS_Shader(const VS_Shader&) = delete;
    VS_Shader& operator=(const VS_Shader&) = delete;
    ~VS_Shader() override = default;

    // ---- The disk cache's side: freeing marks the shader unloaded, nothing is written.
    int StoreAndFree(UT_String& fileName) override;
    int Store(UT_String& fileName) override;
    int FreeMemory() override;
    // Restores nothing: the shader stays unloaded.
    void Load(const UT_String& fileName, int storedSize) override;
    [[nodiscard]] int GetSize() const override;
    [[nodiscard]] bool IsUnloaded() const override { return m_unloaded; }

    // Draws the shader on the canvas of the rendering context, its colours through the
    // transform when one is given. With cull set, what lies wholly outside the rectangle
    // cullMin..cullMax (x and y, in the shader's own coordinates) may be left out; mask
    // selects the recorded groups to draw.
    virtual void Draw(VS_RenderContext& context, VS_ColorTransform* transform, bool cull, const VS_Vec3& cullMin,
                      const VS_Vec3& cullMax, std::int32_t mask) = 0;
    // The area a fill with this shader must paint to cover min..max; false (the base) when
    // the shader does not say.
    virtual bool GetBounds(const VS_Vec3& min, const VS_Vec3& max, VS_Vec3& outMin, VS_Vec3& outMax) const;
    // Bytes the shader holds.
    [[nodiscard]] virtual std::int32_t ComputeSize() const = 0;
    virtual void SetUnloaded(bool unloaded) { m_unloaded = unloaded; }
    virtual void SetColorsStale(bool stale) { m_colorsStale = stale; }
    // Drops whatever the device holds for this shader; nothing in the base.
    virtual void Invalidate() {}
    // Makes the shader ready to draw on the canvas; nothing in the base.
    virtual void Prepare(VS_Canvas& canvas) { static_cast<void>(canvas); }

    [[nodiscard]] bool AreColorsStale() const noexcept { return m_colorsStale; }
    // What the colours were looked up against (the palettes' edit count, for one): whoever
    // colours the shader sets it and compares it before drawing; 0 until set.
    [[nodiscard]] std::uint64_t GetColorStamp() const noexcept { return m_colorStamp; }
    void SetColorStamp(std::uint64_t stamp) noexcept { m_colorStamp = stamp; }

private:
    bool m_unloaded = false;
    bool m_colorsStale = false;
    std::uint64_t m_colorStamp = 0;
};

using VS_ShaderRef = UT_SharePtr<VS_Shader>;
// The holder that keeps a shader under the memory budget; its category is set at start-up
// (UT_SimpleCacheMgr::kShaderCategory), 0 before.
using VS_ShaderPtr = UT_CacheablePtr<VS_Shader>;
