/*
 * Keeps the software canvas's viewport, component count and depth-test state as plain stored
 * values; picture size and viewport size share the same two fields, so whichever of SetSize and
 * SetViewport runs last decides both.
 */
#include "render/software/SR_BitMapCanvas.h"

namespace {
constexpr std::int32_t kDepthRgb = 24;
constexpr std::int32_t kDepthRgba = 32;
constexpr std::int32_t kDepthRgba16 = 64;
}  // namespace

bool SR_BitMapCanvas::SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    return SetPictureSize(width, height, bitsPerPixel);
}

bool SR_BitMapCanvas::SetPictureSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    m_width = width;
    m_height = height;
    if (bitsPerPixel == kDepthRgb) {
        m_components = 3;
        return true;
    }
    if (bitsPerPixel == kDepthRgba || bitsPerPixel == kDepthRgba16) {
        m_components = 4;
        return true;
    }
    // An unknown depth, 16 for instance, still leaves the new width and height stored; false tells
    // the caller that 3 components were assumed.
    m_components = 3;
    return false;
}

void SR_BitMapCanvas::SetDepthTest(bool depthTest, bool depthFuncEnabled) {
    m_depthTest = depthTest;
    m_depthFuncEnabled = depthFuncEnabled;
}

void SR_BitMapCanvas::SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
}

void SR_BitMapCanvas::GetViewport(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const {
    x = m_x;
    y = m_y;
    width = m_width;
    height = m_height;
}
