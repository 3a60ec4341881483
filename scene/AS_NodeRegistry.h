#pragma once
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <map>

class TB_Node;

// The library nodes known to one project, by identifier; the nodes belong to the library.
// Ordered by identifier, compared as (high word, low word).
class AS_NodeRegistry {
public:
    [[nodiscard]] TB_Node* FindNode(const UT_UniqueId& id) const;  // null when absent
    // Stores the node under its identifier; false, changing nothing, when the id is taken.
    bool AddNode(TB_Node* node);
    TB_Node* TakeNode(const UT_UniqueId& id);  // the node removed, or null
    // The first registered node whose full path is "Local/" (local) or "Global/" + name,
    // else the template library's answer (may be null).
    [[nodiscard]] TB_Node* FindNodeByPath(const UT_String& name, bool local) const;
    // The first registered catalogue root of that name; null when none.
    [[nodiscard]] TB_Node* FindCatalogueRoot(const UT_String& name) const;
    [[nodiscard]] bool IsEmpty() const noexcept { return m_nodes.empty(); }

    // "Local/" or "Global/" followed by the path.
    [[nodiscard]] static UT_String MakeBankPath(const UT_String& path, bool localBank);

private:
    struct ByWords {
        bool operator()(const UT_UniqueId& a, const UT_UniqueId& b) const noexcept {
            if (a.GetHighWord() != b.GetHighWord()) return a.GetHighWord() < b.GetHighWord();
            return a.GetLowWord() < b.GetLowWord();
        }
    };

    std::map<UT_UniqueId, TB_Node*, ByWords> m_nodes;
};
