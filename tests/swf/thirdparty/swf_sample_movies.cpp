// Writes the sample movies into the folder given: "three-fws.swf" (uncompressed) and
// "three-cws.swf" (compressed), a movie of three frames of 320 by 240 pixels at 12 frames a
// second with a red square moving and fading. Exit code 0 when both were written.
#include "SwfTestMovies_helpers.h"

#include "swf/flaDump.h"
#include "swf/flaMovie.h"
#include "platform/PL_FileSpec.h"

#include <cstdio>
#include <string>

namespace {
bool WriteSample(const std::string& folder, const char* name, bool compressed) {
    const std::string path = folder + "/" + name;
    auto movie = SwfTestThreeFrameMovie();
    std::int32_t width = 0;
    std::int32_t height = 0;
    movie->GetSize(width, height);
    flaDump dump(width, nullptr);
    bool compress = compressed;
    const PL_FileSpec spec(UT_String(std::u16string(path.begin(), path.end())));
    if (!movie->Save(spec, dump, &compress) || compress != compressed) {
        std::fprintf(stderr, "could not write %s as asked\n", path.c_str());
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: swf_sample_movies <folder>\n");
        return 2;
    }
    const bool fws = WriteSample(argv[1], "three-fws.swf", false);
    const bool cws = WriteSample(argv[1], "three-cws.swf", true);
    return fws && cws ? 0 : 1;
}
