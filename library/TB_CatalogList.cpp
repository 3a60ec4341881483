/*
 * Keeps the open catalogue trees in one list and ties them to their files, to the current
 * project's media manager and to the save transaction. A root is read by Open or made by Create;
 * AddAt then lists it, registers its nodes and binds it to the folder and file name from which
 * Save and Reload rebuild its path. Registration goes by node id, so Remove and CloseAll
 * unregister a tree before deleting it. The free functions locate the library folders, open the
 * global catalogues found there and import a single file when a library path asks for it.
 */
#include "library/TB_CatalogList.h"
#include "library/detail/libraryConstants.h"
#include "library/TB_PlumvaleTemplate.h"

#include "scene/TB_Node.h"

#include "library/TB_CatalogRootNode.h"
#include "library/TB_NodeFunctions.h"
#include "library/TB_TemplateFile.h"

#include "scene/AS_MediaManager.h"
#include "scene/CAnimationSetObj.h"
#include "scene/DB_ProjectSaveLoad.h"
#include "scene/TB_Library.h"

#include "persistence/DB_Exception.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr char16_t kGlobalPathKey[] = u"globaltemplatepath";
constexpr char16_t kCountKey[] = u"GlobalTemplateCount";
// Save appends a number that starts at 1: two listed catalogues give GlobalTemplatePath1 and
// GlobalTemplatePath2, with kCountKey set to 2.
constexpr char16_t kPathKey[] = u"GlobalTemplatePath";
constexpr char16_t kLocalFolderName[] = u"Templates";
constexpr char16_t kCatalogNameFormat[] = u"Catalog %d";
constexpr std::int32_t kLibraryFolderNameString = 20;
constexpr std::int32_t kGlobalCatalogsFlag = 48;
// Names tried for a new catalogue before giving the next one up to the caller unchecked.
constexpr int kMaxCatalogNameTries = 100000;

void registerTree(TB_Node& node, AS_MediaManager& media) {
    (void)media.RegisterTemplateNode(&node);
    if (auto* catalog = dynamic_cast<TB_CatalogNode*>(&node))
        for (const std::unique_ptr<TB_Node>& child : catalog->GetChildren()) registerTree(*child, media);
}

// Leaves the given catalogue itself registered; Remove and CloseAll unregister the root after this
// call.
void unregisterBelow(const TB_CatalogNode& catalog, AS_MediaManager& media) {
    for (const std::unique_ptr<TB_Node>& child : catalog.GetChildren()) {
        if (const auto* inner = dynamic_cast<const TB_CatalogNode*>(child.get())) unregisterBelow(*inner, media);
        (void)media.UnregisterTemplateNode(child->GetId());
    }
}

PL_FileSpec parentOf(const PL_FileSpec& path) {
    PL_FileSpec parent = path;
    if (parent.RemoveLastComponent() != 0) parent.Clear();
    return parent;
}

// A failed append gives the empty path, so a caller that tests IsSet cannot go on with the bare
// folder by mistake.
PL_FileSpec withComponent(const PL_FileSpec& folder, const UT_String& name) {
    PL_FileSpec path = folder;
    if (path.AppendComponent(name) != 0) path.Clear();
    return path;
}

std::filesystem::path toPath(const PL_FileSpec& spec) { return std::filesystem::path(std::u16string(spec.GetString())); }

UT_String fromQString(const QString& text) {
    return UT_String(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

bool globalCatalogsOn() { return UT_Config::FlagOr(kGlobalCatalogsFlag, false); }

// The global library folder when it is defined, else the empty path.
PL_FileSpec globalLibraryFolder() {
    PL_FileSpec folder;
    return TB_GetLibraryFolder(folder, false) ? folder : PL_FileSpec();
}

// Empty parts are kept, so that TB_AddFileToLibraryPath can test them too: "a//b" gives "a", ""
// and "b". For "a/" start reaches 2, the size of the text, and the <= below allows one more round
// that adds the empty last part.
std::vector<UT_String> splitPath(const UT_String& path) {
    std::vector<UT_String> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find(u'/', start);
        const std::size_t end = slash == UT_String::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == UT_String::npos) break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace

TB_CatalogList& TB_CatalogList::Instance() {
    static TB_CatalogList list;
    return list;
}

// Defined here because deleting the roots needs the full TB_CatalogRootNode, which the header only
// declares. Roots still listed are deleted without being unregistered; CloseAll does both.
TB_CatalogList::~TB_CatalogList() = default;

TB_CatalogRootNode* TB_CatalogList::Open(const PL_FileSpec& path, bool add) {
    const PL_FileSpec reference = globalCatalogsOn() ? globalLibraryFolder() : PL_FileSpec();
    if (!path.IsSet() || !path.IsFile() || path.CheckAccess() != 0) return nullptr;
    std::unique_ptr<TB_CatalogRootNode> root;
    try {
        std::unique_ptr<TB_Node> read = DB_LoadCatalogFile(path);
        // The object read may be of another type; then read still owns it and deletes it, and Open
        // returns null.
        if (auto* typed = dynamic_cast<TB_CatalogRootNode*>(read.get())) {
            (void)read.release();
            root.reset(typed);
        }
    } catch (const DB_Exception&) {
        return nullptr;
    }
    if (root == nullptr) return nullptr;
    TB_CatalogRootNode* opened = root.get();
    if (add) {
        (void)AddAt(std::move(root), path);
    } else {
        // Not listed: the caller takes it over (Reload) and binds it to its file.
        (void)root.release();
    }
    // Only a file exactly one folder below the global library escapes this: with the library at
    // /lib, that is /lib/Trees/a.kxc, but neither /lib/a.kxc nor /lib/Trees/Old/a.kxc. The IsSet
    // test covers global catalogues being off, when reference is empty and could equal an empty
    // parent path.
    if (!(parentOf(parentOf(path)) == reference) || !reference.IsSet()) (void)opened->SetReadOnly(true);
    return opened;
}

// Writes nothing to disk; Save later makes the folder, if it is missing, and the file.
TB_CatalogRootNode* TB_CatalogList::Create(const PL_FileSpec& path, const UT_String& name) {
    return AddAt(std::make_unique<TB_CatalogRootNode>(name), path);
}

TB_CatalogRootNode* TB_CatalogList::AddAt(std::unique_ptr<TB_CatalogRootNode> root, const PL_FileSpec& path) {
    if (root == nullptr) return nullptr;
    TB_CatalogRootNode* added = root.get();
    m_roots.push_back(std::move(root));
    if (AS_MediaManager* media = GetCurrentMediaManager()) registerTree(*added, *media);
    // HasCatalogInFolder, Reload and Save depend on this binding: for /lib/Trees/a.kxc the folder
    // is /lib/Trees.
    added->SetDataFileName(path.GetFileName(true));
    added->SetFolder(parentOf(path));
    return added;
}

TB_CatalogRootNode* TB_CatalogList::Reload(TB_CatalogRootNode* root) {
    PL_FileSpec folder;
    if (root == nullptr || !root->GetFolder(folder) || !folder.IsDirectory()) return nullptr;
    const PL_FileSpec path = withComponent(folder, root->GetFileName());
    if (!path.IsSet()) return nullptr;
    // Read before the old root is touched, so a missing or damaged file leaves the list as it was.
    // With add false nothing is registered yet.
    std::unique_ptr<TB_CatalogRootNode> fresh(Open(path, false));
    if (fresh == nullptr) return nullptr;
    // Must come before AddAt: unregistering goes by id, and the fresh tree, read from the same
    // file, can carry the ids of the old one. The root passed in is deleted here, so callers must
    // go on with the returned pointer, which stands at the end of the list.
    Remove(root);
    return AddAt(std::move(fresh), path);
}

void TB_CatalogList::Remove(TB_CatalogRootNode* root) {
    const auto found = std::find_if(m_roots.begin(), m_roots.end(), [root](const auto& each) { return each.get() == root; });
    if (found == m_roots.end()) return;
    if (AS_MediaManager* media = GetCurrentMediaManager()) {
        unregisterBelow(*root, *media);
        (void)media->UnregisterTemplateNode(root->GetId());
    }
    m_roots.erase(found);
}

void TB_CatalogList::CloseAll() {
    // No registration may outlive its node, should the project stay open.
    if (AS_MediaManager* media = GetCurrentMediaManager()) {
        for (const std::unique_ptr<TB_CatalogRootNode>& root : m_roots) {
            unregisterBelow(*root, *media);
            (void)media->UnregisterTemplateNode(root->GetId());
        }
    }
    m_roots.clear();
}

void TB_CatalogList::Save() {
    SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
    SharedHandle<DB_ErrorCollector> collector = DB_GetCurrentErrorCollector();
    if (!collector->IsClaimed()) collector->SetHeader(UT_GetLocalizedString("IDS_TB_UNABLE_TO_SAVE_FILE", kTB_StringTable));
    const PL_FileSpec defaultFolder = globalLibraryFolder();
    std::int32_t listed = 0;
    for (const std::unique_ptr<TB_CatalogRootNode>& root : m_roots) {
        // A catalogue read from an older file is written in the current version, so its
        // edits and its entry in the preferences are kept.
        PL_FileSpec folder;
        // A root without a folder is bound to the library folder itself. When there is none
        // either, folder stays empty and a writable root ends in the error branch below.
        if (!root->GetFolder(folder)) {
            folder = defaultFolder;
            if (folder.IsSet()) root->SetFolder(folder);
        }
        const PL_FileSpec path = folder.IsSet() ? withComponent(folder, root->GetFileName()) : PL_FileSpec();
        // Listing comes before the read-only test, so a read-only catalogue is recorded although
        // it is not written.
        if (folder.IsSet() && !(folder == defaultFolder)) {
            ++listed;
            (void)PR_Preferences::WriteString(kTB_PreferenceGroup, UT_FormatWString(u"%s%i", kPathKey, listed),
                                              path.GetString());
        }
        if (root->IsReadOnly()) continue;
        if (folder.IsSet() && path.IsSet() && (folder.IsDirectory() || folder.CreateDirectories() == 0)) {
            // A failure marks the transaction, but the loop still goes on to the remaining
            // catalogues. The version changes only after a save that did not throw.
            try {
                DB_SaveCatalogFile(transaction->AddNewFile(path), *root);
                root->SetVersion(TB_CatalogRootNode::kNewVersion);
            } catch (const DB_Exception&) {
                transaction->MarkFailed();  // the message is among the collected errors
            }
        } else {
            collector->AddError(TB_CatalogRootNode::InvalidFolderMessage(folder));
        }
    }
    (void)PR_Preferences::WriteInt(kTB_PreferenceGroup, kCountKey, listed);
}

void TB_CatalogList::ClearModified() {
    for (const std::unique_ptr<TB_CatalogRootNode>& root : m_roots)
        if (!root->IsReadOnly()) root->ClearModified();
    if (CAnimationSetObj* project = GetCurrentAnimationSet(); project != nullptr && project->GetCommandHistory() != nullptr)
        project->GetCommandHistory()->SetLibraryMark();
}

bool TB_CatalogList::HasCatalogInFolder(const PL_FileSpec& path) const {
    const PL_FileSpec folder = parentOf(path);
    return std::any_of(m_roots.begin(), m_roots.end(), [&folder](const auto& root) {
        PL_FileSpec own;
        return root->GetFolder(own) && own == folder;
    });
}

// Compares ids instead of addresses and looks at the roots alone: a node inside a catalogue is not
// traced up to its root.
TB_CatalogRootNode* TB_CatalogList::FindRoot(const TB_Node& node) const {
    for (const std::unique_ptr<TB_CatalogRootNode>& root : m_roots)
        if (root->GetId() == node.GetId()) return root.get();
    return nullptr;
}

void TB_SaveCatalogList() { TB_CatalogList::Instance().Save(); }

void TB_CloseCatalogs() { TB_CatalogList::Instance().CloseAll(); }

std::vector<PL_FileSpec> TB_ScanGlobalCatalogFiles() {
    std::vector<PL_FileSpec> found;
    const PL_FileSpec library = globalLibraryFolder();
    if (!globalCatalogsOn() || !library.IsSet() || !library.IsDirectory()) return found;
    std::error_code error;
    // Looks exactly one level down, the depth at which Open leaves a catalogue writable. The
    // error_code overload gives an empty range for a folder that cannot be opened. The order of
    // the entries is unspecified, and so is the order in which the catalogues join the list.
    for (const auto& entry : std::filesystem::directory_iterator(toPath(library), error)) {
        std::error_code kindError;
        if (!entry.is_directory(kindError)) continue;
        std::error_code innerError;
        for (const auto& file : std::filesystem::directory_iterator(entry.path(), innerError)) {
            std::error_code fileError;
            if (!file.is_regular_file(fileError) || file.path().extension() != u".kxc") continue;
            found.emplace_back(UT_String(file.path().u16string()));
        }
    }
    return found;
}

void TB_OpenGlobalCatalogs() {
    for (const PL_FileSpec& path : TB_ScanGlobalCatalogFiles()) {
        // A catalogue already open stays as it is: a second copy would register its nodes twice.
        if (TB_CatalogList::Instance().HasCatalogInFolder(path)) continue;
        // The folder test above is made afresh for each file: once /lib/Trees/a.kxc is open, b.kxc
        // beside it is skipped, but when a.kxc fails to open, b.kxc still gets its turn.
        if (TB_CatalogList::Instance().Open(path, true) != nullptr) continue;
        const UT_String text =
            path.IsSet()
                ? UT_FormatWString(UT_GetLocalizedString("IDS_TB_CANT_OPEN_CATALOG", kTB_StringTable), path.GetString())
                : UT_GetLocalizedString("IDS_TB_CANT_OPEN_CATALOG_EMPTY_PATH", kTB_StringTable);
        (void)UT_ShowMessage(UT_MessageKind::Warning, UT_GetLocalizedString("IDS_TB_ERROR_LABEL", kTB_StringTable), text);
    }
}

// Assigns folder only on success. The base folder has to exist, but the library folder inside it
// need not, so callers that read from it must test that themselves.
bool TB_GetLibraryFolder(PL_FileSpec& folder, bool local) {
    PL_FileSpec base;
    UT_String name;
    if (local) {
        const CAnimationSetObj* project = GetCurrentAnimationSet();
        if (project == nullptr) return false;
        base = project->GetPath();
        name = kLocalFolderName;
    } else {
        base = PR_Preferences::ReadPathString(kTB_PreferenceGroup, kGlobalPathKey, PL_FileSpec());
        if (!base.IsSet()) {
            // A fresh user has no library location yet: the application's data folder.
            const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
            if (!data.isEmpty() && QDir().mkpath(data)) base = PL_FileSpec(fromQString(data));
        }
        const UT_Config* config = UT_Config::Instance();
        name = config != nullptr ? config->GetString(kLibraryFolderNameString) : UT_String();
    }
    // Without a configuration the name is empty; stopping here keeps the base folder itself from
    // being taken for the library.
    if (!base.IsSet() || !base.IsDirectory() || name.empty()) return false;
    const PL_FileSpec result = withComponent(base, name);
    if (!result.IsSet()) return false;
    folder = result;
    return true;
}

UT_String TB_NextCatalogName() {
    const PL_FileSpec library = globalLibraryFolder();
    for (int number = 1;; ++number) {
        const UT_String name = UT_FormatWString(kCatalogNameFormat, number);
        // Gaps are filled: with Catalog 1 and Catalog 3 present the result is Catalog 2. Without a
        // library folder there is nothing to compare with, and Catalog 1 comes back.
        if (number >= kMaxCatalogNameTries || !library.IsSet() || !withComponent(library, name).IsDirectory())
            return name;
    }
}

TB_Node* TB_AddFileToLibraryPath(const UT_String& libraryPath, bool local) {
    PL_FileSpec folder;
    if (!TB_GetLibraryFolder(folder, local)) return nullptr;
    // A global path is resolved from the folder above the library, so its second component is the
    // library folder's own name: with the library at /data/Lib, Global/Lib/Trees/Oak.kwy names
    // /data/Lib/Trees/Oak.kwy. A local path starts inside the library folder.
    if (!local && folder.RemoveLastComponent() != 0) return nullptr;
    const std::size_t slash = libraryPath.find(u'/');
    if (slash == UT_String::npos) return nullptr;
    const std::vector<UT_String> parts = splitPath(libraryPath.substr(slash + 1));
    // Every component names a folder or the file itself: nothing may lead out of the library.
    for (const UT_String& part : parts)
        if (!TB_Node::IsPlainFileName(part)) return nullptr;
    PL_FileSpec file = folder;
    for (const UT_String& part : parts) {
        file = withComponent(file, part);
        if (!file.IsSet()) return nullptr;
    }
    // Tested before the tree is changed, so a path without an accessible file adds no catalogue
    // nodes.
    if (!file.IsFile() || file.CheckAccess() != 0) return nullptr;
    TB_CatalogNode* current = nullptr;
    for (const std::unique_ptr<TB_CatalogRootNode>& root : TB_CatalogList::Instance().GetRoots())
        if (root->IsGlobal() != local) {
            current = root.get();
            break;
        }
    if (current == nullptr) return nullptr;
    UT_String prefix = libraryPath.substr(0, slash);
    bool missing = false;
    // Stops short of the last part, the file name. For Global/Lib/Trees/Oak.kwy it looks up
    // Global/Lib and then Global/Lib/Trees, going down one level each time.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        prefix += u"/" + parts[i];
        if (!missing) {
            if (auto* next = dynamic_cast<TB_CatalogNode*>(current->FindByPath(prefix))) {
                current = next;
                continue;
            }
            // Nothing can exist yet below a node just made, so the remaining folders are added
            // without a look-up.
            missing = true;
        }
        auto made = std::make_unique<TB_CatalogNode>(current, parts[i], true);
        TB_CatalogNode* inner = made.get();
        current->AddChild(std::move(made));
        current = inner;
    }
    std::unique_ptr<TB_Node> node = TB_ImportFileIntoCatalog(file, *current);
    if (node == nullptr) return nullptr;
    TB_Node* added = node.get();
    current->AddChild(std::move(node));
    return added;
}

void TB_InstallLibraryPathFinder() {
    // TB_AddFileToLibraryPath cuts its argument at the first slash and starts the node paths with
    // what stands before it. The prefix supplies that component; without it the first folder of
    // path would be lost.
    TB_Library::SetPathFinder([](const UT_String& path, bool localBank) -> TB_Node* {
        return TB_AddFileToLibraryPath(UT_String(localBank ? u"Local/" : u"Global/") + path, localBank);
    });
    // A drop of a template's cells brings the files attached to its template file.
    TB_Library::SetAddedFilesExtractor([](const UT_String& path) { TB_ExtractTemplateAttachments(PL_FileSpec(path)); });
    // New templates made by the scene's template commands.
    TB_TemplateMaker::Install(&TB_MakeTemplateFromDrag);
}
