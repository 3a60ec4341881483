#pragma once
#include "scene/DD_DragObjectType.h"

#include "persistence/CPersistentObjBase.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AS_DopeSheetLevelObj;
class DB_Archive;
struct DS_PasteOptions;

// What a drag, a clipboard copy or a cell command carries: a descriptor telling what travels
// (levels of given kinds with the frames taken from each), the content itself and an optional
// data object, written at a given file-format version. Every class here is persistent; a
// payload may come from any process, so every reader bounds its counts by the bytes left and
// damaged data raises DB_Exception.

// Base of the descriptors; writes nothing. Persistent type 67, "DragObjectDescriptor".
// Descriptors carry a small type system of their own, by which receivers compare what is
// dragged with the kinds they accept: every class has a type name (its own class name, the
// name of its entry of kDD_DragObjectTypes), and a descriptor is of the kind of its own class
// and of every class it derives from.
class DD_DragObjectDescriptor : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 67;
    static constexpr std::string_view kTypeName = "DD_DragObjectDescriptor";

    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] virtual std::string_view GetTypeName() const { return kTypeName; }
    // 0 for every class of the program.
    [[nodiscard]] std::int32_t GetTypeValue() const noexcept { return 0; }
    // Whether this descriptor's class is the other's class or derives from it.
    [[nodiscard]] bool IsKindOf(const DD_DragObjectDescriptor& other) const { return IsKindOfName(other.GetTypeName()); }
    [[nodiscard]] bool IsKindOf(const DD_DragObjectType& type) const { return IsKindOfName(type.className); }
    // Whether the two classes are the same one.
    [[nodiscard]] bool IsExactly(const DD_DragObjectDescriptor& other) const { return GetTypeName() == other.GetTypeName(); }
    [[nodiscard]] bool IsExactly(const DD_DragObjectType& type) const { return GetTypeName() == type.className; }
    [[nodiscard]] virtual UT_String GetDisplayName() const { return u"Rora"; }
    // The three-letter kind tag; empty for lists.
    [[nodiscard]] virtual std::string GetTag() const { return {}; }

protected:
    [[nodiscard]] virtual bool IsKindOfName(std::string_view name) const { return name == kTypeName; }
};

// The type name and kind test of a descriptor class named Name deriving from Base; opens the
// class body's public part.
#define PV_DRAG_DESCRIPTOR_TYPE(Name, Base)                                                     \
public:                                                                                         \
    static constexpr std::string_view kTypeName = #Name;                                        \
    [[nodiscard]] std::string_view GetTypeName() const override { return kTypeName; }           \
                                                                                                \
protected:                                                                                      \
    [[nodiscard]] bool IsKindOfName(std::string_view name) const override {                     \
        return name == kTypeName || Base::IsKindOfName(name);                                   \
    }                                                                                           \
                                                                                                \
public:

// One dragged level: its nesting depth among the dragged levels and its frame runs, pairs
// (skip, count) where a run starts at the sum of everything before it plus its own skip.
// Persistent type 61, "DragLevelDescriptor"; the kinds below derive from it.
class DD_DragLevelDescriptor : public DD_DragObjectDescriptor {
    PV_DRAG_DESCRIPTOR_TYPE(DD_DragLevelDescriptor, DD_DragObjectDescriptor)
    static constexpr std::uint16_t kTypeId = 61;
    // The first version that writes the trailing flag.
    static constexpr std::int32_t kFlagVersion = 57;

    DD_DragLevelDescriptor() = default;
    explicit DD_DragLevelDescriptor(std::int32_t depth) noexcept : m_depth(depth) {}

    // The furthest frame a run may reach; reading refuses runs past it.
    static constexpr std::int64_t kMaxRunFrame = std::int64_t{1} << 20;

    // uint32 depth, int32 count and the run values, from version 57 a bool (true).
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
    [[nodiscard]] std::string GetTag() const override { return "LEV"; }

    [[nodiscard]] std::int32_t GetDepth() const noexcept { return m_depth; }
    [[nodiscard]] std::int32_t RunCount() const noexcept { return static_cast<std::int32_t>(m_runs.size() / 2); }
    // (start, count) of run k.
    [[nodiscard]] std::pair<std::int32_t, std::int32_t> GetRun(std::int32_t k) const;
    void AddRun(std::int32_t skip, std::int32_t count);

private:
    std::int32_t m_depth = 0;
    std::vector<std::int32_t> m_runs;  // always an even count
};

#define PV_DRAG_LEVEL_DESCRIPTOR(Name, id, tag)                                                 \
    class Name : public DD_DragLevelDescriptor {                                                 \
        PV_DRAG_DESCRIPTOR_TYPE(Name, DD_DragLevelDescriptor)                                    \
        static constexpr std::uint16_t kTypeId = id;                                             \
        using DD_DragLevelDescriptor::DD_DragLevelDescriptor;                                    \
        [[nodiscard]] std::string GetTag() const override { return tag; }                        \
    };
PV_DRAG_LEVEL_DESCRIPTOR(DD_DragVectorLevelDescriptor, 53, "VEC")
PV_DRAG_LEVEL_DESCRIPTOR(DD_DragBitmapLevelDescriptor, 54, "BMP")
PV_DRAG_LEVEL_DESCRIPTOR(DD_DragSoundLevelDescriptor, 55, "SND")
PV_DRAG_LEVEL_DESCRIPTOR(DD_DragPegLevelDescriptor, 63, "PEG")
PV_DRAG_LEVEL_DESCRIPTOR(DD_DragCameraLevelDescriptor, 64, "CAM")
PV_DRAG_LEVEL_DESCRIPTOR(DD_DragMediaLinkLevelDescriptor, 65, "MML")
PV_DRAG_LEVEL_DESCRIPTOR(DD_DragEffectLevelDescriptor, 72, "EFF")
PV_DRAG_LEVEL_DESCRIPTOR(DD_DragParamGroupLevelDescriptor, 73, "PRM")
#undef PV_DRAG_LEVEL_DESCRIPTOR

// An ordered list of descriptors. Persistent type 68, "DragObjectDescriptorList".
class DD_DragObjectDescriptorList : public DD_DragObjectDescriptor {
    PV_DRAG_DESCRIPTOR_TYPE(DD_DragObjectDescriptorList, DD_DragObjectDescriptor)
    static constexpr std::uint16_t kTypeId = 68;

    // int32 count, then each entry as an object.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    void Add(std::unique_ptr<DD_DragObjectDescriptor> descriptor) { m_entries.push_back(std::move(descriptor)); }
    [[nodiscard]] std::int32_t Count() const noexcept { return static_cast<std::int32_t>(m_entries.size()); }
    [[nodiscard]] DD_DragObjectDescriptor* At(std::int32_t index) const { return m_entries.at(static_cast<std::size_t>(index)).get(); }

private:
    std::vector<std::unique_ptr<DD_DragObjectDescriptor>> m_entries;
};

// The descriptors of dragged levels, one per column in column order, and the level groups:
// pairs (levels without frames, levels with frames) for each stretch of columns with frames.
// Persistent type 56, "DragLevelDescriptorList".
class DD_DragLevelDescriptorList : public DD_DragObjectDescriptorList {
    PV_DRAG_DESCRIPTOR_TYPE(DD_DragLevelDescriptorList, DD_DragObjectDescriptorList)
    static constexpr std::uint16_t kTypeId = 56;

    // The list, then int32 count and the group values; entries must be level descriptors.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] DD_DragLevelDescriptor* LevelAt(std::int32_t index) const;
    void AddGroup(std::int32_t withoutFrames, std::int32_t withFrames);
    [[nodiscard]] const std::vector<std::int32_t>& GetGroups() const noexcept { return m_groups; }
    // The tags of every entry in order, three letters each.
    [[nodiscard]] std::string GetKindTags() const;
    // First column 0, last column Count - 1; the frames from the first entry's first run to
    // the largest end of any entry's last run (all 0 when the first entry has no run).
    void GetBounds(std::int32_t& firstColumn, std::int32_t& firstFrame, std::int32_t& lastColumn,
                   std::int32_t& endFrame) const;

private:
    std::vector<std::int32_t> m_groups;
};

// One dragged level: its own settings as level data (a DD_DragDataStore) and one item per
// frame run of its descriptor (a DD_DragSequence for drawing levels, a store for the others;
// may be absent). Persistent type 62, "DragLevel".
class DD_DragLevel : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 62;

    // bool "no level data", the level data as an object, int32 count, per item a bool
    // "absent" and the item as an object. Level data other than a DD_DragDataStore, or an
    // item other than a DD_DragSequence or a store, is damaged data.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    void SetLevelData(std::unique_ptr<CPersistentObjBase> data) { m_levelData = std::move(data); }
    [[nodiscard]] CPersistentObjBase* GetLevelData() const noexcept { return m_levelData.get(); }
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> TakeLevelData() noexcept { return std::move(m_levelData); }
    void Add(std::unique_ptr<CPersistentObjBase> item) { m_items.push_back(std::move(item)); }
    [[nodiscard]] std::int32_t ItemCount() const noexcept { return static_cast<std::int32_t>(m_items.size()); }
    [[nodiscard]] CPersistentObjBase* GetItem(std::int32_t index) const { return m_items.at(static_cast<std::size_t>(index)).get(); }

private:
    std::unique_ptr<CPersistentObjBase> m_levelData;
    std::vector<std::unique_ptr<CPersistentObjBase>> m_items;
};

// The dragged levels, one per column (an entry may be absent), the name chosen for the set
// and the number of the scene they came from. Persistent type 66, "DragLevelList".
class DD_DragLevelList : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 66;
    static constexpr std::int32_t kNameVersion = 45;
    static constexpr std::int32_t kSceneVersion = 51;

    DD_DragLevelList() = default;
    DD_DragLevelList(const UT_String& name, std::int32_t sceneNumber) : m_name(name), m_sceneNumber(sceneNumber) {}

    // int32 count, per level a bool "absent" and the level as an object, the name (from
    // version 45) and the int32 scene number (from version 51). An entry that is not a
    // DD_DragLevel is damaged data.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    void Add(std::unique_ptr<DD_DragLevel> level) { m_levels.push_back(std::move(level)); }
    [[nodiscard]] std::int32_t Count() const noexcept { return static_cast<std::int32_t>(m_levels.size()); }
    [[nodiscard]] DD_DragLevel* At(std::int32_t index) const { return m_levels.at(static_cast<std::size_t>(index)).get(); }
    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    [[nodiscard]] std::int32_t GetSceneNumber() const noexcept { return m_sceneNumber; }

private:
    std::vector<std::unique_ptr<DD_DragLevel>> m_levels;
    UT_String m_name;
    std::int32_t m_sceneNumber = -1;
};

// The image files behind the bitmap drawings of a drag, by stored name, and the file a
// template was kept in (empty for cells). Persistent type 77, "DragBmpList".
class DD_DragBmpList : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 77;

    // uint32 count, per file its name and path in name order, then the path. Reading
    // replaces the files; of a name read twice the later path stays.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    void SetFile(const UT_String& name, const UT_String& path) { m_files[name] = path; }
    [[nodiscard]] const std::map<UT_String, UT_String>& GetFiles() const noexcept { return m_files; }
    [[nodiscard]] const UT_String& GetPath() const noexcept { return m_path; }
    void SetPath(const UT_String& path) { m_path = path; }

private:
    std::map<UT_String, UT_String> m_files;
    UT_String m_path;
};

class DD_NativeDragObject;

// A drag: descriptor, content, optional data object and the version they are written at,
// and for a received drop the toolkit's reader that supplies the content on demand. Owns all
// of them; whoever takes one out owns it and the drag object forgets it.
class DD_DragObject {
public:
    static constexpr std::int32_t kVersion = 58;

    DD_DragObject();
    DD_DragObject(std::unique_ptr<CPersistentObjBase> content, std::unique_ptr<DD_DragObjectDescriptor> descriptor,
                  std::unique_ptr<CPersistentObjBase> dataObject, std::int32_t version = kVersion);
    // A received drop: the content is read from the native drag object when first asked for.
    DD_DragObject(std::unique_ptr<DD_NativeDragObject> native, std::unique_ptr<DD_DragObjectDescriptor> descriptor,
                  std::unique_ptr<CPersistentObjBase> dataObject);
    DD_DragObject(const DD_DragObject&) = delete;
    DD_DragObject& operator=(const DD_DragObject&) = delete;
    virtual ~DD_DragObject();

    [[nodiscard]] DD_DragObjectDescriptor* GetDescriptor() const noexcept { return m_descriptor.get(); }
    [[nodiscard]] CPersistentObjBase* GetDataObject() const noexcept { return m_dataObject.get(); }
    // The content; without one, the native drag object's (read once and kept). Null when
    // neither gives one.
    [[nodiscard]] CPersistentObjBase* GetLevelList() const;
    [[nodiscard]] std::int32_t GetVersion() const noexcept { return m_version; }
    // The content as dragged levels, the descriptor as their descriptors; null otherwise.
    [[nodiscard]] DD_DragLevelList* GetDragLevels() const;
    [[nodiscard]] DD_DragLevelDescriptorList* GetLevelDescriptors() const;

    [[nodiscard]] std::unique_ptr<CPersistentObjBase> TakeLevelList();
    [[nodiscard]] std::unique_ptr<DD_DragObjectDescriptor> TakeDescriptorList() noexcept { return std::move(m_descriptor); }
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> TakeDataList() noexcept { return std::move(m_dataObject); }

protected:
    void Set(std::unique_ptr<CPersistentObjBase> content, std::unique_ptr<DD_DragObjectDescriptor> descriptor,
             std::unique_ptr<CPersistentObjBase> dataObject);

private:
    mutable std::unique_ptr<CPersistentObjBase> m_content;  // filled from m_native on first read
    std::unique_ptr<DD_DragObjectDescriptor> m_descriptor;
    std::unique_ptr<DD_NativeDragObject> m_native;
    std::unique_ptr<CPersistentObjBase> m_dataObject;
    std::int32_t m_version = kVersion;
};

// Registers the drag classes above (and the scene's drag records) with the persistent-type
// registry; safe to call more than once.
void DD_RegisterDragTypes();

// The cell-data stream, in which cell commands and the clipboard keep a drag object: the
// options' 46 bytes, the int32 version (0 stands for the archive's), with the archive's
// version switched to it: from version 58 a bool and the data object when there is one, the
// descriptor and the content. The archive's version is restored. False when the object lacks
// a descriptor or content, or an object could not be written.
bool DD_WriteCellData(DB_Archive& archive, const DD_DragObject& object, const DS_PasteOptions& options);
// Reads that stream. Unless keepOptions, the stored eleven option flags and drawing mode
// replace those of options (its action flags, modes and ids stay); with keepOptions only a
// drawing mode of 2 is replaced. The archive's version is restored, also when DB_Exception
// leaves.
[[nodiscard]] std::unique_ptr<DD_DragObject> DD_ReadCellData(DB_Archive& archive, DS_PasteOptions& options,
                                                             bool keepOptions);

// The three-letter kind tag of a level; "UNK" for none.
[[nodiscard]] std::string DD_GetLevelKindTag(const AS_DopeSheetLevelObj* level);
// True when the dragged levels' tags fit the target tags from target index on: the same
// kinds in order, or a single bitmap level onto a vector column.
[[nodiscard]] bool DD_DropKindFits(const std::string& dragged, const std::string& target, std::int32_t targetIndex);
// The options when the dragged tags fit the target tags from the target index on (as
// DD_DropKindFits), else default options that allow no action. Options that allow a link
// always give the defaults: dragged levels are never linked.
[[nodiscard]] DS_PasteOptions DD_MatchDropKind(const DS_PasteOptions& options, const std::string& dragged,
                                               const std::string& target, std::int32_t targetIndex);
[[nodiscard]] DS_PasteOptions DD_MatchDropKindAtFirst(const DS_PasteOptions& options, const std::string& dragged,
                                                      const std::string& target);
// The options when the dragged tags begin the tags of the target columns taken in the given
// order (a single bitmap level also fits when the whole target string is "VEC"), else the
// defaults; a link, or target tags shorter than one tag, also gives the defaults.
[[nodiscard]] DS_PasteOptions DD_MatchColumnsKind(const DS_PasteOptions& options, const std::string& dragged,
                                                  const std::string& target, const std::vector<std::int32_t>& columns);
