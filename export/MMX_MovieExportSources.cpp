/*
 * Wraps the two track sources as pull callbacks for the movie writer. The duration is read once,
 * when the wrapper is made; after that each callback turns a time into a GetData request, returns
 * any error code unchanged and passes on the source's own data pointer without copying the data.
 */
#include "export/MMX_MovieExportSources.h"

#include "export/MMX_ExportTrackSources.h"

#include <cstring>

namespace {

// A source that cannot tell its duration counts as 0 long. The value is taken as it stands, not
// converted to the caller's time scale.
std::int64_t sourceDuration(MMX_TrackSource& source) {
    MMX_TimeRecord duration;
    return source.GetProperty(MMX_FourCC("dura"), &duration) == MMX_TrackSource::kNoError ? duration.value : 0;
}

}  // namespace

QT_MovieSource MMX_MakeVideoMovieSource(MMX_VideoTrackSource& source, std::int32_t timeScale) {
    QT_MovieSource movieSource;
    movieSource.timeScale = timeScale;
    movieSource.duration = sourceDuration(source);
    movieSource.video = [&source, timeScale](std::int32_t time, QT_MovieVideoSample& sample) {
        MMX_ExportGetDataParams params;
        params.sourceTimeScale = timeScale;
        params.requestedTime = time;
        params.requestedSampleCount = 1;
        const std::int32_t code = source.GetData(params);
        if (code != MMX_TrackSource::kNoError) return code;
        // The size is checked before the copy below, which reads a whole description; a longer one
        // is accepted and its tail ignored.
        if (params.desc == nullptr || params.desc->bytes.size() < sizeof(MMX_ImageDescription))
            return MMX_TrackSource::kParamError;
        MMX_ImageDescription description;
        std::memcpy(&description, params.desc->bytes.data(), sizeof description);
        // The sample filled in below carries no depth, so a picture of any other depth is refused
        // here.
        if (description.depth != 32) return MMX_TrackSource::kParamError;
        sample.pixels = static_cast<const std::uint8_t*>(params.dataPtr);
        sample.rowBytes = description.rowBytes;
        sample.width = description.width;
        sample.height = description.height;
        return MMX_TrackSource::kNoError;
    };
    return movieSource;
}

QT_MovieSource MMX_MakeSoundMovieSource(MMX_AudioTrackSource& source, std::int32_t timeScale) {
    QT_MovieSource movieSource;
    movieSource.timeScale = timeScale;
    movieSource.duration = sourceDuration(source);
    movieSource.sound = [&source, timeScale](std::int32_t time, QT_MovieSoundSample& sample) {
        MMX_ExportGetDataParams params;
        params.sourceTimeScale = timeScale;
        params.requestedTime = time;
        const std::int32_t code = source.GetData(params);
        if (code != MMX_TrackSource::kNoError) return code;
        sample.samples = static_cast<const std::uint8_t*>(params.dataPtr);
        // The source decides how many sample frames a block holds, so the writer must go by this
        // count.
        sample.frameCount = params.actualSampleCount;
        return MMX_TrackSource::kNoError;
    };
    return movieSource;
}
