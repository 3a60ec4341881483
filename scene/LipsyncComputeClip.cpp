#include "scene/LipsyncComputeClip.h"

#include "scene/AS_SoundClip.h"
#include "scene/CLipSyncProgressCallBack.h"

void LipsyncComputeClips(const std::vector<AS_SoundClip*>& clips, double /*framesPerSecond*/,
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
    }
    callback.Finish();
}

void LipsyncComputeClip(AS_SoundClip& clip, double framesPerSecond, CLipSyncProgressCallBack& callback) {
    LipsyncComputeClips({&clip}, framesPerSecond, callback);
}
