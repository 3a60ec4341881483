#include "library/TB_CatalogRootNode.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <iterator>

namespace {

// Stands for a character that cannot be part of a data file name.
constexpr char16_t kReplacement = u'_';
// Data file name of a node whose name gives none.
constexpr char16_t kDefaultFileName[] = u"item";
constexpr char16_t kRefusedInFileName[] = u"\\/:*?\"<>|";

// name as a plain file name of the folder.
UT_String fileNameOf(const UT_String& name) {
    UT_String file = name;
    for (char16_t& unit : file)
        if (unit < u' ' || std::u16string_view(kRefusedInFileName).find(unit) != std::u16string_view::npos)
            unit = kReplacement;
    if (file.empty() || file == u"." || file == u"..") file = kDefaultFileName;
    return file;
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
    std::set<UT_String> before;
    CollectFileNames(before);
    TB_CatalogNode::Store(archive);
    DeleteUnusedDataFiles(before);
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
    // The catalogue file itself is never taken for an item.
    while (!IsFileNameFree(file) || UT_CompareNoCaseLocale(file, GetDataFileName()) == 0) {
        const std::size_t dot = file.rfind(u'.');
        file.insert(dot == UT_String::npos ? file.size() : dot, u"1");
    }
    PL_FileSpec path = m_folder;
    if (path.GetString() != u"/") path.Append(u"/");
    path.Append(file);
    return path;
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
        PL_FileSpec path = m_folder;
        if (path.GetString() != u"/") path.Append(u"/");
        path.Append(name);
        if (path.IsFile()) transaction->AddSetAside(path);
    }
}
