/*
 * Gives catalogue nodes their naming, persistence and path lookup, with defaults for derived
 * classes that hold children or content. Questions about the catalogue climb the parent chain
 * through GetRoot; the data file path and the lock both depend on the root found there. Rename and
 * ClearModified share the saved name and the modified flag: the one records a pending change, the
 * other settles it. Template creation goes through a maker that has to be installed first.
 */
#include "scene/TB_Node.h"

#include "scene/DD_DragFile.h"

#include "persistence/DB_Archive.h"

#include "platform/UT_Command.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <string>
#include <utility>

namespace {

constexpr char kStringTable[] = "TB_Strings";
constexpr char16_t kGlobalBank[] = u"Global/";

}  // namespace

TB_Node::TB_Node(TB_Node* parent, const UT_String& name, std::int32_t kind, bool modified)
    : m_modified(modified), m_parent(parent), m_name(name), m_extension(ExtensionOf(name)),
      m_nodeId(UT_UniqueId::New()), m_kind(kind) {}

// The extension is taken from m_name because the parameter has been moved from by then; this
// relies on m_name being declared before m_extension.
TB_Node::TB_Node(UT_UniqueId id, UT_String name, UT_String fullPathName, bool isTemplate)
    : m_name(std::move(name)), m_extension(ExtensionOf(m_name)), m_nodeId(id), m_contentId(id),
      m_kind(isTemplate ? kTemplateKind : kCatalogKind), m_fullPathName(std::move(fullPathName)) {}

void TB_Node::Load(DB_Archive& archive) {
    UT_String savedName;
    if (archive.IsCopyMode()) savedName = archive.ReadString();
    UT_String name = archive.ReadString();
    const UT_UniqueId nodeId = archive.ReadUniqueId();
    UT_String extension = archive.ReadString();
    UT_String dataFileName = archive.ReadString();
    const std::int32_t kind = archive.ReadInt32();
    UT_UniqueId sourceId;
    if (archive.GetVersion() >= kSourceIdVersion) sourceId = archive.ReadUniqueId();
    // The fields change only after the last read, so a read that throws leaves the node as it was.
    // The content id and the full path name are not in the stream and keep their values.
    m_savedName = std::move(savedName);
    m_name = std::move(name);
    m_nodeId = nodeId;
    m_extension = std::move(extension);
    m_dataFileName = std::move(dataFileName);
    m_kind = kind;
    m_sourceId = sourceId;
    m_modified = archive.IsCopyMode();
}

void TB_Node::Store(DB_Archive& archive) {
    if (archive.IsCopyMode()) archive.WriteString(m_savedName);
    archive.WriteString(m_name);
    archive.WriteUniqueId(m_nodeId);
    archive.WriteString(m_extension);
    archive.WriteString(m_dataFileName);
    archive.WriteInt32(m_kind);
}

std::unique_ptr<DD_DragFile> TB_Node::CreateDragFile() const {
    return std::make_unique<DD_DragFile>(m_nodeId, m_name);
}

TB_Node* TB_Node::GetRoot() {
    // Without an override on the way up, the climb ends in null at the node that has no parent.
    return m_parent != nullptr ? m_parent->GetRoot() : nullptr;
}

TB_Node* TB_Node::GetRootCatalog() {
    return m_parent != nullptr ? m_parent->GetRoot() : nullptr;
}

UT_String TB_Node::GetPath() const {
    // A root "Lib" holding "Props" holding "car.png" gives "Lib/Props/car.png".
    if (m_parent == nullptr) return m_name;
    return m_parent->GetPath() + u"/" + m_name;
}

void TB_Node::ClearModified() {
    m_modified = false;
    // With both names equal IsRenamed turns false, and the next Rename starts from this name.
    m_savedName = m_name;
}

PL_FileSpec TB_Node::GetDataFilePath() {
    const TB_Node* root = GetRootCatalog();
    if (root == nullptr) return {};
    PL_FileSpec path = root->GetFolder();
    // A data file name such as ".." is not joined, so a path that is set may still be the folder
    // alone.
    if (path.IsSet() && IsPlainFileName(m_dataFileName)) {
        // A folder of "/" already ends in the separator; adding another would give "//name".
        if (path.GetString() != u"/") path.Append(u"/");
        path.Append(m_dataFileName);
    }
    return path;
}

bool TB_Node::IsFileNameFree(const UT_String& name) const {
    return UT_CompareNoCaseLocale(name, m_dataFileName) != 0;
}

void TB_Node::CollectFileNames(std::set<UT_String>& names) const {
    if (!m_dataFileName.empty()) names.insert(m_dataFileName);
}

UT_String TB_Node::GetFullPathName() const {
    if (!m_fullPathName.empty()) return m_fullPathName;
    return UT_String(kGlobalBank) + GetPath();
}

bool TB_Node::InsertTemplateInto(CDopeSheetObj& scene, const DS_PasteOptions& options) {
    static_cast<void>(scene);
    static_cast<void>(options);
    return false;
}

UT_String TB_Node::GetKindText() const {
    switch (m_kind) {
    case kImageFileKind: return UT_GetLocalizedString("IDS_IMAGE_FILE", kStringTable);
    case kSoundFileKind: return UT_GetLocalizedString("IDS_SOUND_FILE", kStringTable);
    case kTemplateKind: return UT_GetLocalizedString("IDS_TEMPLATE_FILE", kStringTable);
    case kMovieFileKind: return UT_GetLocalizedString("IDS_MOVIE_FILE", kStringTable);
    case kCatalogKind: return UT_GetLocalizedString("IDS_CATALOG", kStringTable);
    default: return {};
    }
}

bool TB_Node::Rename(const UT_String& name) {
    UT_String result = name;
    // For an item with extension "png", "bus" becomes "bus.png", while "bus.v2" has a dot and
    // stays as typed.
    if (result.find(u'.') == UT_String::npos && m_kind != kCatalogKind && !m_extension.empty())
        result += u"." + m_extension;
    // A change of case alone, "Car.png" to "car.png", counts as no change and is refused.
    if (UT_CompareNoCaseLocale(result, m_name) == 0) return false;
    // Names stay unique among siblings, ignoring case, also on a case-sensitive file system.
    if (m_parent != nullptr && m_parent->HasChildNamed(result)) return false;
    // Only the first rename records the old name: after a to b to c it is still a. Renaming back
    // to a makes IsRenamed false, though the modified flag stays set.
    if (m_savedName.empty()) m_savedName = m_name;
    m_name = std::move(result);
    m_modified = true;
    return true;
}

bool TB_Node::IsLocked() {
    const TB_Node* root = GetRootCatalog();
    // A node outside a catalogue has no root and counts as unlocked.
    return root != nullptr && root->IsReadOnly();
}

UT_String TB_Node::ExtensionOf(const UT_String& name) {
    const std::size_t dot = name.rfind(u'.');
    // "a.tar.gz" gives "gz"; a name ending in "." gives an empty extension.
    return dot == UT_String::npos ? UT_String() : name.substr(dot + 1);
}

bool TB_Node::IsPlainFileName(const UT_String& name) {
    return !name.empty() && name != u"." && name != u".." && IsValidFileName(name);
}

bool TB_Node::HasChildNamed(const UT_String& name) const {
    static_cast<void>(name);
    return false;
}

bool TB_Node::GetDragContents(std::unique_ptr<CPersistentObjBase>& levels,
                              std::unique_ptr<CPersistentObjBase>& levelDescriptors,
                              std::unique_ptr<CPersistentObjBase>& fileList) {
    // Reset first, so that parts the caller passed in do not survive a false result.
    levels.reset();
    levelDescriptors.reset();
    fileList.reset();
    return false;
}

UT_String TB_MakeUniqueNodeName(const TB_Node& folder, const UT_String& name) {
    if (!folder.HasChildNamed(name)) return name;
    const std::size_t dot = name.rfind(u'.');
    const UT_String stem = dot == UT_String::npos ? name : name.substr(0, dot);
    // Keeps the dot, unlike ExtensionOf: "car.png" splits into "car" and ".png". If "car_1.png" is
    // taken too, the second pass answers "car_2.png".
    const UT_String extension = dot == UT_String::npos ? UT_String() : name.substr(dot);
    for (std::uint32_t n = 1;; ++n) {
        const std::string number = std::to_string(n);
        // The digits are ASCII, so widening them one by one is enough.
        UT_String candidate = stem + u"_" + UT_String(number.begin(), number.end()) + extension;
        if (!folder.HasChildNamed(candidate)) return candidate;
    }
}

namespace tb_template_maker {
TB_TemplateMaker::Maker& maker() {
    static TB_TemplateMaker::Maker installed;
    return installed;
}
}  // namespace tb_template_maker

void TB_TemplateMaker::Install(Maker maker) { tb_template_maker::maker() = std::move(maker); }

std::unique_ptr<UT_Command> TB_TemplateMaker::AddTemplate(TB_Node& folder, const UT_String& name,
                                                          const DD_DragObject& drag, TB_RightListCtrlIntr* list,
                                                          TB_LeftTreeCtrlIntr* selector, std::int32_t sceneNumber) {
    // An empty maker would throw when called; null tells the caller that nothing was added.
    if (!tb_template_maker::maker()) return nullptr;
    return tb_template_maker::maker()(folder, name, drag, list, selector, sceneNumber);
}
