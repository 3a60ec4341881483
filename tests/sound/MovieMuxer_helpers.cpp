/*
 * Sets up the movie writer's format, wraps the two export track sources as movie sources and has
 * the writer pull them into a file.
 */
#include "tests/sound/MovieMuxer.h"

#include "export/MMX_ExportTrackSources.h"
#include "export/MMX_MovieExportSources.h"

#include "platform/QT_Exception.h"
#include "platform/QT_MovieExport.h"

namespace movie_muxer {

bool WriteMovie(const std::filesystem::path& path, MMX_VideoTrackSource& video, MMX_AudioTrackSource& audio,
                std::int32_t frameRate, std::int32_t width, std::int32_t height, std::string& error) {
    QT_MovieWriterFormat format;
    format.container = QT_MovieWriterFormat::Container::QuickTime;
    format.video = QT_MovieWriterFormat::Video::Animation;
    format.sound = QT_MovieWriterFormat::Sound::PcmLittleEndian;
    format.depth = 32;
    format.width = width;
    format.height = height;
    format.rateNumerator = frameRate;
    try {
        // The time scale is frameRate x kSampleDuration, so a sample of kSampleDuration units
        // lasts exactly one frame.
        const QT_MovieSource pictures =
            MMX_MakeVideoMovieSource(video, frameRate * MMX_VideoTrackSource::kSampleDuration);
        const QT_MovieSource sound =
            MMX_MakeSoundMovieSource(audio, static_cast<std::int32_t>(MMX_AudioTrackSource::kRate));
        QT_WriteMovie(path, format, pictures, &sound, {});
    } catch (const QT_Exception& failure) {
        // Only the media layer's own exception becomes a false result; any other passes through to
        // the caller.
        error = failure.what();
        return false;
    }
    return true;
}

}  // namespace movie_muxer
