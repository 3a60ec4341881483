/*
 * Keeps the decisions of a paste in a set ordered by keys and answers questions about them by
 * walking it from the front. The walk is linear because library ids, source ids and drawing names
 * take no part in the order. When several entries fit, the first in key order decides alone, even
 * if a later one has another flag.
 */
#include "commands/DD_DrawingUpdateList.h"

#include "platform/UT_StringUtils.h"

#include <algorithm>

bool DD_DrawingUpdateList::Order::operator()(const DD_DrawingUpdateEntry& a, const DD_DrawingUpdateEntry& b) const {
    if (a.levelKey != b.levelKey) return a.levelKey < b.levelKey;
    if (a.drawingKey != b.drawingKey) return a.drawingKey < b.drawingKey;
    // The name breaks ties only between entries without a drawing key. Two entries (3, 7) with
    // different full names are equal, while two entries (3, -1) with different full names both
    // stay in the set.
    if (a.drawingKey == -1) return a.fullName < b.fullName;
    return false;
}

void DD_DrawingUpdateList::InsertOrAssign(const DD_DrawingUpdateEntry& entry) {
    // The set's order looks at the keys only: an equal entry is replaced as a whole.
    const auto found = m_entries.find(entry);
    // Elements of a set are const and insert leaves an equal element in place, so the old entry
    // has to go first for the new fields to take effect.
    if (found != m_entries.end()) m_entries.erase(found);
    m_entries.insert(entry);
}

bool DD_DrawingUpdateList::IsSelected(std::int32_t levelKey, std::int32_t drawingKey, const UT_String& name) const {
    if (!m_matchByName && !m_matchById) return false;
    const auto fits = [&](const DD_DrawingUpdateEntry& entry) {
        // With both modes on an entry must pass both tests. By name alone the drawing key is
        // ignored: an entry (5, 2, "A") answers for level 5, key 9, name "a".
        if (m_matchById && (entry.levelKey != levelKey || entry.drawingKey != drawingKey)) return false;
        if (m_matchByName && (entry.levelKey != levelKey || UT_CompareNoCaseLocale(entry.drawingName, name) != 0))
            return false;
        return true;
    };
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), fits);
    return found != m_entries.end() && found->selected != 0;
}

bool DD_DrawingUpdateList::IsSelectedByIds(std::int32_t levelKey, const UT_UniqueId& libraryId,
                                           const UT_UniqueId& sourceId) const {
    if (!m_matchByName && !m_matchById) return false;
    // No name is passed in, so without id matching the arguments are not looked at.
    if (!m_matchById) return !m_entries.empty() && m_entries.begin()->selected != 0;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const DD_DrawingUpdateEntry& entry) {
        return entry.levelKey == levelKey && entry.libraryId == libraryId && entry.sourceId == sourceId;
    });
    return found != m_entries.end() && found->selected != 0;
}

bool DD_DrawingUpdateList::GetFourthByte(std::int32_t levelKey, const UT_UniqueId& libraryId,
                                         std::uint8_t& byte) const {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const DD_DrawingUpdateEntry& entry) {
        return entry.levelKey == levelKey && entry.libraryId == libraryId;
    });
    // The byte is written only on success; on false the caller's value stays as it was.
    if (found == m_entries.end()) return false;
    byte = found->fourth;
    return true;
}

bool DD_DrawingUpdateList::Contains(std::int32_t levelKey, const UT_UniqueId& libraryId) const {
    std::uint8_t unused = 0;
    return GetFourthByte(levelKey, libraryId, unused);
}

void DD_DrawingUpdateList::RemoveAll(std::int32_t levelKey, const UT_UniqueId& libraryId) {
    // Several drawings of a level can share a library id, so the whole set is walked.
    std::erase_if(m_entries, [&](const DD_DrawingUpdateEntry& entry) {
        return entry.levelKey == levelKey && entry.libraryId == libraryId;
    });
}
