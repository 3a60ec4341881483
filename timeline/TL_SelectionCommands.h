#pragma once
#include "timeline/TL_Selection.h"

#include <cstdint>
#include <optional>

class TL_StrivelLayerList;

// The timeline's selection commands (all, none, with subtrees, and through the hierarchy from
// the current cell's element: parent, child, next and previous sibling) as functions of the
// rows and their selection. Each question answers the row number or the selection the command
// chooses (none when it does not apply); the performers hand it to the list, which marks the
// rows, commits the selection to the current cell and tells the timeline.
namespace TL_SelectionCommands {

// The parent of the current cell's element; none at the top level or without its row.
[[nodiscard]] std::optional<std::int32_t> ParentRow(const TL_StrivelLayerList& rows);
// The child the parent was last reached from while it is still below, else the first child.
[[nodiscard]] std::optional<std::int32_t> ChildRow(const TL_StrivelLayerList& rows);
// The next (previous) entry with the same parent; the top-level entries are siblings too.
[[nodiscard]] std::optional<std::int32_t> NextChildRow(const TL_StrivelLayerList& rows);
[[nodiscard]] std::optional<std::int32_t> PreviousChildRow(const TL_StrivelLayerList& rows);
// Every row, the first one current (none without rows).
[[nodiscard]] TL_Selection AllRows(const TL_StrivelLayerList& rows);
// The selection with the subtrees of its rows.
[[nodiscard]] TL_Selection WithSubtrees(const TL_StrivelLayerList& rows);
// One selected row, and the row after it lies deeper: what the select-children commands need.
[[nodiscard]] bool HasOneRowWithChildren(const TL_StrivelLayerList& rows);
// The display position the application's next (previous) element goes to: from no selection
// the first (last) shown row, from one selected row its neighbour; none otherwise.
[[nodiscard]] std::optional<std::int32_t> SteppedPosition(const TL_StrivelLayerList& rows, bool next);
// The display position of the current cell's element's row, or of its nearest ancestor listed
// in the timeline; none when that row is not shown.
[[nodiscard]] std::optional<std::int32_t> CurrentLevelPosition(const TL_StrivelLayerList& rows);

// Each selects what its question answers and commits it; nothing when it answers none.
// Selecting the parent remembers the child it was reached from.
void SelectParent(TL_StrivelLayerList& list);
void SelectChild(TL_StrivelLayerList& list);
void SelectNextChild(TL_StrivelLayerList& list);
void SelectPreviousChild(TL_StrivelLayerList& list);
void SelectAll(TL_StrivelLayerList& list);
void DeselectAll(TL_StrivelLayerList& list);
// The selection with its subtrees: applied to the rows, or only stored (the rows keep their marks).
void SelectWithSubtrees(TL_StrivelLayerList& list, bool applyToRows);
// The stepped position alone, committed and told (the rows keep their marks until rebuilt).
void SelectNextLevel(TL_StrivelLayerList& list);
void SelectPreviousLevel(TL_StrivelLayerList& list);
// Scrolls the tracks to CurrentLevelPosition through the host.
void ScrollToCurrentLevel(TL_StrivelLayerList& list);

}  // namespace TL_SelectionCommands
