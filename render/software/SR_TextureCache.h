#pragma once
#include "render/software/SR_Texture.h"
#include "render/software/SR_TextureKey.h"

#include <cstdint>
#include <memory>

class BM_Bitmap;
class SR_TextureUnfiltered;

// The software renderer's textures, oldest first, shared by every shader that draws the same
// picture at the same copy size. Owns its textures. The pixel memory that textures can rebuild
// (grey and reduced copies) is counted against a byte budget; over budget, unlocked textures
// release it, oldest first. The budget never refuses: work goes on over it. One per renderer,
// used on the rendering thread only.
class SR_TextureCache {
public:
    SR_TextureCache() = default;
    SR_TextureCache(const SR_TextureCache&) = delete;
    SR_TextureCache& operator=(const SR_TextureCache&) = delete;
    ~SR_TextureCache();

    // The budget the preferences give ("SoftRender"/"TextureMemory", bytes).
    [[nodiscard]] static std::int64_t ConfiguredBudget();

    // Appends texture at the most recently used end.
    SR_Texture& Add(std::unique_ptr<SR_Texture> texture);
    // Moves texture (one of this cache's) to the most recently used end.
    void Touch(SR_Texture& texture);
    // Makes room for bytes more: unlocked textures release memory, oldest first, until the
    // budget holds them; then purges.
    void Reserve(std::int64_t bytes);
    // Counts bytes of new pixel memory (negative: memory given back); never below 0.
    void AddUsage(std::int64_t bytes);
    // Releases memory, oldest first, while bytes is below the usage; purges; keeps bytes.
    void SetBudget(std::int64_t bytes);
    // Deletes every texture that holds neither references nor memory.
    void Purge();
    // Deletes every texture, those without references first.
    void DestroyAll();

    // The texture of key at full size for nearest-pixel sampling, its reference count raised.
    [[nodiscard]] SR_Texture& FindOrCreateUnfiltered(const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tiled);
    // The bilinear texture of key for pixels footprintU x footprintV texels large, its
    // reference count raised: the full-size interpolated texture, or a reduced copy of
    // trunc(1 / footprint) texels a side (at least 1, at most the bitmap's size).
    [[nodiscard]] SR_Texture& FindOrCreateFiltered(const SR_TextureKey& key, const BM_Bitmap* bitmap,
                                                   float footprintU, float footprintV, bool tiled);

    [[nodiscard]] std::int64_t GetUsedBytes() const noexcept { return m_usedBytes; }
    [[nodiscard]] std::int64_t GetBudget() const noexcept { return m_budgetBytes; }
    [[nodiscard]] std::size_t GetTextureCount() const noexcept { return m_textures.size(); }
    [[nodiscard]] const SR_TextureNode::List& GetTextures() const noexcept { return m_textures; }

private:
    // Unlocked textures release memory, oldest first, while stillOver() holds.
    template <class StillOver>
    void ReleaseOldest(StillOver stillOver);
    void Delete(SR_TextureNode::List::iterator position);
    [[nodiscard]] SR_TextureUnfiltered* FindUnfiltered(const SR_TextureKey& key, bool interpolatedOnly) const;

    SR_TextureNode::List m_textures;
    std::int64_t m_usedBytes = 0;
    std::int64_t m_budgetBytes = 0;
};
