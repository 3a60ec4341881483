#pragma once
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <set>

// One decision of a paste over existing drawings: whether the incoming drawing of a level
// replaces the drawing there. Identified by the level's shared-content id and the drawing's
// id in it, or (drawing key -1) by its full name.
struct DD_DrawingUpdateEntry {
    std::int32_t levelKey = -1;
    std::int32_t drawingKey = -1;  // -1: identified by the full name
    UT_UniqueId sourceId;          // the dragged frame's
    UT_UniqueId libraryId;         // the paste options' first id
    UT_UniqueId drawingUniqueId;
    UT_String drawingName;
    UT_String fullName;  // the list's name and the frame's name joined
    std::uint8_t state = 0;   // set by the drawing-validation dialog
    std::uint8_t second = 0;  // set by the drawing-validation dialog
    std::uint8_t selected = 1;
    std::uint8_t fourth = 0;
};

// The decisions of one paste over existing drawings, ordered by level key, then drawing key,
// then (both keys -1) full name; entries equal under that order are one entry. Lookups walk
// the entries in order and answer from the first that fits.
class DD_DrawingUpdateList {
public:
    void SetMatchModes(bool byName, bool byDrawingId) noexcept {
        m_matchByName = byName;
        m_matchById = byDrawingId;
    }
    void SetName(const UT_String& name) { m_name = name; }
    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    [[nodiscard]] bool MatchesByName() const noexcept { return m_matchByName; }
    [[nodiscard]] bool MatchesById() const noexcept { return m_matchById; }
    [[nodiscard]] std::size_t GetCount() const noexcept { return m_entries.size(); }

    // Inserts the entry; an equal entry takes every field of the given one.
    void InsertOrAssign(const DD_DrawingUpdateEntry& entry);
    // The selected flag of the first entry of the level that has the drawing key (matching by
    // id) and whose drawing name equals name ignoring case (matching by name); false when
    // none fits or both match modes are off.
    [[nodiscard]] bool IsSelected(std::int32_t levelKey, std::int32_t drawingKey, const UT_String& name) const;
    // Matching by id: the selected flag of the first entry with the level key, library id and
    // source id; otherwise the first entry's. False when none or both match modes are off.
    [[nodiscard]] bool IsSelectedByIds(std::int32_t levelKey, const UT_UniqueId& libraryId,
                                       const UT_UniqueId& sourceId) const;
    // The fourth byte of the first entry with the level key and library id; false when none.
    [[nodiscard]] bool GetFourthByte(std::int32_t levelKey, const UT_UniqueId& libraryId, std::uint8_t& byte) const;
    [[nodiscard]] bool Contains(std::int32_t levelKey, const UT_UniqueId& libraryId) const;
    void RemoveAll(std::int32_t levelKey, const UT_UniqueId& libraryId);

private:
    struct Order {
        bool operator()(const DD_DrawingUpdateEntry& a, const DD_DrawingUpdateEntry& b) const;
    };

    std::set<DD_DrawingUpdateEntry, Order> m_entries;
    UT_String m_name;
    bool m_matchByName = true;
    bool m_matchById = true;
};
