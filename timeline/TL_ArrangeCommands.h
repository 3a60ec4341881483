#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TL_StrivelLayerList;

// A reordering of the selected rows that an arrange command asks for: their topmost subtrees go
// before, after or under the row shown at `target` (-1 under: the top level), as one undo step
// under the label `labelKey` of the string table `table`.
struct TL_RowMove {
    std::string labelKey;
    std::string table;
    std::int32_t target = -1;
    bool under = false;
    bool after = false;

    bool operator==(const TL_RowMove&) const = default;
};

// A peg that "Add Parent Peg" hangs above an element: the element's level and the name wished
// for the peg; it is made unique in the scene when the peg is made (after the command's earlier
// pegs).
struct TL_ParentPeg {
    std::int32_t levelId = -1;
    UT_String name;

    bool operator==(const TL_ParentPeg&) const = default;
};

// The timeline's arrange commands (bring forward, to front, send backward, attach to the next
// element, detach, delete, parent pegs) as functions of the rows and their selection. Each
// question answers the edit the command asks for (none when it does not apply) without touching
// the scene; Perform hands that edit to the list, which records it and rebuilds its rows.
namespace TL_ArrangeCommands {

// The first selected row before its previous sibling; before the earliest previous sibling
// that may be reordered; after its next sibling; under its next sibling.
[[nodiscard]] std::optional<TL_RowMove> BringForward(const TL_StrivelLayerList& rows);
[[nodiscard]] std::optional<TL_RowMove> BringToFront(const TL_StrivelLayerList& rows);
[[nodiscard]] std::optional<TL_RowMove> SendBackward(const TL_StrivelLayerList& rows);
[[nodiscard]] std::optional<TL_RowMove> AttachToNextObject(const TL_StrivelLayerList& rows);
// Whether the menu offers the commands: one selected row with a previous sibling that may be
// reordered (forward, to front); one reorderable selected row with a next sibling (backward);
// that, and the selection may move under the next sibling (attach).
[[nodiscard]] bool CanBringForward(const TL_StrivelLayerList& rows);
[[nodiscard]] bool CanSendBackward(const TL_StrivelLayerList& rows);
[[nodiscard]] bool CanAttachToNextObject(const TL_StrivelLayerList& rows);

// The level ids of the selected rows that no other selected row holds in its subtree, in row
// order: what detaching moves to the top level.
[[nodiscard]] std::vector<std::int32_t> TopmostSelectedLevels(const TL_StrivelLayerList& rows);
// The level ids of the selected rows and their subtrees, in row order: what deleting removes.
[[nodiscard]] std::vector<std::int32_t> LevelsToDelete(const TL_StrivelLayerList& rows);
// Deleting needs a scene, parameter rows selected only with their effect, and spares the
// scene's current camera.
[[nodiscard]] bool CanDelete(const TL_StrivelLayerList& rows);
// A peg named after each topmost selected element (the current cell's element without a
// selection), "-P" added.
[[nodiscard]] std::vector<TL_ParentPeg> ParentPegs(const TL_StrivelLayerList& rows);

// Each is one undo step or nothing; false when nothing was done.
bool Perform(TL_StrivelLayerList& list, const std::optional<TL_RowMove>& move);
// The topmost selected rows move to the top level, "IDS_TL_DETACH".
bool Detach(TL_StrivelLayerList& list);
// The selected elements with their subtrees, "IDS_TL_DELETE_ELEMENTS".
bool Delete(TL_StrivelLayerList& list);
// Each parent peg takes its element's place with the element under it, "IDS_TL_ADD_ELEMENT".
bool AddParentPegs(TL_StrivelLayerList& list);

}  // namespace TL_ArrangeCommands
