#include "scene/LipsyncComputeClip.h"

#include "scene/AS_SoundClip.h"
#include "scene/CLipSyncProgressCallBack.h"
#include "scene/MMX_SoundBuffer.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// The part count of one clip stops here, so that the sum over any list of clips stays an int
// (a loop count of -1 plays about 4e9 times).
constexpr int kMostPartsOfAClip = 1000000;

LipsyncRecognizer& recognizer() {
    static LipsyncRecognizer installed;
    return installed;
}

}  // namespace

LipsyncRecognizer LipsyncSetRecognizer(LipsyncRecognizer replacement) {
    return std::exchange(recognizer(), std::move(replacement));
}

int LipsyncCountParts(const AS_SoundClip& clip) {
    const MMX_SoundBuffer* sound = clip.GetSound();
    if (sound == nullptr) return 0;
    const MMX_SoundBufferSettings settings = sound->GetSettings();
    // The loop count is read as unsigned, as the reader plays it; the length and what lies
    // beyond the first chunk are single-precision values.
    const auto seconds = static_cast<float>(static_cast<double>(settings.stopTime - settings.startTime) *
                                            static_cast<double>(static_cast<std::uint32_t>(settings.loopCount)));
    const auto beyond = static_cast<float>(seconds - static_cast<float>(kLipsyncChunkSeconds));
    if (!(beyond > 0.0f)) return 1;
    const double more = std::trunc(static_cast<double>(beyond) / kLipsyncChunkSeconds);
    return more < kMostPartsOfAClip ? 1 + static_cast<int>(more) : kMostPartsOfAClip;
}

void LipsyncComputeClips(const std::vector<AS_SoundClip*>& clips, double framesPerSecond,
                         CLipSyncProgressCallBack& callback) {
    if (clips.empty()) return;
    int parts = 0;
    for (const AS_SoundClip* clip : clips) parts += LipsyncCountParts(*clip);
    callback.SetPartCount(parts);
    callback.Start();
    for (AS_SoundClip* clip : clips) {
        if (clip->GetSound() == nullptr) {
            clip->ResetLipSync(false);
            continue;
        }
        std::vector<std::uint8_t> codes = clip->GetCodes();
        std::vector<UT_String> names = clip->GetNames();
        const bool complete = clip->GetCompleteFlag();
        clip->ResetLipSync(true);
        const LipsyncRecognizer& recognize = recognizer();
        if (recognize && !recognize(*clip, framesPerSecond, callback)) {
            clip->SetLipSyncTrack(std::move(codes), std::move(names), complete);
            break;
        }
    }
    callback.Finish();
}

void LipsyncComputeClip(AS_SoundClip& clip, double framesPerSecond, CLipSyncProgressCallBack& callback) {
    LipsyncComputeClips({&clip}, framesPerSecond, callback);
}
