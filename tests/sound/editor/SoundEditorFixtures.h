#pragma once
#include "sound/editor/SE_DataObserverInterface.h"
#include "sound/editor/SE_SoundLevelDlgData.h"

#include "scene/AS_SoundClip.h"
#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundData.h"
#include "scene/MMX_SoundFormatInfo.h"

#include "platform/UT_SharePtr.h"

#include <cstdint>
#include <memory>
#include <vector>

// Sounds known only by their format (and, when given, a wave form), clips on them, and an
// observer that records the change masks of the sound level editor's data.
namespace sound_editor_fixtures {

inline UT_SharePtr<MMX_SoundData> FormatOnlySound(float seconds, std::int16_t channels = 1) {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    MMX_SoundFormatInfo info;
    info.sampleRate = 22050;
    info.bitsPerSample = 16;
    info.channels = channels;
    info.duration = seconds;
    info.length = static_cast<std::uint32_t>(seconds * 22050.0f);
    sound->SetFormatInfo(info);
    return sound;
}

// A sound whose wave form holds the entries, 1500 a second.
inline UT_SharePtr<MMX_SoundData> WaveFormSound(const std::vector<MMX_WaveFormEntry>& entries,
                                                std::int16_t channels) {
    UT_SharePtr<MMX_SoundData> sound =
        FormatOnlySound(static_cast<float>(entries.size()) / MMX_SoundData::kWaveFormRate, channels);
    sound->SetWaveForm(std::make_unique<MMX_SoundData::WaveForm>(entries));
    return sound;
}

inline AS_SoundClip ClipOn(const UT_SharePtr<MMX_SoundData>& sound, float startTime, float stopTime,
                           std::int32_t startFrame, std::int32_t stopFrame) {
    auto buffer = std::make_shared<MMX_SoundBuffer>(sound.Get());
    MMX_SoundBufferSettings settings;
    settings.startTime = startTime;
    settings.stopTime = stopTime;
    settings.startFrame = startFrame;
    settings.stopFrame = stopFrame;
    (void)buffer->Assign(settings);
    return AS_SoundClip(buffer);
}

class MaskRecorder final : public SE_DataObserverInterface {
public:
    void DataChanged(const SE_UpdateData& data) override { masks.push_back(data); }
    std::vector<SE_UpdateData> masks;
};

}  // namespace sound_editor_fixtures
