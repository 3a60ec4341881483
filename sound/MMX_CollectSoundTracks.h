#pragma once
#include "scene/MMX_SoundTrack.h"

#include <cstdint>

class AS_CellIterator;

// Appends the sound tracks of the visible sound and media-link columns under the cells whose
// placement overlaps the selection's frames [first, last]: s and e being a track's shifted
// start and end, first <= s < last, or first < e <= last, or s < first and e > last. Each
// track taken gets the shift added; the order is the scene model's.
void MMX_CollectSoundTracks(const AS_CellIterator& cells, std::int32_t shift, MMX_SoundTrackList& tracks);

// Whether a track from start to end overlaps the frames [first, last] by the test above.
[[nodiscard]] bool MMX_TrackOverlapsFrames(std::int32_t start, std::int32_t end, std::int32_t first,
                                           std::int32_t last) noexcept;
