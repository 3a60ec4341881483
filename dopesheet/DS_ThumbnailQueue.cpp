/*
 * Keeps a list of keys to render beside a map of flags; a set flag makes Add with skip and
 * QueueAllPending pass a key over. Front only looks, so the caller must take the key off with
 * MarkDone, which leaves it flagged, or Remove, which lets it be queued again.
 */
#include "dopesheet/DS_ThumbnailQueue.h"

void DS_ThumbnailQueue::Add(const DS_ThumbnailKey& key, bool skip, bool atFront) {
    const auto found = m_flags.find(key);
    if (found == m_flags.end()) {
        if (!skip) m_list.push_back(key);
        return;
    }
    if (found->second && skip) return;
    if (atFront)
        m_list.push_front(key);
    else
        m_list.push_back(key);
    found->second = true;
}

void DS_ThumbnailQueue::QueueAllPending() {
    for (auto& [key, flag] : m_flags) {
        if (flag) continue;
        m_list.push_back(key);
        flag = true;
    }
}

std::optional<DS_ThumbnailKey> DS_ThumbnailQueue::Front() const {
    if (m_list.empty()) return std::nullopt;
    return m_list.front();
}

void DS_ThumbnailQueue::Remove(const DS_ThumbnailKey& key) {
    if (const auto found = m_flags.find(key); found != m_flags.end()) found->second = false;
    Erase(key);
}

void DS_ThumbnailQueue::MarkDone(const DS_ThumbnailKey& key) {
    m_flags[key] = true;
    Erase(key);
}

void DS_ThumbnailQueue::ClearPending() {
    // A listed key can be absent from the map, since Add lists an unknown key without entering it.
    for (const DS_ThumbnailKey& key : m_list)
        if (const auto found = m_flags.find(key); found != m_flags.end()) found->second = false;
    m_list.clear();
}

void DS_ThumbnailQueue::ClearAll() {
    m_flags.clear();
    m_list.clear();
}

bool DS_ThumbnailQueue::IsFlagged(const DS_ThumbnailKey& key) const {
    const auto found = m_flags.find(key);
    return found != m_flags.end() && found->second;
}

// Drops every equal key, as Add without skip can list one key several times.
void DS_ThumbnailQueue::Erase(const DS_ThumbnailKey& key) { m_list.remove(key); }
