#pragma once
#include "library/TB_CatalogNode.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_LockFile.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <set>

// The root of a catalogue tree and the root object of a catalogue file: its folder holds the
// item data files, its data file name is the catalogue file name. It keeps the data file
// names released since the last save (deleted by the next save) and the lock of the
// catalogue. Owned by the library's catalogue list. Persistent type 100, "TB_CatalogRootNode".
class TB_CatalogRootNode : public TB_CatalogNode {
public:
    static constexpr std::uint16_t kTypeId = 100;
    // The catalogue-file version a new root has.
    static constexpr std::int32_t kNewVersion = 58;

    TB_CatalogRootNode() : TB_CatalogRootNode(UT_String()) {}
    explicit TB_CatalogRootNode(const UT_String& name);
    ~TB_CatalogRootNode() override;

    // The catalogue form; loading then makes this the parent of every child, clears modified
    // and takes the archive's version. In file mode storing writes the items' data files
    // through the current save transaction and hands the data files no longer used to it
    // for removal and writes (or removes) "addinf.cti" in the same transaction; a folder that
    // is missing and cannot be made is reported to the collected errors.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    // The file in the catalogue folder that names the cover template.
    static constexpr char16_t kExtraInfoFileName[] = u"addinf.cti";

    [[nodiscard]] std::unique_ptr<TB_Node> Clone() override;
    [[nodiscard]] TB_CatalogRootNode* GetRoot() override { return this; }
    [[nodiscard]] TB_CatalogRootNode* GetRootCatalog() override { return this; }
    [[nodiscard]] bool IsCatalogRoot() const override { return true; }
    [[nodiscard]] PL_FileSpec GetFolder() const override { return m_folder; }
    [[nodiscard]] bool IsReadOnly() const override { return m_readOnly; }
    // Also empties the pending files.
    void ClearModified() override;

    // Copies the folder; false when none is set.
    [[nodiscard]] bool GetFolder(PL_FileSpec& folder) const;
    // Sets the folder and takes the cover template from its "addinf.cti" (unchanged when the
    // file is missing or unreadable).
    void SetFolder(const PL_FileSpec& folder);
    [[nodiscard]] const UT_String& GetFileName() const noexcept { return GetDataFileName(); }
    void SetReadOnlyFlag(bool readOnly) noexcept { m_readOnly = readOnly; }
    // Locking lets the lock file go; unlocking takes it. False, changing nothing, when
    // another holder (in this or another process) has the lock file.
    [[nodiscard]] bool SetReadOnly(bool readOnly);
    // "<folder>/<name>.lock", the name made a plain file name; empty without a folder.
    [[nodiscard]] PL_FileSpec GetLockPath() const;
    [[nodiscard]] bool IsLockHeld() const noexcept { return m_lock.IsLocked(); }
    [[nodiscard]] bool IsGlobal() const noexcept { return m_global; }
    [[nodiscard]] std::int32_t GetVersion() const noexcept { return m_version; }
    void SetVersion(std::int32_t version) noexcept { m_version = version; }
    [[nodiscard]] const UT_String& GetThumbnailTemplateId() const noexcept { return m_thumbnailTemplateId; }
    void SetThumbnailTemplateId(const UT_String& id) { m_thumbnailTemplateId = id; }
    // The direct child whose node id, as 16 hexadecimal digits, is the cover template id;
    // null when none (or no id).
    [[nodiscard]] TB_Node* GetThumbnailTemplate() const;
    // Null clears the cover template.
    void SetThumbnailTemplate(const TB_Node* node);
    // The node id as 16 lower-case hexadecimal digits, high word first.
    [[nodiscard]] static UT_String FormatNodeId(const UT_UniqueId& id);
    // The message of a folder where the catalogue cannot be saved, with the hint to change
    // the library location when no folder is known at all.
    [[nodiscard]] static UT_String InvalidFolderMessage(const PL_FileSpec& folder);

    void AddPendingFile(const UT_String& fileName) { m_pendingFiles.insert(fileName); }
    [[nodiscard]] const std::set<UT_String>& GetPendingFiles() const noexcept { return m_pendingFiles; }
    // The folder with name as file name; while a node of the tree uses that file name (ignoring
    // case), or the folder holds an entry of that name (a stray file, a link), a "1" goes
    // before its last "." (Oak.kwy, Oak1.kwy, Oak11.kwy). Characters that cannot stand in a
    // file name become "_".
    [[nodiscard]] PL_FileSpec MakeUniqueFilePath(const UT_String& name) const;
    // The names of before and of the pending files that no node uses any more, of files
    // present in the folder, go to the save transaction for removal at commit.
    void DeleteUnusedDataFiles(const std::set<UT_String>& before) const;

private:
    std::set<UT_String> m_pendingFiles;
    PL_FileSpec m_folder;
    bool m_readOnly = false;
    UT_LockFile m_lock;
    bool m_global = true;  // every catalogue is global
    std::int32_t m_version = kNewVersion;
    UT_String m_thumbnailTemplateId;
};
