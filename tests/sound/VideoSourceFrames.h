#pragma once
#include "export/MMX_ExportTrackSources.h"

#include <cstdint>

// A movie-export component with no settings, for pulling frames from a video source alone.
struct NoSettingsExportComponent : MMX_MovieExportComponent {
    std::int32_t GetSettingsAsAtomContainer(QT_AtomContainer& /*settings*/) override { return 0; }
};

// Asks the video source for frame `frame` of a movie at `fps`; true when it gave the frame,
// which `params` then points at.
inline bool PullVideoFrame(MMX_VideoTrackSource& video, std::int32_t frame, std::int32_t fps,
                           MMX_ExportGetDataParams& params) {
    params.sourceTimeScale = fps * MMX_VideoTrackSource::kSampleDuration;
    params.requestedTime = frame * MMX_VideoTrackSource::kSampleDuration;
    return video.GetData(params) == 0;
}
