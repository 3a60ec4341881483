#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <optional>

// One cell whose thumbnail may need rendering: a frame of a level (by level id).
struct DS_ThumbnailKey {
    std::int32_t frame = 0;
    std::int32_t levelId = 0;

    bool operator==(const DS_ThumbnailKey&) const = default;
    // The map's order: by level id, then by frame.
    bool operator<(const DS_ThumbnailKey& other) const noexcept {
        return levelId != other.levelId ? levelId < other.levelId : frame < other.frame;
    }
};

// The dope sheet's de-duplicating work list of thumbnail requests: an ordered map from key to
// a "queued or done" flag, and a first-in first-out list of keys to render. The map learns a
// key only through MarkDone and SetFlag, so only cells rendered once before are ever
// re-ordered by Add with skip; the grid's painting renders the others. GUI thread only.
class DS_ThumbnailQueue {
public:
    // A key the map lacks goes to the back unless skip; a key whose flag is set stays where it
    // is when skip; otherwise the key goes to the front or the back and its flag is set.
    void Add(const DS_ThumbnailKey& key, bool skip, bool atFront);
    // Lists every known key whose flag is clear, in the map's order, and flags it.
    void QueueAllPending();
    [[nodiscard]] std::optional<DS_ThumbnailKey> Front() const;
    // Clears the key's flag and takes it off the list.
    void Remove(const DS_ThumbnailKey& key);
    // Sets the key's flag and takes it off the list.
    void MarkDone(const DS_ThumbnailKey& key);
    void SetFlag(const DS_ThumbnailKey& key, bool value) { m_flags[key] = value; }
    // Clears the flags of the listed keys and empties the list; the map stays.
    void ClearPending();
    void ClearAll();

    [[nodiscard]] std::size_t GetListedCount() const noexcept { return m_list.size(); }
    [[nodiscard]] bool IsFlagged(const DS_ThumbnailKey& key) const;
    [[nodiscard]] bool IsKnown(const DS_ThumbnailKey& key) const { return m_flags.contains(key); }
    [[nodiscard]] const std::list<DS_ThumbnailKey>& GetList() const noexcept { return m_list; }

private:
    void Erase(const DS_ThumbnailKey& key);

    std::map<DS_ThumbnailKey, bool> m_flags;
    std::list<DS_ThumbnailKey> m_list;
};
