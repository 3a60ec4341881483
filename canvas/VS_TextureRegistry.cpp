/*
 * Keeps the shaders in one ordered map, where the entries of a key lie side by side by rising
 * scale, so that a per-key call walks one contiguous run. Insert and FindMatch share shaders with
 * their callers, the marking calls change listed shaders in place, and RemoveKey and Reset take
 * entries out. One recursive mutex covers each use of the map.
 */
#include "canvas/VS_TextureRegistry.h"

#include <cmath>

VS_TextureRegistry& VS_TextureRegistry::Instance() {
    static VS_TextureRegistry registry;
    return registry;
}

bool VS_TextureRegistry::Insert(std::int32_t key, const VS_ShaderRef& shader, float scale) {
    const std::lock_guard lock(m_mutex);
    // An existing pair is left untouched. The scale must be a number, since NaN has no place in
    // the map's order.
    return m_entries.try_emplace({key, scale}, shader).second;
}

VS_ShaderRef VS_TextureRegistry::FindMatch(std::int32_t key, float scale, float factor) const {
    const std::lock_guard lock(m_mutex);
    const float low = scale / factor;
    const float high = scale * factor;
    // From here low <= high holds, so the lower bound cannot lie behind the upper one and the loop
    // below is sure to meet its end.
    if (!(low <= high)) return {};  // a factor below 1 (or not a number) spans no range
    auto entry = m_entries.lower_bound({key, low});
    const auto end = m_entries.upper_bound({key, high});
    if (entry == end) return {};
    auto best = entry;
    // Scale 1 with factor 2 searches 0.5 to 2. Of entries at 0.5 and 1.5, both 0.5 away, the
    // strict comparison keeps 0.5, which is met first.
    for (; entry != end; ++entry) {
        if (entry->first.first != key) continue;
        if (entry->first.second == scale) return entry->second;
        if (best->first.first != key ||
            std::fabs(entry->first.second - scale) < std::fabs(best->first.second - scale))
            best = entry;
    }
    if (best->first.first != key || best->first.second > high) return {};
    return best->second;
}

void VS_TextureRegistry::RemoveKey(std::int32_t key) {
    // The shaders are released after the table no longer lists them, outside the lock
    // (declared before it, so destroyed after it is let go).
    std::map<std::pair<std::int32_t, float>, VS_ShaderRef> removed;
    const std::lock_guard lock(m_mutex);
    auto first = m_entries.lower_bound({key, -INFINITY});
    auto last = first;
    while (last != m_entries.end() && last->first.first == key) ++last;
    while (first != last) {
        // The iterator moves on before its node leaves the map; extract hands the node over
        // without copying the shader reference.
        auto node = m_entries.extract(first++);
        removed.insert(std::move(node));
    }
}

void VS_TextureRegistry::InvalidateKey(std::int32_t key) {
    const std::lock_guard lock(m_mutex);
    // The entries stay listed, so FindMatch still returns these shaders and the finder has to
    // check IsUnloaded.
    for (auto entry = m_entries.lower_bound({key, -INFINITY}); entry != m_entries.end() && entry->first.first == key;
         ++entry)
        if (entry->second) entry->second->SetUnloaded(true);
}

void VS_TextureRegistry::MarkColoursEdited() {
    const std::lock_guard lock(m_mutex);
    for (auto& [where, shader] : m_entries)
        if (shader) shader->SetColorsStale(true);
}

void VS_TextureRegistry::ReleaseDeviceTextures() {
    const std::lock_guard lock(m_mutex);
    for (auto& [where, shader] : m_entries)
        if (shader) shader->Invalidate();
}

void VS_TextureRegistry::Reset() {
    // The shaders are released after the table is empty, outside the lock.
    std::map<std::pair<std::int32_t, float>, VS_ShaderRef> removed;
    const std::lock_guard lock(m_mutex);
    removed.swap(m_entries);
    m_lastKey = 0;
}

std::size_t VS_TextureRegistry::CountEntries(std::int32_t key) const {
    const std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (auto entry = m_entries.lower_bound({key, -INFINITY}); entry != m_entries.end() && entry->first.first == key;
         ++entry)
        ++count;
    return count;
}

std::size_t VS_TextureRegistry::GetEntryCount() const {
    const std::lock_guard lock(m_mutex);
    return m_entries.size();
}
