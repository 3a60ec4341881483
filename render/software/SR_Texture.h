#pragma once
#include "render/software/SR_Color.h"
#include "render/software/SR_TextureNode.h"
#include "render/software/detail/tiledRows.h"

#include <cstdint>

class SR_TextureCache;

// A picture that bitmap shaders sample, kept in an SR_TextureCache that owns it. Shaders hold
// references (refCount) and lock it around each row they shade (lockCount); under budget
// pressure the cache makes unlocked textures release the pixel memory they can rebuild, and
// a purge deletes textures that hold neither references nor memory.
class SR_Texture : public SR_TextureNode {
public:
    SR_Texture(const SR_Texture&) = delete;
    SR_Texture& operator=(const SR_Texture&) = delete;
    virtual ~SR_Texture() = default;

    // Frees the rebuildable pixel memory; answers the bytes freed.
    virtual std::int64_t ReleaseMemory() { return 0; }
    // Moves the texture to the most recently used end of its cache and counts a lock.
    virtual void Lock();
    virtual void Unlock() { --m_lockCount; }
    // Bytes of rebuildable pixel memory held now.
    [[nodiscard]] virtual std::int64_t GetMemorySize() const { return 0; }
    // The unpremultiplied colour at (u, v), both on 0..1 with v = 0 the top row.
    virtual void Sample(float u, float v, SR_Color& out) = 0;
    // Sample(u[i], v[i], out[i]) for i < count; textures that can keep their pixels at hand
    // along a row do it in one call.
    virtual void SampleSpan(const float* u, const float* v, std::int32_t count, SR_Color* out) {
        for (std::int32_t i = 0; i < count; ++i) Sample(u[i], v[i], out[i]);
    }
    // The samples of a repeating picture along a device row (see srDetail::TexelStep): the
    // colours Sample gives at the wrapped coordinates, premultiplied when premultiply is set.
    // scratch is the calling shader's, kept between its rows. False, with out untouched, when
    // the texture cannot walk the row: the caller samples it point by point then.
    [[nodiscard]] virtual bool SampleTiledRow(const srDetail::TexelStep& /*step*/, std::int32_t /*count*/,
                                              bool /*premultiply*/, SR_Color* /*out*/,
                                              srDetail::TexelScratch& /*scratch*/) {
        return false;
    }
    // The same samples as the row writers store them (srDetail::toStoredWord of the
    // premultiplied colours SampleTiledRow gives); false, with out untouched, when the texture
    // cannot walk the row.
    [[nodiscard]] virtual bool SampleTiledRowStored(const srDetail::TexelStep& /*step*/, std::int32_t /*count*/,
                                                    std::uint32_t* /*out*/, srDetail::TexelScratch& /*scratch*/) {
        return false;
    }
    [[nodiscard]] virtual bool MayBeTranslucent() const = 0;

    void AddRef() noexcept { ++m_refCount; }
    void ReleaseRef() noexcept { --m_refCount; }
    [[nodiscard]] std::int32_t GetRefCount() const noexcept { return m_refCount; }
    [[nodiscard]] std::int32_t GetLockCount() const noexcept { return m_lockCount; }
    [[nodiscard]] SR_TextureCache* GetCache() const noexcept { return m_cache; }

protected:
    explicit SR_Texture(SR_TextureCache* cache) : m_cache(cache) {}

private:
    SR_TextureCache* m_cache = nullptr;  // the owner; null only for a texture outside a cache
    std::int32_t m_lockCount = 0;
    std::int32_t m_refCount = 0;
};
