#pragma once
#include "bitmap/BM_KwyBitmapHook.h"

#include <cstdint>

// The canvas layer's hook on a persistent bitmap: a texture-registry key of its own, under
// which the bitmap's textures are registered. A change of the pixels marks those textures
// unloaded; the hook's end removes them. Owned by the bitmap.
class VS_KwyBitmapHook : public BM_KwyBitmapHook {
public:
    VS_KwyBitmapHook();
    VS_KwyBitmapHook(const VS_KwyBitmapHook&) = delete;
    VS_KwyBitmapHook& operator=(const VS_KwyBitmapHook&) = delete;
    ~VS_KwyBitmapHook() override;

    void OnChanged() override;
    [[nodiscard]] std::int32_t GetKey() const noexcept { return m_key; }

private:
    std::int32_t m_key = 0;
};
