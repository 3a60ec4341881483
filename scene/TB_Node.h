#pragma once
#include "persistence/CPersistentObjBase.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class CDopeSheetObj;
class DD_DragFile;
class DD_DragObject;
class TB_LeftTreeCtrlIntr;
class TB_RightListCtrlIntr;
class UT_Command;
struct DS_PasteOptions;

// A node of a library catalogue: a catalogue (inner node or root) or an item (template,
// image, movie or sound file). The library's node classes derive from it; the scene model
// knows nodes through it, by node id, as the project's media manager registers them. A node
// is owned by its parent catalogue (a root by the library's catalogue list); the parent is
// always a catalogue node. Names are unique among siblings, ignoring case.
class TB_Node : public CPersistentObjBase {
public:
    // Kind codes, stored with the node.
    static constexpr std::int32_t kImageFileKind = 59426;
    static constexpr std::int32_t kSoundFileKind = 59427;
    static constexpr std::int32_t kTemplateKind = 59429;
    static constexpr std::int32_t kMovieFileKind = 59430;
    static constexpr std::int32_t kCatalogKind = 59443;
    // The first archive version that holds a node's source id; never written.
    static constexpr std::int32_t kSourceIdVersion = 10002;

    TB_Node() = default;  // for loading: Load sets the fields, SetParent the parent
    // A new node id; the extension is the text after the name's last ".".
    TB_Node(TB_Node* parent, const UT_String& name, std::int32_t kind, bool modified);
    // A node known by its bank path ("Global/..." or "Local/...") and id alone, outside any
    // catalogue; its content id starts as its id.
    TB_Node(UT_UniqueId id, UT_String name, UT_String fullPathName, bool isTemplate);
    TB_Node(const TB_Node&) = delete;
    TB_Node& operator=(const TB_Node&) = delete;
    ~TB_Node() override = default;

    // Copy mode: saved name first. Then name, node id, extension, data file name, kind; the
    // source id only from version 10002. Loading sets modified in copy mode, clears it in
    // file mode.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] virtual UT_String GetAuthor() const { return {}; }
    [[nodiscard]] virtual UT_String GetCopyright() const { return {}; }
    // Content size in bytes; 0 for a catalogue.
    [[nodiscard]] virtual std::int32_t GetDataSize() { return 0; }
    // A copy of the node without children and without registration; null when none can be had.
    [[nodiscard]] virtual std::unique_ptr<TB_Node> Clone() { return nullptr; }
    [[nodiscard]] std::unique_ptr<DD_DragFile> CreateDragFile() const;
    // The catalogue root above the node (itself for a root); null outside a catalogue.
    [[nodiscard]] virtual TB_Node* GetRoot();
    [[nodiscard]] virtual TB_Node* GetRootCatalog();
    // Root name, then "/" and the name of each node below it.
    [[nodiscard]] UT_String GetPath() const;
    [[nodiscard]] virtual bool IsModified() const { return m_modified; }
    // Not modified any more; the saved name becomes the name.
    virtual void ClearModified();
    virtual void SetParent(TB_Node* parent) { m_parent = parent; }
    // The root's folder with the data file name; the folder alone while there is no data
    // file name or the name is not a plain file name; empty outside a catalogue.
    [[nodiscard]] PL_FileSpec GetDataFilePath();
    // The catalogue folder; set on roots only.
    [[nodiscard]] virtual PL_FileSpec GetFolder() const { return {}; }
    // Whether no data file name of this node (or its subtree) equals name, ignoring case.
    [[nodiscard]] virtual bool IsFileNameFree(const UT_String& name) const;
    virtual void CollectFileNames(std::set<UT_String>& names) const;

    // The scene model's view.
    // "Global/" and the library path, or the bank path the node was made with.
    [[nodiscard]] virtual UT_String GetFullPathName() const;
    [[nodiscard]] bool IsTemplate() const noexcept { return m_kind == kTemplateKind; }
    [[nodiscard]] virtual bool IsCatalogRoot() const { return false; }
    // Inserts the template's content into the scene with the paste options; false when the
    // content cannot be had or inserted.
    virtual bool InsertTemplateInto(CDopeSheetObj& scene, const DS_PasteOptions& options);
    // A copy of the item's bytes (an image, sound or movie file, or a template file); empty
    // for a catalogue or when the content cannot be had.
    [[nodiscard]] virtual std::vector<std::uint8_t> GetData() { return {}; }
    // A template's cells as new drag parts owned by the caller: its level list, its
    // level-descriptor list and its image-file list (each null when missing). False, all
    // three null, for any other node or a template whose content cannot be read.
    virtual bool GetDragContents(std::unique_ptr<CPersistentObjBase>& levels,
                                 std::unique_ptr<CPersistentObjBase>& levelDescriptors,
                                 std::unique_ptr<CPersistentObjBase>& fileList);
    [[nodiscard]] bool HasFailed() const noexcept { return m_failed; }
    void MarkFailed() noexcept { m_failed = true; }

    [[nodiscard]] const UT_UniqueId& GetId() const noexcept { return m_nodeId; }
    [[nodiscard]] const UT_UniqueId& GetFirstId() const noexcept { return m_nodeId; }
    // The content id: renewed when the template's content changes, so that elements taken
    // from an older content can tell.
    [[nodiscard]] const UT_UniqueId& GetUniqueId() const noexcept { return m_contentId; }
    void SetUniqueId(const UT_UniqueId& id) noexcept { m_contentId = id; }
    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    [[nodiscard]] const UT_String& GetSavedName() const noexcept { return m_savedName; }
    [[nodiscard]] const UT_String& GetExtension() const noexcept { return m_extension; }
    [[nodiscard]] const UT_String& GetDataFileName() const noexcept { return m_dataFileName; }
    void SetDataFileName(const UT_String& name) { m_dataFileName = name; }
    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] TB_Node* GetParent() const noexcept { return m_parent; }
    void SetModified(bool modified) noexcept { m_modified = modified; }
    // The localised text of the kind; empty for an unknown kind.
    [[nodiscard]] UT_String GetKindText() const;
    // The extension is appended to a name without "." (not for catalogues). False, changing
    // nothing, when the result equals the name ignoring case or a sibling has it.
    [[nodiscard]] bool Rename(const UT_String& name);
    // Saved under another name than the present one.
    [[nodiscard]] bool IsRenamed() const noexcept { return !m_savedName.empty() && m_savedName != m_name; }
    [[nodiscard]] const UT_UniqueId& GetSourceId() const noexcept { return m_sourceId; }
    void SetSourceId(const UT_UniqueId& id) noexcept { m_sourceId = id; }
    // The catalogue is read-only.
    [[nodiscard]] bool IsLocked();
    [[nodiscard]] virtual bool IsReadOnly() const { return false; }

    // The text after the last "." of name; empty without one.
    [[nodiscard]] static UT_String ExtensionOf(const UT_String& name);
    // A name that can address a file inside the catalogue folder: not empty, not "." or
    // "..", no separator, no refused character.
    [[nodiscard]] static bool IsPlainFileName(const UT_String& name);
    // Whether a child has the name, ignoring case (locale collation); none for an item.
    [[nodiscard]] virtual bool HasChildNamed(const UT_String& name) const;

private:
    bool m_modified = false;
    TB_Node* m_parent = nullptr;  // a catalogue node, not owned
    UT_String m_name;
    UT_String m_savedName;
    UT_String m_dataFileName;
    UT_String m_extension;
    UT_UniqueId m_nodeId;
    UT_UniqueId m_sourceId;
    UT_UniqueId m_contentId;
    std::int32_t m_kind = 0;
    UT_String m_fullPathName;  // set only for nodes made outside a catalogue
    bool m_failed = false;
};

// The name, or, when the folder already holds a node of that name (ignoring case), the first
// free one of "stem_1.ext", "stem_2.ext" and so on; the extension is the text after the last ".".
[[nodiscard]] UT_String TB_MakeUniqueNodeName(const TB_Node& folder, const UT_String& name);

// The library's making of a new template node in a folder from a drag of scene content, added
// through the library's undoable new-node command (list and selector are the browser parts it
// tells, either may be null). The library installs it at start-up.
class TB_TemplateMaker {
public:
    // The new-node command's inverse (deleting the node again), null when nothing was added.
    using Maker = std::function<std::unique_ptr<UT_Command>(TB_Node& folder, const UT_String& name,
                                                            const DD_DragObject& drag, TB_RightListCtrlIntr* list,
                                                            TB_LeftTreeCtrlIntr* selector, std::int32_t sceneNumber)>;
    static void Install(Maker maker);
    // Null without an installed maker.
    [[nodiscard]] static std::unique_ptr<UT_Command> AddTemplate(TB_Node& folder, const UT_String& name,
                                                                 const DD_DragObject& drag, TB_RightListCtrlIntr* list,
                                                                 TB_LeftTreeCtrlIntr* selector,
                                                                 std::int32_t sceneNumber);
};
