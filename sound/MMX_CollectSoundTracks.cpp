/*
 * Picks from the columns under the cells the sound tracks that overlap the selected frames, and
 * hands them on shifted.
 */
#include "sound/MMX_CollectSoundTracks.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CollectColumnSoundTracks.h"

bool MMX_TrackOverlapsFrames(std::int32_t start, std::int32_t end, std::int32_t first, std::int32_t last) noexcept {
    // For frames 5 to 10, a track from 2 to 6 passes the second test, while one from 10 to 12
    // fails all three.
    return (first <= start && start < last) || (first < end && end <= last) || (start < first && end > last);
}

void MMX_CollectSoundTracks(const AS_CellIterator& cells, std::int32_t shift, MMX_SoundTrackList& tracks) {
    MMX_SoundTrackList all;
    AS_CollectColumnSoundTracks(cells, true, all, 0);
    const std::int32_t first = cells.GetSelectionFirstFrame();
    const std::int32_t last = cells.GetSelectionLastFrame();
    for (MMX_SoundTrack track : all) {
        // The test uses the unshifted placement, so shift never decides which tracks are taken.
        if (!MMX_TrackOverlapsFrames(track.GetKeyFrame(), track.GetShiftedEnd(), first, last)) continue;
        track.shift += shift;
        tracks.push_back(track);
    }
}
