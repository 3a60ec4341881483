// Texture sharing and the memory budget.
//
// Textures sit in one list, oldest first; locking a texture for a row moves it to the end.
// Byte counts are 64-bit: the default budget is a share of the machine's memory. A texture
// is kept while any shader refers to it or while it holds pixel memory; a filtered texture
// holds a reference to its base, so deleting it may free its base for the next pass.
#include "render/software/SR_TextureCache.h"

#include "render/software/SR_TextureFiltered.h"
#include "render/software/SR_TextureInterpolated.h"
#include "render/software/SR_TextureUnfiltered.h"

#include "bitmap/BM_Bitmap.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Assert.h"

#include <cmath>

namespace {

// Side of a reduced copy for a footprint of the given texels per pixel over size texels.
[[nodiscard]] std::int32_t copySide(float footprint, std::int32_t size) {
    const double texels = 1.0 / static_cast<double>(footprint);
    if (!(texels >= 1.0)) return 1;  // also a footprint that is not a number
    if (texels >= static_cast<double>(size)) return std::max(size, 1);
    return static_cast<std::int32_t>(texels);
}

[[nodiscard]] bool isFiltered(const SR_Texture& texture) {
    return dynamic_cast<const SR_TextureFiltered*>(&texture) != nullptr;
}

}  // namespace

SR_TextureCache::~SR_TextureCache() { DestroyAll(); }

std::int64_t SR_TextureCache::ConfiguredBudget() { return PR_Preferences::Instance().GetTextureMemory(); }

SR_Texture& SR_TextureCache::Add(std::unique_ptr<SR_Texture> texture) {
    UT_ASSERT_MSG(texture && !texture->m_linked, "texture added twice");
    m_textures.push_back(std::move(texture));
    SR_Texture& added = *m_textures.back();
    added.m_position = std::prev(m_textures.end());
    added.m_linked = true;
    return added;
}

void SR_TextureCache::Touch(SR_Texture& texture) {
    if (!UT_ASSERT(texture.m_linked && texture.GetCache() == this)) return;
    m_textures.splice(m_textures.end(), m_textures, texture.m_position);
}

template <class StillOver>
void SR_TextureCache::ReleaseOldest(StillOver stillOver) {
    for (auto it = m_textures.begin(); it != m_textures.end() && stillOver(); ++it) {
        SR_Texture& texture = **it;
        if (texture.GetLockCount() <= 0) AddUsage(-texture.ReleaseMemory());
    }
}

void SR_TextureCache::Reserve(std::int64_t bytes) {
    if (m_budgetBytes >= m_usedBytes + bytes) return;
    ReleaseOldest([&] { return m_budgetBytes < bytes + m_usedBytes; });
    Purge();
}

void SR_TextureCache::AddUsage(std::int64_t bytes) { m_usedBytes = std::max<std::int64_t>(m_usedBytes + bytes, 0); }

void SR_TextureCache::SetBudget(std::int64_t bytes) {
    if (bytes < m_usedBytes) ReleaseOldest([&] { return bytes < m_usedBytes; });
    Purge();
    m_budgetBytes = bytes;
}

void SR_TextureCache::Delete(SR_TextureNode::List::iterator position) {
    SR_Texture& texture = **position;
    AddUsage(-texture.ReleaseMemory());
    texture.m_linked = false;
    // The texture is destroyed after it has left the list, so its destructor sees the cache
    // without it (a filtered texture gives back the reference to its base).
    std::unique_ptr<SR_Texture> owned = std::move(*position);
    m_textures.erase(position);
}

void SR_TextureCache::Purge() {
    // Deleting a filtered texture can leave its base without references: repeat until stable.
    for (bool deleted = true; deleted;) {
        deleted = false;
        for (auto it = m_textures.begin(); it != m_textures.end();) {
            const SR_Texture& texture = **it;
            if (texture.GetRefCount() <= 0 && texture.GetMemorySize() == 0) {
                Delete(it++);
                deleted = true;
            } else {
                ++it;
            }
        }
    }
}

void SR_TextureCache::DestroyAll() {
    for (bool deleted = true; deleted;) {
        deleted = false;
        for (auto it = m_textures.begin(); it != m_textures.end();) {
            if ((*it)->GetRefCount() <= 0) {
                Delete(it++);
                deleted = true;
            } else {
                ++it;
            }
        }
    }
    // Textures still referenced: filtered ones first, since they refer to their bases.
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (isFiltered(**it))
            Delete(it++);
        else
            ++it;
    }
    while (!m_textures.empty()) Delete(m_textures.begin());
}

SR_TextureUnfiltered* SR_TextureCache::FindUnfiltered(const SR_TextureKey& key, bool interpolatedOnly) const {
    for (const std::unique_ptr<SR_Texture>& texture : m_textures) {
        auto* unfiltered = interpolatedOnly ? dynamic_cast<SR_TextureInterpolated*>(texture.get())
                                            : dynamic_cast<SR_TextureUnfiltered*>(texture.get());
        if (unfiltered && unfiltered->GetKey() == key) return unfiltered;
    }
    return nullptr;
}

SR_Texture& SR_TextureCache::FindOrCreateUnfiltered(const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tiled) {
    if (SR_TextureUnfiltered* found = FindUnfiltered(key, false)) {
        found->SetBitmap(bitmap);
        found->AddRef();
        return *found;
    }
    SR_Texture& added = Add(std::make_unique<SR_TextureUnfiltered>(this, key, bitmap, tiled));
    added.AddRef();
    return added;
}

SR_Texture& SR_TextureCache::FindOrCreateFiltered(const SR_TextureKey& key, const BM_Bitmap* bitmap,
                                                  float footprintU, float footprintV, bool tiled) {
    const std::int32_t width = bitmap ? bitmap->GetWidth() : 0;
    const std::int32_t height = bitmap ? bitmap->GetHeight() : 0;
    const std::int32_t copyWidth = copySide(footprintU, width);
    const std::int32_t copyHeight = copySide(footprintV, height);
    if (copyWidth == std::max(width, 1) && copyHeight == std::max(height, 1)) {
        if (SR_TextureUnfiltered* found = FindUnfiltered(key, true)) {
            found->SetBitmap(bitmap);
            found->AddRef();
            return *found;
        }
        SR_Texture& added = Add(std::make_unique<SR_TextureInterpolated>(this, key, bitmap, tiled));
        added.AddRef();
        return added;
    }
    SR_TextureUnfiltered* base = nullptr;
    for (const std::unique_ptr<SR_Texture>& texture : m_textures) {
        if (auto* filtered = dynamic_cast<SR_TextureFiltered*>(texture.get())) {
            if (filtered->GetKey() == key && filtered->GetCopyWidth() == copyWidth &&
                filtered->GetCopyHeight() == copyHeight) {
                filtered->SetBitmap(bitmap);
                filtered->AddRef();
                return *filtered;
            }
        } else if (auto* unfiltered = dynamic_cast<SR_TextureUnfiltered*>(texture.get())) {
            if (unfiltered->GetKey() == key) base = unfiltered;
        }
    }
    if (!base) base = &static_cast<SR_TextureUnfiltered&>(Add(std::make_unique<SR_TextureUnfiltered>(this, key, bitmap, tiled)));
    else base->SetBitmap(bitmap);
    SR_Texture& added =
        Add(std::make_unique<SR_TextureFiltered>(this, key, bitmap, tiled, *base, copyWidth, copyHeight));
    added.AddRef();
    return added;
}
