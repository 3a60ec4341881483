/*
 * Fills a run of cells in one column with drawings picked from name groups and returns the command
 * that undoes it. The arguments are checked first, the whole walk between the two names included,
 * so a null result comes before any change. The undo is built before the level is touched, because
 * the overwriting case has to bring back the old cells. The fill then alternates between exposing
 * a name and stepping to the next.
 */
#include "commands/DC_AdvancedColumnate.h"

#include "commands/DC_AddCellsCommand.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/detail/selectedColumns.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_NamedCellLevelInterface.h"
#include "scene/AS_SceneConfig.h"
#include "scene/CAnimationSetObj.h"

#include "platform/UT_ComplexCommand.h"

#include <algorithm>

namespace {

// A place in the name groups: group index and name index within the group.
struct Position {
    std::int32_t group = 0;
    std::int32_t index = 0;
    bool operator==(const Position&) const = default;
};

// Treats the groups as one line of names that can be walked both ways. It holds a reference, so
// the groups have to outlive it.
class NameWalk {
public:
    explicit NameWalk(const std::vector<AS_NamedCell>& groups) : m_groups(groups) {}

    [[nodiscard]] bool IsValid(Position at) const {
        return at.group >= 0 && at.group < static_cast<std::int32_t>(m_groups.size()) && at.index >= 0 &&
               at.index < static_cast<std::int32_t>(m_groups[static_cast<std::size_t>(at.group)].itemNames.size());
    }
    // One name on in the direction; a position that is not valid when the step leaves the
    // groups or enters a group without names.
    [[nodiscard]] Position Step(Position at, bool forward) const {
        // With groups of 3 and 2 names, forward from {0, 2} gives {1, 0} and backward from {1, 0}
        // gives {0, 2}; forward from {1, 1} gives {2, 0}, which IsValid rejects.
        if (forward) {
            if (at.index + 1 < NameCount(at.group)) return {at.group, at.index + 1};
            return {at.group + 1, 0};
        }
        if (at.index > 0) return {at.group, at.index - 1};
        return {at.group - 1, NameCount(at.group - 1) - 1};
    }
    // Whether every position from `from` to `to` in the direction names a name.
    [[nodiscard]] bool IsPathValid(Position from, Position to, bool forward) const {
        Position at = from;
        // Steps go one way only, so the loop ends at `to` or off the groups. An empty group in
        // between ends it too, even when names follow.
        while (IsValid(at)) {
            if (at == to) return true;
            at = Step(at, forward);
        }
        return false;
    }

private:
    [[nodiscard]] std::int32_t NameCount(std::int32_t group) const {
        if (group < 0 || group >= static_cast<std::int32_t>(m_groups.size())) return 0;
        return static_cast<std::int32_t>(m_groups[static_cast<std::size_t>(group)].itemNames.size());
    }

    const std::vector<AS_NamedCell>& m_groups;
};

}  // namespace

std::unique_ptr<UT_Command> DC_AdvancedColumnate(CAnimationSetObj* project, const AS_CellIterator& cell,
                                                 const std::vector<AS_NamedCell>& groups, std::int32_t fromGroup,
                                                 std::int32_t fromIndex, std::int32_t toGroup, std::int32_t toIndex,
                                                 std::int32_t exposeEach, std::int32_t exposeLast,
                                                 std::int32_t frameCount, bool forwardBackward, bool insert,
                                                 std::int32_t sceneNumber) {
    AS_CellIterator copy(cell);
    AS_NamedCellLevelInterface* level = copy.GetCurrentNamedCellLevel();
    const std::int32_t first = copy.GetCurrentFrame();
    if (level == nullptr || first < 0 || frameCount < 1 || exposeEach < 1 || exposeLast < 1) return nullptr;
    // The sum is made in 64 bits so that it cannot overflow. Frame 10 with 5 frames fills 10 to
    // 14, and the sum 15 may equal the limit.
    if (static_cast<std::int64_t>(first) + frameCount > AS_SceneConfig::GetFrameLimit()) return nullptr;

    const Position from{fromGroup, fromIndex};
    const Position to{toGroup, toIndex};
    bool forward = fromGroup == toGroup ? toIndex >= fromIndex : fromGroup < toGroup;
    // With a single name, turning round would step off it; the plain loop repeats it instead, for
    // exposeLast frames each time.
    if (from == to) forwardBackward = false;
    const NameWalk walk(groups);
    // The walk only ever moves between from and to, so checking that stretch once makes
    // every step of the fill land on a name.
    if (!walk.IsPathValid(from, to, forward)) return nullptr;

    const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(level);
    // Read before the fill, to be compared with the count after it.
    const std::int32_t exposures = drawings != nullptr ? drawings->GetExposureCount() : 0;
    const std::int32_t kind = copy.GetCurrentViewKind();
    const std::int32_t column = copy.GetCurrentColumn();
    // The undo commands and the notification use this selection, so it is set before they are
    // made.
    copy.SetSelection(kind, first, column, first + frameCount - 1, column);
    copy.SetCurrentCell(first, kind, column);

    DS_PasteOptions options;
    std::unique_ptr<UT_Command> undo;
    if (insert) {
        options.subMode = DS_PasteOptions::kSubModeCloseUp;
        undo = std::make_unique<DC_RemoveCellsCommand>(project, true, copy, options, sceneNumber, -1);
        level->ClearCells(first, true, frameCount);
    } else {
        options.pasteMode = DS_PasteOptions::kOverwrite;
        DS_CellCopyOptions copyOptions;
        copyOptions.fromCommand = true;
        undo = std::make_unique<DC_AddCellsCommand>(project, true, copy, options, copyOptions, sceneNumber);
    }

    Position at = from;
    bool outbound = true;
    std::int32_t frame = first;
    std::int32_t remaining = frameCount;
    for (;;) {
        // Cutting the hold to what remains makes remaining reach exactly 0. With names A, B, C,
        // exposeEach 2, exposeLast 3 and 12 frames, looping gives A2 B2 C3 A2 B2 C1, and
        // forward-backward gives A2 B2 C3 B2 A2 B1.
        const std::int32_t hold = std::min(at == to ? exposeLast : exposeEach, remaining);
        level->ExposeNamedDrawing(groups[static_cast<std::size_t>(at.group)], at.index, frame, hold);
        frame += hold;
        remaining -= hold;
        if (remaining == 0) break;
        // The turn comes after the end name is exposed and the step below leaves it, so neither
        // end is exposed twice in a row.
        if (outbound && at == to) {
            if (!forwardBackward) {
                at = from;
                continue;
            }
            outbound = false;
            forward = !forward;
        } else if (!outbound && at == from) {
            outbound = true;
            forward = !forward;
        }
        at = walk.Step(at, forward);
    }
    // Filling past the last cell makes the exposures longer; the undo shortens them again
    // once the cells are back (a group runs its members last to first).
    if (drawings != nullptr) {
        // The undo of an insertion takes out frameCount cells itself, so only growth beyond that
        // is trimmed. With 10 exposures before, 5 frames inserted and 17 exposures after, left is
        // 12 and frames 10 to 11 are trimmed.
        const std::int32_t left = drawings->GetExposureCount() - (insert ? frameCount : 0);
        if (left > exposures) {
            auto group = std::make_unique<UT_ComplexCommand>();
            group->Add(std::make_unique<DC_RemoveCellsCommand>(project, true,
                                                               selectColumnFrames(copy, column, exposures, left - 1),
                                                               closeUpOptions(), sceneNumber, -1));
            group->Add(std::move(undo));
            undo = std::move(group);
        }
    }
    if (project != nullptr && project->GetNotifProxy() != nullptr)
        project->GetNotifProxy()->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, copy);
    return undo;
}
