#pragma once
#include "render/canvas/VS_Matrix4.h"

#include <cstdint>

// A view projection as the rendering context sees it: its kind and the view matrix that acts
// in normalised device coordinates (zoom and pan). The views themselves implement it.
class VL_View {
public:
    static constexpr std::int32_t kCameraView = 1;
    static constexpr std::int32_t kSideView = 2;
    static constexpr std::int32_t kTopView = 3;
    static constexpr std::int32_t kDrawingView = 4;

    VL_View() = default;
    VL_View(const VL_View&) = delete;
    VL_View& operator=(const VL_View&) = delete;
    virtual ~VL_View() = default;

    [[nodiscard]] virtual std::int32_t GetViewType() const = 0;
    virtual void GetViewMatrix(VS_Matrix4& out) const = 0;
};
