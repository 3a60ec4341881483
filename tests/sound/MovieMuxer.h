#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

class MMX_AudioTrackSource;
class MMX_VideoTrackSource;

namespace movie_muxer {

// Pulls every sample of the two export sources through the media layer's movie writer into a
// QuickTime movie: the pictures losslessly (QuickTime animation, ARGB) at frameRate, the sound as
// 16-bit little-endian PCM ("sowt") at 44100 Hz stereo. False with the reason in error.
[[nodiscard]] bool WriteMovie(const std::filesystem::path& path, MMX_VideoTrackSource& video,
                              MMX_AudioTrackSource& audio, std::int32_t frameRate, std::int32_t width,
                              std::int32_t height, std::string& error);

}  // namespace movie_muxer
