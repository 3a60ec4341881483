/*
 * Answers lookups from ordered maps and turns a miss into an empty name, -1, null or kUnseen,
 * without adding an entry. SetDrawing fills the drawing table; MoveReplacedDrawings later empties
 * the stored data out of it into a removal list.
 */
#include "scene/DD_SharedCellsBank.h"

DD_SharedCellsBank::DD_SharedCellsBank(std::int32_t levelId, const UT_String& name, std::int32_t contentId)
    : m_levelId(levelId), m_contentId(contentId), m_name(name) {}

DD_SharedCellsBank::DD_SharedCellsBank(const UT_String& name) : m_name(name) {}

DD_SharedCellsBank::~DD_SharedCellsBank() = default;

UT_String DD_SharedCellsBank::GetMappedName(const UT_String& drawingName) const {
    const auto found = m_drawings.find(drawingName);
    return found != m_drawings.end() ? found->second.mappedName : UT_String();
}

std::int32_t DD_SharedCellsBank::GetDrawingId(const UT_String& drawingName) const {
    const auto found = m_drawings.find(drawingName);
    return found != m_drawings.end() ? found->second.drawingId : -1;
}

// The bank keeps ownership: the pointer lasts until SetDrawing overwrites the entry or
// MoveReplacedDrawings takes the data.
DD_DragDataStore* DD_SharedCellsBank::GetReplacedData(const UT_String& drawingName) const {
    const auto found = m_drawings.find(drawingName);
    return found != m_drawings.end() ? found->second.replacedData.get() : nullptr;
}

void DD_SharedCellsBank::SetDrawing(const UT_String& drawingName, const UT_String& mappedName,
                                    std::int32_t drawingId, std::unique_ptr<DD_DragDataStore> replacedData) {
    // Creates the entry or reuses it. Reuse overwrites all three fields, so SetDrawingName on a
    // known drawing resets its id to -1 and destroys its stored data.
    Entry& entry = m_drawings[drawingName];
    entry.mappedName = mappedName;
    entry.drawingId = drawingId;
    entry.replacedData = std::move(replacedData);
}

void DD_SharedCellsBank::MoveReplacedDrawings(std::int32_t sceneNumber, std::vector<DD_ReplacedDrawing>& removals) {
    for (auto& [name, entry] : m_drawings) {
        if (entry.drawingId == -1) continue;
        // The entry stays in the map with its id but null data, so a second call would append the
        // same ids without data.
        removals.push_back(DD_ReplacedDrawing{sceneNumber, m_contentId, entry.drawingId, std::move(entry.replacedData)});
    }
}

std::int32_t DD_SharedCellsBank::CheckPlacement(const void* content, std::int32_t contentId) const {
    const auto found = m_placements.find(content);
    if (found == m_placements.end()) return kUnseen;
    // Content placed into id 7 gives kSeenHere when asked about 7 and kSeenElsewhere when asked
    // about 8.
    return found->second == contentId ? kSeenHere : kSeenElsewhere;
}

void DD_SharedCellsBank::SetPlacement(const void* content, std::int32_t contentId) { m_placements[content] = contentId; }

UT_String DD_SharedCellsBank::GetSoundName(const UT_String& dragName) const {
    const auto found = m_soundNames.find(dragName);
    return found != m_soundNames.end() ? found->second : UT_String();
}

void DD_SharedCellsBank::SetSoundName(const UT_String& dragName, const UT_String& projectName) {
    m_soundNames[dragName] = projectName;
}
