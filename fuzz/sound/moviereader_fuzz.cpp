// Arbitrary bytes as a movie file for the movie player's reader: the first byte picks the
// extension of the file's name (the reader's hint), the rest are the file. Opening may only
// succeed or refuse (the player then shows its playback error); a movie that opens is
// decoded to its end (up to a bound), seeked into the middle and to its end, and stepped on.
// Every picture shown has the movie's natural size. A crash, a hang, a leak, an exception or
// undefined behaviour is a finding.
#include "sound/MMX_MovieReader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::array<const char*, 4> kFuzzMovieExtensions = {"mov", "mp4", "avi", "swf"};
constexpr int kMaxFuzzPictures = 300;

void checkPicture(const MMX_MovieReader& reader) {
    const QImage& image = reader.GetImage();
    if (image.isNull() || image.width() != reader.GetWidth() || image.height() != reader.GetHeight())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    MMX_MovieReader reader;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    if (!reader.Open(std::move(bytes), kFuzzMovieExtensions[data[0] % kFuzzMovieExtensions.size()])) {
        if (reader.IsOpen() || !reader.GetImage().isNull()) __builtin_trap();
        return 0;
    }
    checkPicture(reader);
    for (int i = 0; i < kMaxFuzzPictures && reader.NextFrame(); ++i) checkPicture(reader);
    if (reader.Seek(reader.GetDuration() / 2)) checkPicture(reader);
    if (reader.Seek(reader.GetDuration())) checkPicture(reader);
    (void)reader.NextFrame();
    if (reader.Seek(0.0)) checkPicture(reader);
    if (reader.GetTime() < 0.0 || reader.GetDuration() < 0.0) __builtin_trap();
    return 0;
}
