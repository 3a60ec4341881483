/*
 * Appends one track for each gathered sound part that has a buffer; the shift is passed on in the
 * track and not added to its frames.
 */
#include "scene/AS_CollectColumnSoundTracks.h"

#include "scene/AS_MediaObj.h"
#include "scene/AS_SoundClip.h"
#include "scene/AS_SoundPart.h"

void AS_CollectColumnSoundTracks(const AS_CellIterator& cells, bool includeMediaLinks, MMX_SoundTrackList& tracks,
                                 std::int32_t shift) {
    AS_SoundPartList parts;
    AS_MediaObj::CollectSceneSoundParts(cells, true, includeMediaLinks, parts, 0);
    for (const AS_SoundPart& part : parts.GetParts()) {
        const MMX_SoundBuffer* buffer = part.clip != nullptr ? part.clip->GetSound() : nullptr;
        if (buffer == nullptr) continue;
        tracks.push_back(MMX_SoundTrack{shift, part.offset, part.firstFrame, part.lastFrame, buffer});
    }
}
