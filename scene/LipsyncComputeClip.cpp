#include "scene/LipsyncComputeClip.h"

#include "scene/AS_SoundClip.h"
#include "scene/CLipSyncProgressCallBack.h"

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

void LipsyncComputeClips(const std::vector<AS_SoundClip*>& clips, double framesPerSecond,
                         CLipSyncProgressCallBack& callback) {
    if (clips.empty()) return;
    int parts = 0;
    for (const AS_SoundClip* clip : clips)
        if (clip->GetSound() != nullptr) ++parts;
    callback.SetPartCount(parts);
    callback.Start();
    for (AS_SoundClip* clip : clips) {
        clip->ResetLipSync(true);
        if (clip->GetSound() == nullptr) clip->ResetLipSync(false);
        else if (const LipsyncRecognizer& recognize = recognizer()) recognize(*clip, framesPerSecond, callback);
    }
    callback.Finish();
}

void LipsyncComputeClip(AS_SoundClip& clip, double framesPerSecond, CLipSyncProgressCallBack& callback) {
    LipsyncComputeClips({&clip}, framesPerSecond, callback);
}
