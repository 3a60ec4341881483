#pragma once
#include "canvas/VS_Shader.h"

#include <cstdint>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>

// The process-wide table through which canvases find the shaders of colours, textures and
// images again: entries ordered by (key, scale), each pair at most once. Owners take a key
// with NewKey (keys start at 1 and are never reused in a run) and remove their key when they
// go. Scale 0 is the entry of a shader that does not depend on resolution. Made on first use,
// deleted at exit. Every call holds the table's lock, so render threads may look shaders up
// and add them beside the GUI thread; a caller that finds, builds and inserts an entry as one
// step holds the lock across it with Hold (the lock is recursive).
class VS_TextureRegistry {
public:
    [[nodiscard]] static VS_TextureRegistry& Instance();

    [[nodiscard]] std::int32_t NewKey() noexcept { return m_lastKey.fetch_add(1, std::memory_order_relaxed) + 1; }
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Hold() const { return std::unique_lock(m_mutex); }
    // False, keeping the existing entry, when (key, scale) is registered already.
    bool Insert(std::int32_t key, const VS_ShaderRef& shader, float scale);
    // The entry of the key whose scale equals scale, else the one nearest to it within
    // scale / factor .. scale * factor (the smaller scale on a tie); empty when none fits.
    [[nodiscard]] VS_ShaderRef FindMatch(std::int32_t key, float scale, float factor) const;
    // Removes every entry of the key; nothing when it has none.
    void RemoveKey(std::int32_t key);
    // Marks every shader of the key unloaded.
    void InvalidateKey(std::int32_t key);
    // Tells every shader that the colours changed.
    void MarkColoursEdited();
    // Lets every shader drop what the device holds for it (the device goes away).
    void ReleaseDeviceTextures();
    // Forgets every entry and starts the keys at 1 again (tests only: keys handed out
    // before must not be used afterwards).
    void Reset();

    [[nodiscard]] std::size_t GetEntryCount() const;
    [[nodiscard]] std::size_t CountEntries(std::int32_t key) const;

private:
    VS_TextureRegistry() = default;

    std::map<std::pair<std::int32_t, float>, VS_ShaderRef> m_entries;
    std::atomic<std::int32_t> m_lastKey{0};
    mutable std::recursive_mutex m_mutex;
};
