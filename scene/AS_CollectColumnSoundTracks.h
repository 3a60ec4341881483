#pragma once
#include "scene/MMX_SoundTrack.h"

#include <cstdint>

class AS_CellIterator;

// Appends the sound tracks of the columns of the cells' view, in column order, the hidden
// columns left out: one track per clip buffer of a sound element (start and end its buffer's
// start and stop frame), and, when includeMediaLinks is set, the sound of each media-link
// segment moved onto the segment and cut at its end (in-point: the frames of the clip before
// the segment shows it). Every track gets the shift; clips without a buffer give none.
void AS_CollectColumnSoundTracks(const AS_CellIterator& cells, bool includeMediaLinks, MMX_SoundTrackList& tracks,
                                 std::int32_t shift);
