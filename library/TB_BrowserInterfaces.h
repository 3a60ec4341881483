#pragma once
#include "platform/UT_UniqueId.h"

class TB_Node;

// How the library's node commands tell the browser's item list what changed. Implemented by
// the item list; the commands never own it.
class TB_RightListCtrlIntr {
public:
    virtual ~TB_RightListCtrlIntr() = default;
    virtual void NodeRemoved(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) = 0;
    virtual void NodeAdded(const UT_UniqueId& catalogId, TB_Node* node) = 0;
    virtual void NodeChanged(const UT_UniqueId& catalogId, const UT_UniqueId& nodeId) = 0;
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
};
