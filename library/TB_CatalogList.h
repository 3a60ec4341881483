#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <memory>
#include <vector>

class TB_CatalogRootNode;
class TB_Node;

// The open catalogues of the library, in the order they were added: one list for the run,
// made on first use. Owns the roots; every node of an open catalogue is registered with the
// current project's media manager. GUI thread only.
class TB_CatalogList {
public:
    // The catalogue file extension.
    static constexpr char16_t kCatalogExtension[] = u"kxc";

    [[nodiscard]] static TB_CatalogList& Instance();

    TB_CatalogList() = default;
    TB_CatalogList(const TB_CatalogList&) = delete;
    TB_CatalogList& operator=(const TB_CatalogList&) = delete;
    ~TB_CatalogList();

    // Reads the catalogue file at path; null when it is missing, damaged or holds no catalogue
    // root. With add the root joins the list (AddAt). A catalogue outside the global library
    // folder (or any, when global catalogues are off) is read-only.
    TB_CatalogRootNode* Open(const PL_FileSpec& path, bool add);
    // A new, empty catalogue named name whose catalogue file is path; added.
    TB_CatalogRootNode* Create(const PL_FileSpec& path, const UT_String& name);
    // Appends the root, registers its tree and binds it to the file at path (its folder and
    // catalogue file name). Null is ignored.
    TB_CatalogRootNode* AddAt(std::unique_ptr<TB_CatalogRootNode> root, const PL_FileSpec& path);
    // Reads the root's catalogue file again in its place; null, keeping the old root, when
    // that fails.
    TB_CatalogRootNode* Reload(TB_CatalogRootNode* root);
    // Unregisters the tree, deletes the root (letting its lock go) and forgets it.
    void Remove(TB_CatalogRootNode* root);
    // Unregisters and deletes every root (the project is closing with them).
    void CloseAll();

    // Writes every catalogue that is not read-only into its folder inside the current save
    // transaction, removing the data files no longer used at commit, and records the
    // catalogues outside the global library folder in the preferences. Errors are collected
    // under "IDS_TB_UNABLE_TO_SAVE_FILE" and shown once by the outermost save.
    void Save();
    // After a successful save: every catalogue that is not read-only is unmodified, and the
    // project's history marks the library as saved.
    void ClearModified();

    // Whether an open catalogue's folder is the folder of path.
    [[nodiscard]] bool HasCatalogInFolder(const PL_FileSpec& path) const;
    [[nodiscard]] const std::vector<std::unique_ptr<TB_CatalogRootNode>>& GetRoots() const noexcept { return m_roots; }
    [[nodiscard]] TB_CatalogRootNode* FindRoot(const TB_Node& node) const;

private:
    std::vector<std::unique_ptr<TB_CatalogRootNode>> m_roots;
};

// Saves the catalogue list (after a project was written).
void TB_SaveCatalogList();
// Closes every catalogue (with the project).
void TB_CloseCatalogs();
// Opens the catalogue files found in the global library folder that are not open yet; each
// that cannot be opened is reported and skipped.
void TB_OpenGlobalCatalogs();
// The "*.kxc" files in the sub-folders of the global library folder; none when global
// catalogues are off (configuration flag 48) or the folder is not readable.
[[nodiscard]] std::vector<PL_FileSpec> TB_ScanGlobalCatalogFiles();
// The local library folder ("Templates" in the current project's folder) or the global one
// (configuration string 20 in the "Template"/"globaltemplatepath" folder; that preference
// empty means the application's data folder, made on first use). False when the base folder
// is missing.
[[nodiscard]] bool TB_GetLibraryFolder(PL_FileSpec& folder, bool local);
// "Catalog 1", then "Catalog 2", ...: the counter goes on while a catalogue folder of that
// name exists in the global library folder.
[[nodiscard]] UT_String TB_NextCatalogName();
// The node of a library path ("Global/..." or "Local/...") that no open catalogue has yet: the
// file it names in the library folder is imported into the first global catalogue, below new
// catalogue nodes for the folders that catalogue lacks. Null when there is no such file.
[[nodiscard]] TB_Node* TB_AddFileToLibraryPath(const UT_String& libraryPath, bool local);
// Installs the library's answers to the scene model's path look-up (TB_Library::FindByPath) and
// to the extraction of a dropped template's attached files.
void TB_InstallLibraryPathFinder();
