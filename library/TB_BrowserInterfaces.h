#pragma once
#include "platform/UT_UniqueId.h"

#include <cstdint>

class CAnimationSetObj;
class TB_CatalogRootNode;
class TB_ItemRef;
class TB_Node;
class TB_RightListCtrl;

// How the library's node commands tell the browser's item list what changed. Implemented by
// the item list; the commands never own it.
class TB_RightListCtrlIntr {
public:
    virtual ~TB_RightListCtrlIntr() = default;
    virtual void NodeRemoved(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) = 0;
    virtual void NodeAdded(const UT_UniqueId& catalogId, TB_Node* node) = 0;
    virtual void NodeChanged(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) = 0;
    // Paints the view now shown again.
    virtual void Repaint() {}
};

// How the node commands tell the browser's catalogue selector what changed. Implemented by
// the selector; the commands never own it.
class TB_LeftTreeCtrlIntr {
public:
    virtual ~TB_LeftTreeCtrlIntr() = default;
    // True when the selector must be refreshed.
    virtual bool RemoveNode(TB_Node* node, const UT_UniqueId& nodeId) = 0;
    virtual bool AddNode(TB_Node* node, const UT_UniqueId& parentId) = 0;
    virtual void NodeChanged(TB_Node* node, const UT_UniqueId& nodeId) = 0;
    virtual void CatalogItemRemoved(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) = 0;
    virtual void CatalogItemAdded(const UT_UniqueId& catalogId, TB_Node* node) = 0;
    virtual void Refresh() = 0;

    // The browser's side of the selector. The item list it drives and the project are not
    // owned; Rebuild makes one entry per open catalogue.
    virtual void SetItemList(TB_RightListCtrl* list) { (void)list; }
    virtual void SetProject(CAnimationSetObj* project) { (void)project; }
    virtual void Rebuild() {}
    // The item handle of the current entry; 0 for none.
    [[nodiscard]] virtual std::uint32_t GetCurrentHandle() const { return 0; }
    virtual bool CopyItem(const TB_ItemRef& item) {
        (void)item;
        return false;
    }
    virtual void Paste() {}
    // Reads the current catalogue again from its file; the root now in the catalogue list, or
    // null.
    virtual TB_CatalogRootNode* ReloadCurrentLibrary() { return nullptr; }
};
