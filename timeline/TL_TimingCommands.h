#pragma once
#include <cstdint>

class PL_KeyModifiers;
class TL_Layer;
class TL_PegLayer;
class TL_StrivelLayerList;
class UT_ComplexCommand;

// The timeline's timing commands (start frames, durations, loop counts, the drop of dragged
// bars) as functions of the rows and their selection. The rows' tracks say the timing wished
// for; the performers turn it into the scene commands of each element kind, one undo step per
// user action.
namespace TL_TimingCommands {

// Loop count of a peg (cycle c, consecutive loops share their end key) or effect (frame count
// c) of a length, and the length of a count; 0 loops for a cycle that cannot loop.
[[nodiscard]] std::int32_t LoopsOfLength(bool peg, std::int32_t cycle, std::int32_t length);
[[nodiscard]] std::int32_t LengthOfLoops(bool peg, std::int32_t cycle, std::int32_t loops);
// The list's base test, and false when the first selected row's cycle cannot repeat (a peg
// cycle of one frame, an effect of no frames): the loop count has no meaning there.
[[nodiscard]] bool CanChangeLoops(const TL_StrivelLayerList& list);

// Makes the row's element start at the row's track start; added to `outer` when given, else
// one undo step "IDS_TL_CHANGE_START_FRAME".
void ApplyStartFrame(TL_StrivelLayerList& list, std::int32_t row, UT_ComplexCommand* outer);
void ApplyStartFrameAt(TL_StrivelLayerList& list, std::int32_t position);
// The end of dragging the selected bars: grabbed `grabOffset` frames after the first selected
// frame, dropped with the pointer at `frame`. One undo step.
void DropBars(TL_StrivelLayerList& list, std::int32_t grabOffset, std::int32_t frame,
              const PL_KeyModifiers& modifiers);
// The dialogs of the first selected row: start frame, duration, loop count.
void SetStartFrame(TL_StrivelLayerList& list);
void ChangeDuration(TL_StrivelLayerList& list);
void ChangeLoops(TL_StrivelLayerList& list);
// A peg row's animation takes the row's cycle and loops to its new length (the collected
// elements at the moved end follow it); a drawing row's last exposure ends at the row's new
// last frame; a camera or effect row's element takes its start and length. Others: nothing.
void ApplyDuration(TL_StrivelLayerList& list, TL_Layer& row, bool shift, bool fromLeft);

}  // namespace TL_TimingCommands
