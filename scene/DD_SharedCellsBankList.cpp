/*
 * Keeps lookup apart from ownership: the map holds plain pointers by name, the vector owns the
 * banks. A bank displaced from the map therefore stays alive for callers that still hold it.
 */
#include "scene/DD_SharedCellsBankList.h"

DD_SharedCellsBankList::~DD_SharedCellsBankList() = default;

DD_SharedCellsBank* DD_SharedCellsBankList::Find(const UT_String& name) const {
    const auto found = m_byName.find(name);
    return found != m_byName.end() ? found->second : nullptr;
}

DD_SharedCellsBank* DD_SharedCellsBankList::Add(std::unique_ptr<DD_SharedCellsBank> bank) {
    DD_SharedCellsBank* added = bank.get();
    if (added == nullptr) return nullptr;
    m_byName[added->GetName()] = added;
    m_owned.push_back(std::move(bank));
    return added;
}

DD_SharedCellsBank* DD_SharedCellsBankList::FindOrAdd(const UT_String& name, std::int32_t levelId,
                                                      std::int32_t contentId) {
    // A bank that exists is returned with its own ids; levelId and contentId count only when a new
    // one is made.
    if (DD_SharedCellsBank* bank = Find(name)) return bank;
    return Add(std::make_unique<DD_SharedCellsBank>(levelId, name, contentId));
}

void DD_SharedCellsBankList::CollectUnusedDrawings(std::int32_t sceneNumber,
                                                   std::vector<DD_ReplacedDrawing>& removals) const {
    // Walks the map, so a displaced bank contributes nothing.
    for (const auto& [name, bank] : m_byName) bank->MoveReplacedDrawings(sceneNumber, removals);
}
