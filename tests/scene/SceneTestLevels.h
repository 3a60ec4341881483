#pragma once
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A level of any kind whose exposed cells run from first to last (none when first is -1).
class TestLevel : public AS_DopeSheetLevelObj {
public:
    TestLevel(std::int32_t id, std::int32_t kind, std::int32_t first = -1, std::int32_t last = -1)
        : AS_DopeSheetLevelObj(id, kind), m_first(first), m_last(last) {}

    // Changes the exposures, to see what a stale frame range hides.
    void SetExposed(std::int32_t first, std::int32_t last) {
        m_first = first;
        m_last = last;
    }

    std::int32_t GetCommonId() const override { return GetId(); }
    UT_String GetName() const override { return m_name; }
    UT_String GetDisplayName() const override { return m_name; }
    void SetName(const UT_String& name) override { m_name = name; }
    void MarkSaved(int) override {}
    std::int32_t GetExposedLength() const override { return m_first < 0 ? 0 : m_last - m_first + 1; }
    std::int32_t GetFirstExposedFrame() const override { return m_first; }
    std::int32_t GetLastExposedFrame() const override { return m_last; }
    std::int32_t GetLastFrame() const override { return m_last; }
    std::unique_ptr<DD_DragDataStore> CreateDragData() override { return nullptr; }
    bool PasteCells(const AS_PasteCellsArgs&) override { return false; }
    std::unique_ptr<CPersistentObjBase> CopyCells(const AS_CopyCellsArgs&) override { return nullptr; }
    void DrawAtFrame(GR_GraphicOps&, std::int32_t) override {}

private:
    std::int32_t m_first;
    std::int32_t m_last;
    UT_String m_name;
};

// A stored entry: level id and depth, all flags set except as given.
struct StoredEntry {
    std::int32_t levelId;
    std::int32_t depth;
    bool shown = true;
    bool visible = true;
};

// The stored form of an order, as a memory file at the given version.
inline void WriteOrder(DB_MemFile& file, const std::vector<StoredEntry>& entries, std::int32_t version = DB_Archive::kCurrentVersion) {
    DB_Archive archive(&file, false);
    archive.SetVersion(version);
    archive.WriteUInt32(static_cast<std::uint32_t>(entries.size()));
    for (const StoredEntry& entry : entries) {
        archive.WriteInt32(entry.levelId).WriteBool(entry.shown).WriteUInt32(static_cast<std::uint32_t>(entry.depth));
        archive.WriteBool(false);
        if (version >= AS_CompositionOrder::kLayerFlagVersion) archive.WriteBool(true);
        archive.WriteBool(entry.visible);
    }
}

inline void LoadOrder(AS_CompositionOrder& order, const std::vector<StoredEntry>& entries, std::int32_t version = DB_Archive::kCurrentVersion) {
    DB_MemFile file;
    WriteOrder(file, entries, version);
    DB_Archive archive(&file, false);
    archive.SetVersion(version);
    order.Load(archive);
}

// "id:depth" of every entry, in order, separated by blanks.
inline std::string Describe(const AS_CompositionOrder& order) {
    std::ostringstream text;
    for (std::int32_t i = 0; i < order.GetCount(); ++i)
        text << (i == 0 ? "" : " ") << order.GetLevelIdAt(i) << ':' << order.GetDepth(i);
    return text.str();
}

// Parses "id:depth ..." into shown, visible entries.
inline std::vector<StoredEntry> Entries(const std::string& description) {
    std::vector<StoredEntry> entries;
    std::istringstream text(description);
    std::string item;
    while (text >> item) {
        const std::size_t colon = item.find(':');
        entries.push_back({std::stoi(item.substr(0, colon)), std::stoi(item.substr(colon + 1))});
    }
    return entries;
}
