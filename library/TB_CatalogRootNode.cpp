#include "library/TB_CatalogRootNode.h"
#include "library/detail/libraryConstants.h"

#include "library/TB_CatalogExtraInfo.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <iterator>

#include <sys/stat.h>

namespace {

// Stands for a character that cannot be part of a data file name.
constexpr char16_t kReplacement = u'_';
// Data file name of a node whose name gives none.
constexpr char16_t kDefaultFileName[] = u"item";
constexpr char16_t kRefusedInFileName[] = u"\\/:*?\"<>|";
constexpr char16_t kLockExtension[] = u"lock";

// name as a plain file name of the folder.
UT_String fileNameOf(const UT_String& name) {
    UT_String file = name;
    for (char16_t& unit : file)
        if (unit < u' ' || std::u16string_view(kRefusedInFileName).find(unit) != std::u16string_view::npos)
            unit = kReplacement;
    if (file.empty() || file == u"." || file == u"..") file = kDefaultFileName;
    return file;
}

PL_FileSpec inFolder(const PL_FileSpec& folder, const UT_String& fileName) {
    PL_FileSpec path = folder;
    if (path.GetString() != u"/") path.Append(u"/");
    path.Append(fileName);
    return path;
}

// Whether the folder holds an entry of that name, a link of any kind included.
bool isTakenOnDisk(const PL_FileSpec& folder, const UT_String& file) {
    if (!folder.IsSet()) return false;
    struct stat status {};
    return ::lstat(inFolder(folder, file).ToNarrowString().c_str(), &status) == 0;
}

// The folder exists or could be made.
bool folderUsable(const PL_FileSpec& folder) {
    return folder.IsSet() && (folder.IsDirectory() || folder.CreateDirectories() == 0);
}

}  // namespace

TB_CatalogRootNode::TB_CatalogRootNode(const UT_String& name) : TB_CatalogNode(nullptr, name, false) {}

TB_CatalogRootNode::~TB_CatalogRootNode() {
    (void)m_lock.Unlock();
}

void TB_CatalogRootNode::Load(DB_Archive& archive) {
    TB_CatalogNode::Load(archive);
    SetParent(nullptr);
    SetModified(false);
    m_version = archive.GetVersion();
}

void TB_CatalogRootNode::Store(DB_Archive& archive) {
    if (archive.IsCopyMode()) {
        TB_CatalogNode::Store(archive);
        return;
    }
    SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
    SharedHandle<DB_ErrorCollector> collector = DB_GetCurrentErrorCollector();
    const bool usable = folderUsable(m_folder);
    if (!usable) collector->AddError(InvalidFolderMessage(m_folder));
    std::set<UT_String> before;
    CollectFileNames(before);
    TB_CatalogNode::Store(archive);
    DeleteUnusedDataFiles(before);
    if (!usable) return;
    // The cover file follows the catalogue file: it changes only when the save commits.
    const PL_FileSpec extraInfo = inFolder(m_folder, kExtraInfoFileName);
    if (m_thumbnailTemplateId.empty()) {
        if (extraInfo.IsFile()) transaction->AddSetAside(extraInfo);
    } else if (!TB_WriteCatalogExtraInfo(m_thumbnailTemplateId, transaction->AddNewFile(extraInfo))) {
        transaction->MarkFailed();
        collector->AddError(UT_FormatWString(UT_GetLocalizedString("IDS_TB_UNABLE_TO_SAVE_FILE", kTB_StringTable),
                                             extraInfo.GetString()));
    }
}

bool TB_CatalogRootNode::GetFolder(PL_FileSpec& folder) const {
    folder = m_folder;
    return m_folder.IsSet();
}

void TB_CatalogRootNode::SetFolder(const PL_FileSpec& folder) {
    m_folder = folder;
    if (!m_folder.IsSet()) return;
    if (std::optional<UT_String> id = TB_ReadCatalogExtraInfo(inFolder(m_folder, kExtraInfoFileName)))
        m_thumbnailTemplateId = *id;
}

PL_FileSpec TB_CatalogRootNode::GetLockPath() const {
    if (!m_folder.IsSet()) return {};
    // The name comes from the catalogue file: it never addresses anything outside the folder.
    return inFolder(m_folder, fileNameOf(GetName()) + u"." + kLockExtension);
}

bool TB_CatalogRootNode::SetReadOnly(bool readOnly) {
    if (readOnly == m_readOnly) return true;
    if (m_global && (m_folder.IsDirectory() || folderUsable(m_folder))) {
        if (readOnly) {
            (void)m_lock.Unlock();
        } else if (!m_lock.IsLocked() && !m_lock.Lock(GetLockPath())) {
            return false;
        }
    }
    m_readOnly = readOnly;
    return true;
}

TB_Node* TB_CatalogRootNode::GetThumbnailTemplate() const {
    if (m_thumbnailTemplateId.empty()) return nullptr;
    for (const std::unique_ptr<TB_Node>& child : GetChildren())
        if (FormatNodeId(child->GetId()) == m_thumbnailTemplateId) return child.get();
    return nullptr;
}

void TB_CatalogRootNode::SetThumbnailTemplate(const TB_Node* node) {
    m_thumbnailTemplateId = node != nullptr ? FormatNodeId(node->GetId()) : UT_String();
}

UT_String TB_CatalogRootNode::FormatNodeId(const UT_UniqueId& id) {
    char text[17] = {};
    std::snprintf(text, sizeof text, "%08lx%08lx", static_cast<unsigned long>(id.GetHighWord()),
                  static_cast<unsigned long>(id.GetLowWord()));
    return UT_String(text, text + 16);
}

UT_String TB_CatalogRootNode::InvalidFolderMessage(const PL_FileSpec& folder) {
    UT_String message = UT_FormatWString(UT_GetLocalizedString("IDS_TB_INVALID_GLOBAL_LIRBARY_PATH", kTB_StringTable),
                                         folder.GetString());
    if (!folder.IsSet()) message += u"\n" + UT_GetLocalizedString("IDS_TB_CHANGE_LIBRARY_LOCATION_INFO", kTB_StringTable);
    return message;
}

std::unique_ptr<TB_Node> TB_CatalogRootNode::Clone() {
    return std::make_unique<TB_CatalogRootNode>(GetName());
}

void TB_CatalogRootNode::ClearModified() {
    TB_CatalogNode::ClearModified();
    m_pendingFiles.clear();
}

PL_FileSpec TB_CatalogRootNode::MakeUniqueFilePath(const UT_String& name) const {
    UT_String file = fileNameOf(name);
    // The catalogue file itself is never taken for an item, nor a name that something in the
    // folder already has: a stray file, or a link (dangling or not) that is none of ours.
    while (!IsFileNameFree(file) || UT_CompareNoCaseLocale(file, GetDataFileName()) == 0 || isTakenOnDisk(m_folder, file)) {
        const std::size_t dot = file.rfind(u'.');
        file.insert(dot == UT_String::npos ? file.size() : dot, u"1");
    }
    return inFolder(m_folder, file);
}

void TB_CatalogRootNode::DeleteUnusedDataFiles(const std::set<UT_String>& before) const {
    if (!m_folder.IsSet()) return;
    std::set<UT_String> after;
    CollectFileNames(after);
    std::set<UT_String> released = before;
    released.insert(m_pendingFiles.begin(), m_pendingFiles.end());
    std::set<UT_String> unused;
    std::set_difference(released.begin(), released.end(), after.begin(), after.end(),
                        std::inserter(unused, unused.end()));
    SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
    for (const UT_String& name : unused) {
        // A name read from a file that is not a plain file name never reaches the disk.
        if (!IsPlainFileName(name)) continue;
        const PL_FileSpec path = inFolder(m_folder, name);
        if (path.IsFile()) transaction->AddSetAside(path);
    }
}
