#pragma once
#include "platform/PL_FileSpec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PL_KeyModifiers;
class TL_DDDragObject;
class TL_DragObject;
class TL_StrivelLayerList;
struct DS_PasteOptions;

// The timeline's drag and drop as functions of the rows and their selection: the drag of the
// selection, whether a drag may be dropped on the layers area (between rows or onto a row) and
// on the tracks area (with the landing frames shown on the rows), the drops themselves, and
// inserting files chosen in a dialog. Every drop is one undo step at most; a drop that builds
// nothing leaves no step, and a refused drag changes nothing. Result flags: [0] copy, [1] move,
// [2] link.
namespace TL_DropCommands {

// The drag of the selection: with children every row from the first to the last selected one
// (subtrees added), else the selected elements; the cells selection's frames, or the dragged
// elements' exposures. Null without a selection.
[[nodiscard]] std::unique_ptr<TL_DragObject> CreateDragObject(TL_StrivelLayerList& list, bool withChildren,
                                                              bool fromFrameZero);
// Dragged levels (or files from outside), the longest dragged range (or the file count), the
// earliest first dragged frame (0 for files).
[[nodiscard]] std::int32_t GetDropRowCount(const TL_DDDragObject* drag);
[[nodiscard]] std::int32_t GetDropFrameCount(const TL_DDDragObject* drag);
[[nodiscard]] std::int32_t GetDropFirstFrame(const TL_DDDragObject* drag);
// The kind tags of every row's element, in row order.
[[nodiscard]] std::string RowKindTags(const TL_StrivelLayerList& list);
// Layers area: Alt asks for a link (refused in a media object's scene). Onto a row that takes
// children every drag but one carrying a sound level; between rows at the top level every drag;
// deeper only a descriptor list whose first entry is dragged levels (no sound).
bool CanDrop(TL_StrivelLayerList& list, const TL_DDDragObject* drag, DS_PasteOptions& result, std::int32_t target,
             const PL_KeyModifiers& modifiers, bool onto, bool after);
// Tracks area: the target flags and the landing frames shown on the rows.
bool DragMove(TL_StrivelLayerList& list, const TL_DDDragObject* drag, DS_PasteOptions& result, std::int32_t target,
              const PL_KeyModifiers& modifiers, std::int32_t frame, bool internal);
// Each drop is one undo step or none; the cameras are never touched. Both answer the action
// performed (1 move, 2 copy, 0 nothing).
std::int32_t DropOnLayers(TL_StrivelLayerList& list, TL_DDDragObject* drag, const DS_PasteOptions& options,
                          std::int32_t target, const PL_KeyModifiers& modifiers, bool onto, bool after);
std::int32_t DropOnTracks(TL_StrivelLayerList& list, TL_DDDragObject* drag, const DS_PasteOptions& options,
                          std::int32_t target, const PL_KeyModifiers& modifiers, std::int32_t frame,
                          std::int32_t frameOffset, bool internal);
// Asks for files (several: the host's chooser, else the program's file dialog) and inserts them
// at the current cell: vector files through the installed importer, the others by the
// insert-file command; one step "IDS_DC_INSERT_FILE".
void InsertFiles(TL_StrivelLayerList& list);
void InsertChosenFiles(TL_StrivelLayerList& list, const std::vector<PL_FileSpec>& files);

}  // namespace TL_DropCommands
