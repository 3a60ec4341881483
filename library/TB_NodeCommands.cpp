/*
 * Creates, deletes and renames library nodes through commands whose Execute returns the command
 * that reverses it, or null on failure. Nodes are looked up by id on each run, because a pointer
 * kept from an earlier run could refer to a node deleted since. Deleting and creating mirror each
 * other: a delete first stores the node in a TB_NewNodeCommand and then removes it, while running
 * that command loads the stored node, gives it to its catalogue and returns a new delete command.
 * The browser parts are told along the way.
 */
#include "library/TB_NodeCommands.h"

#include "library/TB_BrowserInterfaces.h"
#include "library/TB_CatalogNode.h"
#include "library/TB_CatalogRootNode.h"
#include "library/TB_PlumvaleTemplate.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_MediaObj.h"
#include "scene/CAnimationSetObj.h"

#include "persistence/DB_Exception.h"

#include "platform/UT_StringUtils.h"

#include <exception>

namespace {

constexpr char16_t kPictureExtension[] = u"png";

// Without a current media manager the result is null too, so callers handle a missing project like
// a missing node.
TB_Node* findNode(const UT_UniqueId& id) {
    AS_MediaManager* media = GetCurrentMediaManager();
    return media != nullptr ? media->FindTemplateNode(id) : nullptr;
}

// Null also when the id belongs to a node that is not a catalogue.
TB_CatalogNode* findCatalog(const UT_UniqueId& id) { return dynamic_cast<TB_CatalogNode*>(findNode(id)); }

bool isCatalog(const TB_Node& node) { return dynamic_cast<const TB_CatalogNode*>(&node) != nullptr; }

// The picture the item list keeps beside the node's data file.
void deletePicture(TB_Node& node) {
    // The picture's path is built from the root's folder, so without one nothing is deleted.
    auto* root = dynamic_cast<TB_CatalogRootNode*>(node.GetRoot());
    if (root == nullptr || !root->GetFolder().IsSet()) return;
    PL_FileSpec path = node.GetDataFilePath();
    // When the data file path cannot be relied on to name the picture, the path is made from the
    // node's current name instead; MakeUniqueFilePath keeps that inside the folder.
    if (path.IsDirectory() || !TB_Node::IsPlainFileName(node.GetDataFileName()) || node.IsRenamed())
        path = root->MakeUniqueFilePath(node.GetName());
    // A data file Oak.kwy leads to the picture Oak.png.
    path.SetExtension(kPictureExtension);
    // An image item's own data file may carry that name: it goes only with a save.
    const UT_String dataFile = node.GetDataFileName();
    // Case is ignored, so an image item stored as Oak.PNG keeps its file when the path here is
    // Oak.png. The second test spares a file that another node of the tree uses as its data file.
    if (UT_CompareNoCaseLocale(path.GetFileName(true), dataFile) == 0 || !root->IsFileNameFree(path.GetFileName(true)))
        return;
    // A failed deletion is ignored and does not stop the removal of the node.
    if (path.IsFile()) (void)path.Delete();
}

}  // namespace

void TB_Command::RestoreContext() { UT_Command::ActivateCommandScene(m_sceneNumber); }

void TB_StreamCommand::RestoreContext() { UT_Command::ActivateCommandScene(m_sceneNumber); }

TB_NewNodeCommand::TB_NewNodeCommand(TB_Node* node, TB_RightListCtrlIntr* list, TB_LeftTreeCtrlIntr* selector,
                                     const UT_UniqueId& catalogId, const UT_String& name, std::int32_t sceneNumber)
    : TB_StreamCommand(catalogId, list, selector, sceneNumber), m_name(name) {
    // A null node leaves the stream empty, which Execute takes as nothing to create.
    if (node != nullptr) (void)StoreObject(*node);
}

TB_NewNodeCommand::TB_NewNodeCommand(const DD_DragObject& drag, TB_RightListCtrlIntr* list,
                                     TB_LeftTreeCtrlIntr* selector, const UT_UniqueId& catalogId,
                                     const UT_String& name, std::int32_t sceneNumber, TB_Node* source)
    : TB_StreamCommand(catalogId, list, selector, sceneNumber) {
    TB_CatalogNode* catalog = findCatalog(catalogId);
    if (catalog == nullptr) return;
    // The name is used up here and m_name stays empty, so Execute does not rename again. The node
    // itself is destroyed at the end of the constructor; only its snapshot lives on.
    std::unique_ptr<TB_Node> node = catalog->CreateNodeFromDrag(name, drag, source);
    if (node != nullptr) (void)StoreObject(*node);
}

std::unique_ptr<UT_Command> TB_NewNodeCommand::Execute() {
    if (GetStream().GetSize() == 0) return nullptr;
    std::unique_ptr<TB_Node> node;
    try {
        std::unique_ptr<CPersistentObjBase> object = LoadObject();
        // Ownership moves to node only once the cast has succeeded; an object of another type is
        // still destroyed by its own pointer.
        if (auto* read = dynamic_cast<TB_Node*>(object.get())) {
            (void)object.release();
            node.reset(read);
        }
    } catch (const DB_Exception&) {
        return nullptr;
    }
    TB_CatalogNode* catalog = findCatalog(m_catalogId);
    if (node == nullptr || catalog == nullptr) return nullptr;
    if (!m_name.empty()) (void)node->Rename(m_name);
    node->SetParent(catalog);
    // Built after SetParent, because the delete command reads the catalogue id from the node's
    // parent, and before AddChild, which takes node over.
    auto inverse = std::make_unique<TB_DeleteNodeCommand>(node.get(), m_list, m_selector, m_sceneNumber);
    TB_Node* added = node.get();
    catalog->AddChild(std::move(node));
    // Only catalogues go into the selector's tree, and it is refreshed only when AddNode returns
    // true. The list and the selector's item notice below cover both sorts of node.
    if (m_selector != nullptr && isCatalog(*added) && m_selector->AddNode(added, m_catalogId)) m_selector->Refresh();
    if (m_list != nullptr) m_list->NodeAdded(m_catalogId, added);
    if (m_selector != nullptr) m_selector->CatalogItemAdded(m_catalogId, added);
    return inverse;
}

TB_DeleteNodeCommand::TB_DeleteNodeCommand(TB_Node* node, TB_RightListCtrlIntr* list, TB_LeftTreeCtrlIntr* selector,
                                           std::int32_t sceneNumber)
    : TB_Command(node != nullptr && node->GetParent() != nullptr ? node->GetParent()->GetId() : UT_UniqueId(), list,
                 selector, sceneNumber),
      m_nodeId(node != nullptr ? node->GetId() : UT_UniqueId()) {}

std::unique_ptr<UT_Command> TB_DeleteNodeCommand::Execute() {
    try {
        TB_Node* node = findNode(m_nodeId);
        auto* parent = node != nullptr ? dynamic_cast<TB_CatalogNode*>(node->GetParent()) : nullptr;
        if (parent == nullptr) return nullptr;
        // The snapshot has to be taken while the node is still in the tree. If this throws,
        // nothing has been changed yet.
        auto inverse = std::make_unique<TB_NewNodeCommand>(node, m_list, m_selector, parent->GetId(), node->GetName(),
                                                           m_sceneNumber);
        if (isCatalog(*node)) {
            if (m_selector != nullptr && m_selector->RemoveNode(node, m_nodeId)) m_selector->Refresh();
        } else if (m_list != nullptr) {
            m_list->NodeRemoved(m_catalogId, m_nodeId);
        }
        // Must come before RemoveChild: the picture's path depends on the node's root, which it
        // reaches through the tree. After the removal only ids are used.
        deletePicture(*node);
        parent->RemoveChild(node);
        if (m_selector != nullptr) m_selector->CatalogItemRemoved(m_catalogId, m_nodeId);
        return inverse;
    } catch (const std::exception&) {
        return nullptr;
    }
}

TB_RenameNodeCommand::TB_RenameNodeCommand(const UT_UniqueId& nodeId, const UT_String& newName,
                                           TB_RightListCtrlIntr* list, TB_LeftTreeCtrlIntr* selector,
                                           std::int32_t sceneNumber)
    : TB_Command(UT_UniqueId(), list, selector, sceneNumber), m_newName(newName), m_nodeId(nodeId) {
    // The catalogue id stays zero when the node or its parent is not found; Execute then leaves
    // the list untold.
    if (const TB_Node* node = findNode(nodeId); node != nullptr && node->GetParent() != nullptr)
        m_catalogId = node->GetParent()->GetId();
}

std::unique_ptr<UT_Command> TB_RenameNodeCommand::Execute() {
    TB_Node* node = findNode(m_nodeId);
    if (node == nullptr) return nullptr;
    // A copy taken before Rename overwrites the name: renaming Oak to Elm returns a command that
    // renames the same id back to Oak.
    const UT_String kept = node->GetName();
    (void)node->Rename(m_newName);
    if (m_selector != nullptr && isCatalog(*node)) m_selector->NodeChanged(node, m_nodeId);
    if (auto* plumvaleTemplate = dynamic_cast<TB_PlumvaleTemplate*>(node)) {
        // A template opened as a scene names that scene after itself, and says so.
        AS_MediaObj* opened = plumvaleTemplate->GetMedia(false, false);
        // The template may give no media object itself, so the media manager is also asked for one
        // under the node's id.
        if (opened == nullptr) {
            AS_MediaManager* media = GetCurrentMediaManager();
            opened = media != nullptr ? media->FindByKey(m_nodeId) : nullptr;
        }
        if (opened != nullptr && opened->GetScene() != nullptr) {
            // The scene gets its new name before the notification goes out, so listeners that read
            // it find the new one.
            opened->NameEmbeddedScene();
            if (AS_DopeSheetNotifProxy* broadcaster = GetCurrentNotifProxy())
                broadcaster->NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeTemplateNodeRenamed,
                                               opened->GetScene());
        }
    }
    if (m_list != nullptr && !m_catalogId.IsZero()) m_list->NodeChanged(m_catalogId, m_nodeId);
    return std::make_unique<TB_RenameNodeCommand>(m_nodeId, kept, m_list, m_selector, m_sceneNumber);
}
