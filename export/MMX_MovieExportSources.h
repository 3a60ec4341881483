#pragma once
#include "platform/QT_MovieExport.h"

#include <cstdint>

class MMX_AudioTrackSource;
class MMX_VideoTrackSource;

// The movie-export sources as the media layer's movie writer pulls them: each request goes to
// the source's GetData with the time scale given, and the duration is the source's "dura".
// The sources must outlive the results.
[[nodiscard]] QT_MovieSource MMX_MakeVideoMovieSource(MMX_VideoTrackSource& source, std::int32_t timeScale);
[[nodiscard]] QT_MovieSource MMX_MakeSoundMovieSource(MMX_AudioTrackSource& source, std::int32_t timeScale);
