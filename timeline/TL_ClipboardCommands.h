#pragma once
#include "scene/AS_CellIterator.h"

#include <optional>
#include <vector>

class AS_DopeSheetLevelObj;
class TL_StrivelLayerList;

// The timeline's clipboard commands (copy, cut, cut special, paste, paste special) as functions
// of the rows and their selection. The questions answer the cells a command works on and whether
// it applies; the performers run the scene's clipboard commands on them. Copy changes nothing and
// is not recorded; cut and paste are one undo step each.
namespace TL_ClipboardCommands {

// The cells the commands work on: the first block of adjacent selected rows (their subtrees'
// hidden rows too) over the selection's frames, as whole-hierarchy columns; none without a
// selection.
[[nodiscard]] std::optional<AS_CellIterator> Range(const TL_StrivelLayerList& rows);
// The element of each column of a range (null where a column names none).
[[nodiscard]] std::vector<AS_DopeSheetLevelObj*> LevelsOfRange(const TL_StrivelLayerList& rows,
                                                               const AS_CellIterator& range);
// Every column of the range takes a change (no locked element).
[[nodiscard]] bool CanUseRange(const TL_StrivelLayerList& rows);
// A drawing, media, sound or peg row is in the range (camera and effect rows alone are not).
[[nodiscard]] bool CanCopy(const TL_StrivelLayerList& rows);
[[nodiscard]] bool CanCut(const TL_StrivelLayerList& rows);
[[nodiscard]] bool CanPaste(const TL_StrivelLayerList& rows);

void Copy(TL_StrivelLayerList& list);
// Special asks for the cut-special options first; a cancel changes nothing.
void Cut(TL_StrivelLayerList& list, bool special);
// Pastes at the current frame into the selected elements (the current cell's element without
// a selection). Special uses the paste-special options, asking for them when `ask` or when they
// were never confirmed. The current cell comes back where it was, announced.
void Paste(TL_StrivelLayerList& list, bool special, bool ask);

}  // namespace TL_ClipboardCommands
