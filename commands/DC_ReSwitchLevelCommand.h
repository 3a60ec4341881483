#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include "persistence/DB_MemFile.h"

#include <cstdint>
#include <memory>

// Puts back a whole composition order (entries, depths and every flag) from a snapshot
// taken at construction: the inverse of every reordering. Its own inverse snapshots the
// order it replaces.
class DC_ReSwitchLevelCommand : public DC_Command {
public:
    // Bytes the command costs beyond its snapshot, for the history's byte limit.
    static constexpr std::uint32_t kOverheadSize = 104;

    // Snapshots the order of the scene of that number; without such a scene the command
    // keeps no snapshot and fails when executed.
    DC_ReSwitchLevelCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& iterator,
                            std::int32_t sceneNumber);
    ~DC_ReSwitchLevelCommand() override;

    // Broadcasts kind 4, code 27 to every observer when notifying.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    // The snapshot's size plus kOverheadSize.
    [[nodiscard]] std::uint32_t GetSize() const override;
    void RestoreContext() override;

    [[nodiscard]] bool HasSnapshot() const noexcept { return m_snapshot != nullptr; }

private:
    AS_CellIterator m_iterator;
    std::unique_ptr<DB_MemFile> m_snapshot;  // null when no snapshot could be taken
};
