/*
 * Implements the inner nodes of a catalogue tree, which own their children and answer many
 * questions by asking them in turn. Children come from an archive through Load, from a file
 * through CreateFileNode or from a drag through CreateNodeFromDrag; the last two only make a node,
 * and AddChild then links and registers it. RemoveChild undoes this from the leaves upwards and
 * hands the data file names to the root. Modified marks, free file names and registration all work
 * by recursion, so a change to one level's answer reaches the levels above it.
 */
#include "library/TB_CatalogNode.h"
#include "library/detail/libraryConstants.h"

#include "library/TB_CatalogRootNode.h"
#include "library/TB_ImageFileNode.h"
#include "library/TB_MovieFileNode.h"
#include "library/TB_PlumvaleTemplate.h"
#include "library/TB_SoundFileNode.h"

#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_ExtractDragContents.h"
#include "scene/AS_MediaManager.h"
#include "scene/CAnimationSetObj.h"
#include "scene/DD_DragFile.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// A duplicate number of more digits is taken as text, so that counting cannot overflow.
constexpr std::size_t kMaxDuplicateDigits = 9;

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The number n of a stem ending in "(n)" and the stem before its "("; none otherwise.
std::optional<std::pair<UT_String, std::int32_t>> splitDuplicateNumber(const UT_String& stem) {
    if (stem.empty() || stem.back() != u')') return std::nullopt;
    const std::size_t open = stem.rfind(u'(');
    if (open == UT_String::npos) return std::nullopt;
    // Counts the units between the brackets: Oak(12) has size 7 and its bracket at 3, which leaves
    // 2. The closing bracket was checked above, so this cannot go below 0, the result for an empty
    // pair.
    const std::size_t digits = stem.size() - open - 2;
    if (digits == 0 || digits > kMaxDuplicateDigits) return std::nullopt;
    std::int32_t value = 0;
    for (std::size_t i = open + 1; i + 1 < stem.size(); ++i) {
        if (!isDigit(stem[i])) return std::nullopt;
        // Nine digits reach at most 999,999,999, so NextDuplicateName can still add 1 within an
        // int32.
        value = value * 10 + (stem[i] - u'0');
    }
    return std::make_pair(stem.substr(0, open), value);
}

// Without a current project there is no media manager, and the node simply stays unregistered.
void registerNode(TB_Node& node) {
    if (AS_MediaManager* media = GetCurrentMediaManager()) (void)media->RegisterTemplateNode(&node);
}

void unregisterNode(const TB_Node& node) {
    if (AS_MediaManager* media = GetCurrentMediaManager()) (void)media->UnregisterTemplateNode(node.GetId());
}

}  // namespace

TB_CatalogNode::TB_CatalogNode(TB_CatalogNode* parent, const UT_String& name, bool modified)
    : TB_Node(parent, name, kCatalogKind, modified) {}

TB_CatalogNode::~TB_CatalogNode() = default;

void TB_CatalogNode::Load(DB_Archive& archive) {
    const std::int32_t count = archive.ReadInt32();
    if (count < 0 || count > kMaxChildCount) archive.ThrowUnexpectedData();
    // The children are collected aside and moved in only after the node fields were read too, so
    // an archive that throws midway leaves m_children as it was. No parent is set here; SetParent
    // does that.
    std::vector<std::unique_ptr<TB_Node>> children;
    for (std::int32_t i = 0; i < count; ++i) children.push_back(archive.ReadNewObjectOf<TB_Node>());
    TB_Node::Load(archive);
    m_children = std::move(children);
}

// Has to keep to the order in which Load reads; a change to one needs the same change to the
// other.
void TB_CatalogNode::Store(DB_Archive& archive) {
    archive.WriteInt32(GetChildCount());
    for (const std::unique_ptr<TB_Node>& child : m_children)
        if (!archive.WriteObject(*child)) archive.ThrowUnexpectedData();
    TB_Node::Store(archive);
}

// Gives an empty catalogue with this one's name and parent pointer, without listing it among that
// parent's children. CopyChildrenInto fills such a copy and points it at its new parent.
std::unique_ptr<TB_Node> TB_CatalogNode::Clone() {
    return std::make_unique<TB_CatalogNode>(static_cast<TB_CatalogNode*>(GetParent()), GetName(), false);
}

std::unique_ptr<DD_DragFileDescriptor> TB_CatalogNode::CreateFileDescriptor() const {
    return std::make_unique<DD_DragCatalogFileDescriptor>();
}

std::unique_ptr<DD_DragObject> TB_CatalogNode::CreateDragObject() const {
    return std::make_unique<DD_DragObject>(CreateDragFile(), CreateFileDescriptor(), nullptr, 0);
}

bool TB_CatalogNode::IsModified() const {
    return TB_Node::IsModified() ||
           std::any_of(m_children.begin(), m_children.end(), [](const auto& child) { return child->IsModified(); });
}

void TB_CatalogNode::ClearModified() {
    TB_Node::ClearModified();
    for (const std::unique_ptr<TB_Node>& child : m_children) child->ClearModified();
}

// Links the children to this node as well, which Load leaves undone. A catalogue child does the
// same for its own children, so one call at the top links the whole tree.
void TB_CatalogNode::SetParent(TB_Node* parent) {
    for (const std::unique_ptr<TB_Node>& child : m_children) child->SetParent(this);
    TB_Node::SetParent(parent);
}

// An empty catalogue answers true; a single item that refuses the name, at whatever depth, makes
// the answer false.
bool TB_CatalogNode::IsFileNameFree(const UT_String& name) const {
    return std::all_of(m_children.begin(), m_children.end(),
                       [&name](const auto& child) { return child->IsFileNameFree(name); });
}

void TB_CatalogNode::CollectFileNames(std::set<UT_String>& names) const {
    for (const std::unique_ptr<TB_Node>& child : m_children) child->CollectFileNames(names);
}

// Tests the direct children only and ignores letter case, so oak.kwy collides with Oak.kwy.
bool TB_CatalogNode::HasChildNamed(const UT_String& name) const {
    return std::any_of(m_children.begin(), m_children.end(),
                       [&name](const auto& child) { return UT_CompareNoCaseLocale(child->GetName(), name) == 0; });
}

void TB_CatalogNode::AddChild(std::unique_ptr<TB_Node> node) {
    if (node == nullptr) return;
    TB_Node& added = *node;
    const bool present = std::any_of(m_children.begin(), m_children.end(),
                                     [&added](const auto& child) { return child->GetId() == added.GetId(); });
    if (!present) {
        added.SetParent(this);
        m_children.push_back(std::move(node));
    }
    RegisterSubtree(added);
    SetModified(true);
}

// Copies of catalogues are made unmodified, by Clone or from a drag; the mark set here makes them
// count as changed once they are part of a tree.
void TB_CatalogNode::RegisterSubtree(TB_Node& node) {
    registerNode(node);
    if (auto* catalog = dynamic_cast<TB_CatalogNode*>(&node)) {
        for (const std::unique_ptr<TB_Node>& child : catalog->m_children) RegisterSubtree(*child);
        catalog->SetModified(true);
    }
}

void TB_CatalogNode::RemoveChild(TB_Node* node) {
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [node](const auto& child) { return child.get() == node; });
    if (found == m_children.end()) return;
    // The children leave through RemoveChild as well, so each is unregistered and has its file
    // name queued before the subtree is deleted. Each nested call looks up the root for itself, so
    // the parent links must still be in place.
    if (auto* catalog = dynamic_cast<TB_CatalogNode*>(node)) {
        while (!catalog->m_children.empty()) catalog->RemoveChild(catalog->m_children.front().get());
    }
    // Has to come before the erase below, which deletes the node and with it the id and file name
    // needed here.
    unregisterNode(*node);
    // Only a plain file name can name a file of the folder; anything else is never deleted.
    if (TB_CatalogRootNode* root = FindRoot(); root != nullptr && IsPlainFileName(node->GetDataFileName()))
        root->AddPendingFile(node->GetDataFileName());
    const auto at = std::find_if(m_children.begin(), m_children.end(),
                                 [node](const auto& child) { return child.get() == node; });
    m_children.erase(at);
    SetModified(true);
}

void TB_CatalogNode::CopyChildrenInto(TB_CatalogNode& target) const {
    for (const std::unique_ptr<TB_Node>& child : m_children) {
        std::unique_ptr<TB_Node> copy = child->Clone();
        if (copy == nullptr) continue;
        copy->SetParent(&target);
        copy->SetSourceId(child->GetId());
        // Clone leaves a catalogue empty, so its children are copied by recursion; only an item
        // takes over the unique id of its original.
        if (const auto* catalog = dynamic_cast<const TB_CatalogNode*>(child.get()))
            catalog->CopyChildrenInto(static_cast<TB_CatalogNode&>(*copy));
        else
            copy->SetUniqueId(child->GetUniqueId());
        // Bypasses AddChild, which would register the copy at once; the whole subtree is
        // registered when the catalogue on top of it is added.
        target.m_children.push_back(std::move(copy));
    }
}

TB_Node* TB_CatalogNode::FindByPath(const UT_String& path) {
    if (GetPath() == path) return this;
    for (const std::unique_ptr<TB_Node>& child : m_children) {
        const UT_String childPath = child->GetPath();
        if (childPath == path) return child.get();
        // Only a whole leading component descends: "Props/Tree" is not within "Props/Trees".
        if (path.size() > childPath.size() && path.compare(0, childPath.size(), childPath) == 0 &&
            path[childPath.size()] == u'/') {
            // The first child whose path leads the wanted one decides: its later siblings are not
            // searched, and an item, having nothing below it, gives null.
            auto* catalog = dynamic_cast<TB_CatalogNode*>(child.get());
            return catalog != nullptr ? catalog->FindByPath(path) : nullptr;
        }
    }
    return nullptr;
}

UT_String TB_CatalogNode::MakeUniqueChildName(const UT_String& name) const {
    // May take several rounds: with Oak.kwy and Oak(2).kwy present, Oak.kwy turns into Oak(2).kwy
    // and then into Oak(3).kwy.
    UT_String unique = name;
    while (HasChildNamed(unique)) unique = NextDuplicateName(unique);
    return unique;
}

UT_String TB_CatalogNode::NextDuplicateName(const UT_String& name) {
    // Only the last dot starts the extension, so A.b.kwy gives A.b(2).kwy. A number grows by
    // value, so Oak(9).kwy gives Oak(10).kwy.
    const std::size_t dot = name.rfind(u'.');
    const UT_String stem = dot == UT_String::npos ? name : name.substr(0, dot);
    UT_String next;
    if (const auto numbered = splitDuplicateNumber(stem))
        next = UT_FormatWString(u"%S(%i)", numbered->first, numbered->second + 1);
    else
        next = stem + u"(2)";
    if (dot != UT_String::npos) next += name.substr(dot);
    return next;
}

std::unique_ptr<TB_Node> TB_CatalogNode::CreateFileNode(const PL_FileSpec& path, TB_FileKind kind,
                                                        const UT_String& name) {
    // The name is unique among the present children but not reserved: another node added before
    // this one can still take it.
    const UT_String nodeName = MakeUniqueChildName(name.empty() ? path.GetFileName(true) : name);
    TB_CatalogNode* parent = this;
    switch (kind) {
    // A template that throws a DB_Exception gives null without a warning here. The other kinds
    // have no such guard, so an exception from their constructors reaches the caller.
    case TB_FileKind::kTemplate: {
        try {
            return std::make_unique<TB_PlumvaleTemplate>(parent, nodeName, false, path);
        } catch (const DB_Exception&) {
            return nullptr;
        }
    }
    case TB_FileKind::kImage: return std::make_unique<TB_ImageFileNode>(parent, nodeName, false, path);
    case TB_FileKind::kMovie: return std::make_unique<TB_MovieFileNode>(parent, nodeName, false, path);
    case TB_FileKind::kSound: return std::make_unique<TB_SoundFileNode>(parent, nodeName, false, path);
    default:
        UT_ShowWarning(
            UT_FormatWString(UT_GetLocalizedString("IDS_TB_UNABLE_TO_OPEN_FILE", kTB_StringTable), path.GetString()));
        return nullptr;
    }
}

// Uses name as given, unlike CreateFileNode, so making it unique is up to the caller.
std::unique_ptr<TB_Node> TB_CatalogNode::CreateNodeFromDrag(const UT_String& name, const DD_DragObject& drag,
                                                            TB_Node* source) {
    const DD_DragContents parts = DD_ExtractDragContents(drag);
    TB_CatalogNode* parent = this;
    if (parts.fileDescriptor != nullptr && parts.file != nullptr) {
        AS_MediaManager* media = GetCurrentMediaManager();
        if (media == nullptr || media->FindTemplateNode(parts.file->GetId()) == nullptr)
            throw std::runtime_error("can't paste");
        const DD_DragFileDescriptor& descriptor = *parts.fileDescriptor;
        const DD_DragFile& file = *parts.file;
        const std::string_view kind = descriptor.GetTypeName();
        if (kind == DD_DragMovieFileDescriptor::kTypeName)
            return std::make_unique<TB_MovieFileNode>(parent, name, true, file);
        if (kind == DD_DragSoundFileDescriptor::kTypeName)
            return std::make_unique<TB_SoundFileNode>(parent, name, true, file);
        if (kind == DD_DragImageFileDescriptor::kTypeName)
            return std::make_unique<TB_ImageFileNode>(parent, name, true, file);
        if (kind == DD_DragTemplateFileDescriptor::kTypeName)
            return std::make_unique<TB_PlumvaleTemplate>(parent, name, true, file);
        // The children come from source, not from the drag, which supplies only the id. A source
        // that is null or no catalogue gives an empty catalogue.
        if (kind == DD_DragCatalogFileDescriptor::kTypeName) {
            auto catalog = std::make_unique<TB_CatalogNode>(parent, name, false);
            catalog->SetSourceId(file.GetId());
            if (const auto* from = dynamic_cast<const TB_CatalogNode*>(source)) from->CopyChildrenInto(*catalog);
            return catalog;
        }
        return nullptr;
    }
    return nullptr;
}

// Null when the topmost node is not a TB_CatalogRootNode; RemoveChild then queues no file name.
TB_CatalogRootNode* TB_CatalogNode::FindRoot() {
    return dynamic_cast<TB_CatalogRootNode*>(GetRoot());
}
