/*
 * Makes shaders and tracks which framework is current through one unowned pointer, so an installed
 * framework must be replaced or reset before it is destroyed.
 */
#include "render/canvas/VS_Framework.h"

namespace {

VS_Framework* s_current = nullptr;

}  // namespace

UT_SharePtr<VS_GradientShader> VS_Framework::CreateGradientShader(const CM_Color& color) {
    // The shader keeps the colour's address, so the colour must outlive it.
    return UT_SharePtr<VS_GradientShader>(new VS_GradientShader(&color));
}

UT_SharePtr<VS_TextureShader> VS_Framework::CreateTextureShader(const BM_UncompressedBitmap* pixelMap) {
    return UT_SharePtr<VS_TextureShader>(new VS_TextureShader(pixelMap));
}

VS_Framework& VS_Framework::GetCurrent() {
    static VS_Framework base;
    return s_current != nullptr ? *s_current : base;
}

void VS_Framework::SetCurrent(VS_Framework* framework) noexcept { s_current = framework; }
