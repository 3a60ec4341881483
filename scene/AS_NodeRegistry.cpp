#include "scene/AS_NodeRegistry.h"

#include "scene/TB_CatalogNode.h"
#include "scene/TB_Library.h"

TB_CatalogNode* AS_NodeRegistry::Find(const UT_UniqueId& id) const {
    const auto found = m_nodes.find(id);
    return found != m_nodes.end() ? found->second : nullptr;
}

bool AS_NodeRegistry::Insert(TB_CatalogNode* node) {
    if (node == nullptr) return false;
    return m_nodes.emplace(node->GetId(), node).second;
}

TB_CatalogNode* AS_NodeRegistry::Take(const UT_UniqueId& id) {
    const auto found = m_nodes.find(id);
    if (found == m_nodes.end()) return nullptr;
    TB_CatalogNode* node = found->second;
    m_nodes.erase(found);
    return node;
}

TB_CatalogNode* AS_NodeRegistry::FindByBankPath(const UT_String& path, bool localBank) const {
    const UT_String full = MakeBankPath(path, localBank);
    for (const auto& [id, node] : m_nodes)
        if (node->GetFullPathName() == full) return node;
    return TB_Library::FindByPath(path, localBank);
}

UT_String AS_NodeRegistry::MakeBankPath(const UT_String& path, bool localBank) {
    UT_String full(localBank ? u"Local/" : u"Global/");
    full += path;
    return full;
}
