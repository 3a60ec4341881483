/*
 * Indexes borrowed library nodes by identifier and also finds them by path or root name. Those two
 * searches walk the nodes in identifier order and dereference them, so a node must be taken out
 * before it is destroyed.
 */
#include "scene/AS_NodeRegistry.h"

#include "scene/TB_Node.h"
#include "scene/TB_Library.h"

TB_Node* AS_NodeRegistry::FindNode(const UT_UniqueId& id) const {
    const auto found = m_nodes.find(id);
    return found != m_nodes.end() ? found->second : nullptr;
}

bool AS_NodeRegistry::AddNode(TB_Node* node) {
    if (node == nullptr) return false;
    // emplace does not overwrite, so the node registered first keeps the identifier.
    return m_nodes.emplace(node->GetId(), node).second;
}

TB_Node* AS_NodeRegistry::TakeNode(const UT_UniqueId& id) {
    const auto found = m_nodes.find(id);
    if (found == m_nodes.end()) return nullptr;
    TB_Node* node = found->second;
    m_nodes.erase(found);
    return node;
}

TB_Node* AS_NodeRegistry::FindNodeByPath(const UT_String& name, bool local) const {
    const UT_String full = MakeBankPath(name, local);
    for (const auto& [id, node] : m_nodes)
        if (node->GetFullPathName() == full) return node;
    // The library gets the path without the bank prefix, with the bank as a flag.
    return TB_Library::FindByPath(name, local);
}

TB_Node* AS_NodeRegistry::FindCatalogueRoot(const UT_String& name) const {
    for (const auto& [id, node] : m_nodes)
        if (node->IsCatalogRoot() && node->GetName() == name) return node;
    return nullptr;
}

UT_String AS_NodeRegistry::MakeBankPath(const UT_String& path, bool localBank) {
    UT_String full(localBank ? u"Local/" : u"Global/");
    full += path;
    return full;
}
