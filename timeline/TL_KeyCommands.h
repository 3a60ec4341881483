#pragma once
#include "commands/SP_KeyframeCommands.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class AS_DopeSheetLevelObj;
class TL_StrivelLayerList;
class UT_ComplexCommand;

// The timeline's key and peg commands (add, remove and straighten keys, the constant interval
// of peg keys, the constant Z of motion paths, clearing pegs, duplicating the current drawing,
// locking) as functions of the rows and their selection. They work on the selected elements
// (the current cell's element when none is selected) at the current frame; each is one undo
// step, but locking, which is not recorded. The selection is noted before and put back after.
namespace TL_KeyCommands {

// The channels a new key keys for a scene-planning tool: the rotate, scale, skew or motion
// tool's own one, all four for any other tool (or none, -1).
[[nodiscard]] SP_KeyChannels ChannelsOfTool(std::int32_t toolId);
// ChannelsOfTool of the list's keyframe tool.
[[nodiscard]] SP_KeyChannels GetKeyframeChannels(const TL_StrivelLayerList& list);
// Drawing, media and peg elements take the peg edits (constant interval, clearing the peg).
[[nodiscard]] bool TakesPegEdits(const AS_DopeSheetLevelObj* level);
// The level ids of the collected elements that take the peg edits, in row order.
[[nodiscard]] std::vector<std::int32_t> PegEditLevels(const TL_StrivelLayerList& list);
// Some collected element's level has one of the kinds (AS_DopeSheetLevelObj's).
[[nodiscard]] bool HasSelectedElementOfKind(const TL_StrivelLayerList& list,
                                            std::initializer_list<std::int32_t> kinds);

// "Add Keyframe": pegs get keys, colour-transform effects a key at the frame's offset from
// their start (none outside their frames).
void AddKeyframe(TL_StrivelLayerList& list);
void RemoveKeyframe(TL_StrivelLayerList& list);
void UniformKeyframe(TL_StrivelLayerList& list, bool left, bool right);
// The segment at the current frame holds (or interpolates) on every drawing, media and peg
// element, "IDS_TL_TOGGLE_CONSTANT_INTERVAL".
void SetConstantInterval(TL_StrivelLayerList& list, bool constant);
// The selected pegs' constant Z: the opposite of the first one's when it is a peg with a
// Catmull-Rom path, else `state`. "Set Constant Z".
void ToggleConstantZ(TL_StrivelLayerList& list, bool state);
void ClearSelectedPegs(TL_StrivelLayerList& list);
// Resets the peg side of a level (nothing for a level without one); added to `complex` when
// given, else one undo step "IDS_TL_CLEAR_PEG". The hierarchy form clears the pegs below too.
void ClearPeg(TL_StrivelLayerList& list, std::int32_t levelId, UT_ComplexCommand* complex);
void ClearPegHierarchy(TL_StrivelLayerList& list, std::int32_t levelId, UT_ComplexCommand* complex);
void DuplicateDrawing(TL_StrivelLayerList& list);
void LockSelected(TL_StrivelLayerList& list);
void UnlockSelected(TL_StrivelLayerList& list);

}  // namespace TL_KeyCommands
