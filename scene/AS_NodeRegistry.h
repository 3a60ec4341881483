#pragma once
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <map>

class TB_CatalogNode;

// The library nodes known to one project, by identifier; the nodes belong to the library.
// Ordered by identifier, compared as (high word, low word).
class AS_NodeRegistry {
public:
    [[nodiscard]] TB_CatalogNode* Find(const UT_UniqueId& id) const;  // null when absent
    // Stores the node under its identifier; false, changing nothing, when the id is taken.
    bool Insert(TB_CatalogNode* node);
    TB_CatalogNode* Take(const UT_UniqueId& id);  // the node removed, or null
    // The first registered node whose full path is "Local/" (localBank) or "Global/" + path,
    // else the template library's answer (may be null).
    [[nodiscard]] TB_CatalogNode* FindByBankPath(const UT_String& path, bool localBank) const;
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

    std::map<UT_UniqueId, TB_CatalogNode*, ByWords> m_nodes;
};
