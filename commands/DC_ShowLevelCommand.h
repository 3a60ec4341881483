#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Shows or hides elements, with their sub-trees, as columns of the exposure sheet (view
// kind 3). It moves the application's current cell to a column that still exists (see
// Execute) and broadcasts kind 4, code 27 whatever its notify flag, since the views must
// follow the columns. The inverse shows what was hidden and the other way round, and then
// puts back the shown flag that every entry of the changed sub-trees had, so that hiding a
// parent whose child was hidden already, and undoing it, leaves the child hidden.
class DC_ShowLevelCommand : public DC_Command {
public:
    DC_ShowLevelCommand(CAnimationSetObj* project, bool notify, std::vector<std::int32_t> ids, bool show,
                        const AS_CellIterator& iterator, std::int32_t sceneNumber);
    ~DC_ShowLevelCommand() override;

    // The current cell afterwards, at frame 0 of view kind 3: column 0 when the view has
    // exactly one column; after showing, the first level's column; after hiding, one column
    // before the column in front of the first level's old one (column 0 when there is none).
    // Fails, changing nothing, when the scene is gone or an id has no entry in its order.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override;

private:
    // A level id and the shown flag its entry is to get back.
    using ShownFlag = std::pair<std::int32_t, bool>;

    DC_ShowLevelCommand(CAnimationSetObj* project, bool notify, std::vector<std::int32_t> ids, bool show,
                        const AS_CellIterator& iterator, std::int32_t sceneNumber, std::vector<ShownFlag> restore);

    std::vector<std::int32_t> m_ids;
    std::vector<ShownFlag> m_restore;  // in entry order, applied after the ids' change
    bool m_show = true;
    AS_CellIterator m_iterator;
};
