#pragma once
#include "render/software/SR_Texture.h"
#include "render/software/SR_TextureKey.h"

class BM_Bitmap;

// A texture drawn from a bitmap (not owned: the element or palette that holds it outlives the
// render). tiled: samples outside the picture wrap around instead of clamping to its edge.
class SR_TextureBitMap : public SR_Texture {
public:
    // Samples of 16-, 24- and 32-bit formats may be translucent; grey ones never are.
    [[nodiscard]] bool MayBeTranslucent() const override;

    [[nodiscard]] const SR_TextureKey& GetKey() const noexcept { return m_key; }
    [[nodiscard]] const BM_Bitmap* GetBitmap() const noexcept { return m_bitmap; }
    [[nodiscard]] bool IsTiled() const noexcept { return m_tiled; }
    // A texture found again by its key takes the bitmap of the shader that found it.
    virtual void SetBitmap(const BM_Bitmap* bitmap) { m_bitmap = bitmap; }

protected:
    SR_TextureBitMap(SR_TextureCache* cache, const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tiled)
        : SR_Texture(cache), m_bitmap(bitmap), m_tiled(tiled), m_key(key) {}

private:
    const BM_Bitmap* m_bitmap = nullptr;
    bool m_tiled = false;
    SR_TextureKey m_key;
};
