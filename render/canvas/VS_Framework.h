#pragma once
#include "render/canvas/VS_GradientShader.h"
#include "render/canvas/VS_TextureShader.h"

#include "platform/UT_SharePtr.h"

class BM_UncompressedBitmap;
class CM_Color;

// The render framework that the renderer choice makes current: it makes the shaders that
// colours and images register. The base framework makes shaders that hold their data alone,
// needing no device; it is current until a renderer installs its own. GUI thread only.
class VS_Framework {
public:
    VS_Framework() = default;
    VS_Framework(const VS_Framework&) = delete;
    VS_Framework& operator=(const VS_Framework&) = delete;
    virtual ~VS_Framework() = default;

    [[nodiscard]] virtual UT_SharePtr<VS_GradientShader> CreateGradientShader(const CM_Color& color);
    [[nodiscard]] virtual UT_SharePtr<VS_TextureShader> CreateTextureShader(const BM_UncompressedBitmap* pixelMap);

    // The current framework: the one installed, else the process-wide base framework.
    [[nodiscard]] static VS_Framework& GetCurrent();
    // Installs a framework that stays the caller's (null goes back to the base framework).
    static void SetCurrent(VS_Framework* framework) noexcept;
};
