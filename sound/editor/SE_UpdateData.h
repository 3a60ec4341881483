#pragma once
#include <cstdint>

// What changed in the sound level editor's data, as a bit mask sent to its observers. A deleted
// clip sends 5: the list changed and so did the selection.
using SE_UpdateData = std::int32_t;

inline constexpr SE_UpdateData kSE_SelectionChanged = 1;
inline constexpr SE_UpdateData kSE_ClipTimesChanged = 2;
inline constexpr SE_UpdateData kSE_ClipAdded = 4;
inline constexpr SE_UpdateData kSE_ClipDeleted = 5;
inline constexpr SE_UpdateData kSE_ClipFramesChanged = 8;
inline constexpr SE_UpdateData kSE_LoopCountChanged = 16;
inline constexpr SE_UpdateData kSE_EnvelopeChanged = 32;
inline constexpr SE_UpdateData kSE_ZoomChanged = 64;
inline constexpr SE_UpdateData kSE_PlayRangeChanged = 128;
