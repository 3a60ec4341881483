#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_PegLevelBase.h"

#include "persistence/DB_MemFile.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Puts removed levels back from a snapshot taken at construction, and with them the whole
// composition order of that moment (hierarchy, order and flags of every entry). The snapshot
// holds one entry per id, in list order, then the order:
//   int16 2, int16 type id, the level without its content (base fields, clone number), int32
//            id of a live level outside the list that shares the content: re-attached to
//            that level's content when the level comes back;
//   int16 1, the level as a persistent object, content included.
// The inverse of DC_RemoveLevelCommand, and the inverse that restores levels after every
// command that adds levels.
class DC_AddLevelCommand : public DC_Command {
public:
    // Bytes the command costs beyond its snapshot, for the history's byte limit.
    static constexpr std::uint32_t kOverheadSize = 48;
    // Markers of the snapshot entries.
    static constexpr std::int16_t kFullLevelMarker = 1;
    static constexpr std::int16_t kSharedLevelMarker = 2;

    // Takes the snapshot from the scene as it is now; when the scene or a level is missing,
    // or a level cannot be written, the command keeps no snapshot and fails when executed.
    DC_AddLevelCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber,
                       std::vector<std::int32_t> ids);
    ~DC_AddLevelCommand() override;

    // Restores the levels and the order; when notifying, moves the current cell to frame 0 of
    // the first level's exposure column (when it has one) and broadcasts code 14. Returns a
    // DC_RemoveLevelCommand for the same ids; null when the snapshot is missing or unreadable,
    // the scene is gone, or a sharing level no longer exists, with nothing changed.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    // The snapshot's size plus kOverheadSize.
    [[nodiscard]] std::uint32_t GetSize() const override;

    [[nodiscard]] bool HasSnapshot() const noexcept { return m_snapshot != nullptr; }
    [[nodiscard]] const DB_MemFile* GetSnapshot() const noexcept { return m_snapshot.get(); }
    [[nodiscard]] const std::vector<std::int32_t>& GetIds() const noexcept { return m_ids; }

private:
    [[nodiscard]] bool TakeSnapshot();

    std::vector<std::int32_t> m_ids;
    std::unique_ptr<DB_MemFile> m_snapshot;  // null when no snapshot could be taken
    // The pegs' settings as they were in memory, by level id: loading reads every loop in
    // mode 2, so they are put back over the read levels.
    std::vector<std::pair<std::int32_t, AS_PegSettings>> m_pegSettings;
};
