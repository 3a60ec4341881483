#pragma once
#include "scene/DD_DragDataStore.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

// A drawing that a paste replaced, for the removal command that gives it its old data back:
// scene number, shared-content id and drawing id, and the data it had (none when it had none).
struct DD_ReplacedDrawing {
    std::int32_t sceneNumber = -1;
    std::int32_t contentId = -1;
    std::int32_t drawingId = -1;
    std::unique_ptr<DD_DragDataStore> data;
};

// What one paste has done in one target content, so that the other levels of the paste that
// share the content reuse it: the drawings made or replaced for each dragged drawing name
// (with the data a replacement overwrote), the contents already placed and into which
// content, and the project sound names that the sound names of the drag stand for. Lives
// for one paste, in its DD_SharedCellsBankList.
class DD_SharedCellsBank {
public:
    static constexpr const char16_t* kGlobalBankName = u"<*GlobalBank*>";
    // Placement states of a content.
    static constexpr std::int32_t kUnseen = 0;
    static constexpr std::int32_t kSeenElsewhere = 1;
    static constexpr std::int32_t kSeenHere = 2;

    DD_SharedCellsBank(std::int32_t levelId, const UT_String& name, std::int32_t contentId);
    explicit DD_SharedCellsBank(const UT_String& name);  // ids -1
    DD_SharedCellsBank(const DD_SharedCellsBank&) = delete;
    DD_SharedCellsBank& operator=(const DD_SharedCellsBank&) = delete;
    virtual ~DD_SharedCellsBank();

    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    [[nodiscard]] std::int32_t GetLevelId() const noexcept { return m_levelId; }
    [[nodiscard]] std::int32_t GetContentId() const noexcept { return m_contentId; }

    // The name under which the dragged drawing exists in the target; empty when unknown.
    [[nodiscard]] UT_String GetMappedName(const UT_String& drawingName) const;
    [[nodiscard]] std::int32_t GetDrawingId(const UT_String& drawingName) const;  // -1 when unknown
    // The content the drawing had before the paste replaced it, as an object in its plain
    // stored form (an empty store when it had none); null when the paste replaced nothing.
    [[nodiscard]] DD_DragDataStore* GetReplacedData(const UT_String& drawingName) const;
    void SetDrawing(const UT_String& drawingName, const UT_String& mappedName, std::int32_t drawingId,
                    std::unique_ptr<DD_DragDataStore> replacedData);
    void SetDrawingName(const UT_String& drawingName, const UT_String& mappedName) {
        SetDrawing(drawingName, mappedName, -1, nullptr);
    }

    // Appends every entry with a drawing id, in drawing-name order, as (scene number, this
    // bank's content id, drawing id) with the entry's replaced data, which the list takes.
    void MoveReplacedDrawings(std::int32_t sceneNumber, std::vector<DD_ReplacedDrawing>& removals);
    // kUnseen, kSeenHere when the content was placed into that content id, else kSeenElsewhere.
    [[nodiscard]] std::int32_t CheckPlacement(const void* content, std::int32_t contentId) const;
    void SetPlacement(const void* content, std::int32_t contentId);

    // True the first time a drawing (any object standing for it) is marked in this bank:
    // whose content a paste replaced already.
    [[nodiscard]] bool MarkReplaced(const void* drawing) { return m_replaced.insert(drawing).second; }

    // The project's name for a sound name of the drag; empty when unknown.
    [[nodiscard]] UT_String GetSoundName(const UT_String& dragName) const;
    void SetSoundName(const UT_String& dragName, const UT_String& projectName);

private:
    struct Entry {
        UT_String mappedName;
        std::int32_t drawingId = -1;
        std::unique_ptr<DD_DragDataStore> replacedData;
    };

    std::int32_t m_levelId = -1;
    std::int32_t m_contentId = -1;
    UT_String m_name;
    std::map<UT_String, Entry> m_drawings;
    std::map<const void*, std::int32_t> m_placements;
    std::set<const void*> m_replaced;
    std::map<UT_String, UT_String> m_soundNames;
};
