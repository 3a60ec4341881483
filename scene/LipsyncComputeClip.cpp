#include "scene/LipsyncComputeClip.h"

#include "scene/AS_SoundClip.h"
#include "scene/CLipSyncProgressCallBack.h"
#include "scene/MMX_SoundBuffer.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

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
    // The loop count is read as unsigned, as the reader plays it.
    const double seconds = static_cast<double>(settings.stopTime - settings.startTime) *
                           static_cast<double>(static_cast<std::uint32_t>(settings.loopCount));
    if (!(seconds > kLipsyncChunkSeconds)) return 1;
    const double chunks = std::ceil(seconds / kLipsyncChunkSeconds);
    return chunks < 1.0e6 ? static_cast<int>(chunks) : 1000000;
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
