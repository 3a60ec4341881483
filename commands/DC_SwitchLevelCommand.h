#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_DopeSheetObserverInterface;

// Moves elements within a scene's composition order (a column drag of the dope sheet): the
// entry at `from` goes, with its sub-tree, in front of the entry at `to` when moving up
// (from >= to) or behind it otherwise, once per id of the list. The inverse is a
// DC_ReSwitchLevelCommand holding the whole order from before the move. The broadcast
// (kind 4, code 27) skips the sender the caller gave; the inverse has none.
class DC_SwitchLevelCommand : public DC_Command {
public:
    DC_SwitchLevelCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& iterator,
                          std::vector<std::int32_t> ids, std::int32_t from, std::int32_t to,
                          AS_DopeSheetObserverInterface* sender, std::int32_t sceneNumber);
    ~DC_SwitchLevelCommand() override;

    // Fails, changing nothing, when the scene is gone or an index is not an entry of its order.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    // Also points the iterator copy at the command's scene.
    void RestoreContext() override;

private:
    AS_DopeSheetObserverInterface* m_sender = nullptr;  // not owned; may be null
    std::vector<std::int32_t> m_ids;                    // its length is the number of moves
    std::int32_t m_from = 0;
    std::int32_t m_to = 0;
    AS_CellIterator m_iterator;
};
