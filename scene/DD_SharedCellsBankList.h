#pragma once
#include "scene/DD_SharedCellsBank.h"

#include "platform/UT_String.h"

#include <map>
#include <memory>
#include <vector>

// The shared cells banks of one paste, found by name. Owns the banks added to it.
class DD_SharedCellsBankList {
public:
    DD_SharedCellsBankList() = default;
    DD_SharedCellsBankList(const DD_SharedCellsBankList&) = delete;
    DD_SharedCellsBankList& operator=(const DD_SharedCellsBankList&) = delete;
    virtual ~DD_SharedCellsBankList();

    [[nodiscard]] DD_SharedCellsBank* Find(const UT_String& name) const;  // null when absent
    // Enters the bank under its name, in place of a bank of that name (which stays owned).
    DD_SharedCellsBank* Add(std::unique_ptr<DD_SharedCellsBank> bank);
    // MoveReplacedDrawings of every bank found by name, in name order.
    void CollectUnusedDrawings(std::int32_t sceneNumber, std::vector<DD_ReplacedDrawing>& removals) const;
    // The bank of that name, made from the ids and added when absent.
    DD_SharedCellsBank* FindOrAdd(const UT_String& name, std::int32_t levelId, std::int32_t contentId);

private:
    std::map<UT_String, DD_SharedCellsBank*> m_byName;
    std::vector<std::unique_ptr<DD_SharedCellsBank>> m_owned;
};
