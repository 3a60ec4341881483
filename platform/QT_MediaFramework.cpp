/*
 * Checks the FFmpeg libraries at start-up, packs the container library's version into one word and
 * translates FFmpeg results into the media layer's codes. The class keeps no state of its own;
 * Open changes only the libraries' log level.
 */
#include "platform/QT_MediaFramework.h"

#include "platform/QT_Exception.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cerrno>

namespace {

// Codes of the media layer's error table.
constexpr std::int32_t kFileNotFound = -43;
constexpr std::int32_t kMediaParameterError = -50;
constexpr std::int32_t kInvalidTrack = -2009;
constexpr std::int32_t kInvalidMovie = -2010;
constexpr std::int32_t kNoMovieFound = -2048;

// A library's major version decides its binary interface.
bool sameMajor(unsigned runtimeVersion, unsigned builtMajor) { return (runtimeVersion >> 16) == builtMajor; }

}  // namespace

std::int32_t QT_MediaFramework::Open() {
    // Another major version may lay out the shared structures differently, so all five libraries
    // are compared before Open calls anything else in them.
    if (!sameMajor(avutil_version(), LIBAVUTIL_VERSION_MAJOR) || !sameMajor(avcodec_version(), LIBAVCODEC_VERSION_MAJOR) ||
        !sameMajor(avformat_version(), LIBAVFORMAT_VERSION_MAJOR) ||
        !sameMajor(swresample_version(), LIBSWRESAMPLE_VERSION_MAJOR) ||
        !sameMajor(swscale_version(), LIBSWSCALE_VERSION_MAJOR))
        return QT_Exception::kNoCodec;
    // A null state starts the iteration at the first demuxer, so a null result here means that
    // there is none at all.
    void* demuxers = nullptr;
    if (av_demuxer_iterate(&demuxers) == nullptr) return QT_Exception::kNoCodec;
    // The libraries report through our errors; their own log would only repeat them on stderr.
    av_log_set_level(AV_LOG_ERROR);
    return 0;
}

void QT_MediaFramework::Touch() noexcept { static_cast<void>(avformat_version()); }

std::int32_t QT_MediaFramework::GetVersion() noexcept {
    const unsigned version = avformat_version();  // AV_VERSION_INT: major << 16 | minor << 8 | micro
    // Each part is cut to one byte so that it cannot spill into its neighbour: 60.3.100 gives
    // 0x3c036400.
    const unsigned major = (version >> 16) & 0xFF;
    const unsigned minor = (version >> 8) & 0xFF;
    const unsigned micro = version & 0xFF;
    return static_cast<std::int32_t>(major << 24 | minor << 16 | micro << 8);
}

std::int32_t QT_MediaFramework::ToErrorCode(int result) noexcept {
    // AVERROR negates an errno value, so these labels are negative numbers. A result without a
    // case, zero included, comes back unchanged.
    switch (result) {
    case AVERROR(ENOMEM):
        return QT_Exception::kMemoryFull;
    case AVERROR_EOF:
        return QT_Exception::kEndOfFile;
    case AVERROR(ENOENT):
        return kFileNotFound;
    case AVERROR(EINVAL):
        return kMediaParameterError;
    case AVERROR_DECODER_NOT_FOUND:
        return QT_Exception::kNoCodec;
    case AVERROR_DEMUXER_NOT_FOUND:
        return kNoMovieFound;
    case AVERROR_INVALIDDATA:
        return kInvalidMovie;
    case AVERROR_STREAM_NOT_FOUND:
        return kInvalidTrack;
    default:
        return result;
    }
}
