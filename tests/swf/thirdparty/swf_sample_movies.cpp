// Writes the sample movies into the folder given: "three-fws.swf" (uncompressed) and
// "three-cws.swf" (compressed), a movie of three frames of 320 by 240 pixels at 12 frames a
// second with a red square moving and fading, and "sprite-sound.swf", a movie with a sprite,
// its jump actions, a clip depth and event sounds with envelopes. Exit code 0 when all were
// written.
#include "SwfTestMovies_helpers.h"

#include "swf/flaDump.h"
#include "swf/flaMovie.h"
#include "swf/flaSprite.h"
#include "platform/PL_FileSpec.h"

#include <cstdio>
#include <string>

namespace {
// A DefineSound without samples: uncompressed, 44 kHz, 16-bit mono.
class SampleSilence : public flaSound {
public:
    void Write(flaDump& dump) override {
        constexpr int kDefineSoundCode = 14;
        dump.WriteTagHeader(kDefineSoundCode, 7);
        dump.WriteU16(static_cast<std::uint16_t>(GetId()));
        dump.WriteU8(0x3E);  // format 3, rate 3, 16 bits, mono
        dump.WriteU32(0);
    }
};

std::unique_ptr<flaMovie> SpriteAndSoundMovie() {
    auto movie = SwfTestThreeFrameMovie();
    flaCharacter* square = movie->GetCharacters().front().get();
    auto owned = std::make_unique<flaSprite>(movie->NextCharacterId(), *movie);
    flaSprite* sprite = owned.get();
    movie->AddCharacter(std::move(owned));
    sprite->AddFrames(2);
    const std::int32_t soundId = movie->AddSound(new SampleSilence);
    for (int i = 0; i < 2; ++i) {
        flaPlacedObject inner;
        inner.character = square;
        inner.depth = 1;
        inner.matrix = flaMatrix(0.5f, 0.25f, -0.25f, 0.5f, 0.05f * static_cast<float>(i), 0.0f);
        sprite->GetFrame(i)->AddObject(inner);
    }
    flaSoundStart start;
    start.soundId = soundId;
    start.SetInPoint(10);
    start.SetLoopCount(2);
    start.AddEnvelopePoint({0, 0, 32768});
    start.AddEnvelopePoint({4410, 32768, 0});
    sprite->GetFrame(1)->AddSoundStart(start);
    for (int i = 0; i < movie->GetFrameCount(); ++i) {
        flaPlacedObject placed;
        placed.character = sprite;
        placed.depth = 5;
        placed.clipDepth = i == 1 ? 6 : 0;
        placed.spriteFrame = i == 2 ? 0 : i;
        placed.colorTransform.Set(200, 256, 256, 256, 0, -20, 0, 0);
        movie->GetFrame(i)->AddObject(placed);
    }
    movie->GetFrame(0)->AddSoundStart(start);
    return movie;
}

bool WriteSample(const std::string& folder, const char* name, bool compressed,
                 std::unique_ptr<flaMovie> (*make)() = SwfTestThreeFrameMovie) {
    const std::string path = folder + "/" + name;
    auto movie = make();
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
    const bool sprite = WriteSample(argv[1], "sprite-sound.swf", false, SpriteAndSoundMovie);
    return fws && cws && sprite ? 0 : 1;
}
