#include "lipsync/analysis/LipsyncClipRecogniser.h"

#include "lipsync/analysis/LipsyncLabelsToFrames.h"
#include "lipsync/analysis/LipsyncRecogniser.h"

#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncFeatures.h"

#include "sound/MMX_SoundBufferDataIterator.h"

#include "scene/AS_SoundClip.h"
#include "scene/LipsyncComputeClip.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace {

constexpr int kSampleBits = 16;
constexpr int kSampleChannels = 1;
constexpr std::int32_t kWholeWindow = -1;  // the reader plays the whole looped window, not cut at the frame span
constexpr double kObservationSeconds = 0.01;  // the front end's frame period

// The animation frame (from the clip's start) at which a sample falls.
int frameOfSample(std::int64_t sample, double fps) {
    return static_cast<int>(static_cast<double>(sample) / kLipsyncSampleRate * fps);
}

// Ends the recogniser's run before its memory manager goes, also after a failure.
class RecogniserRun {
public:
    RecogniserRun() = default;
    RecogniserRun(const RecogniserRun&) = delete;
    RecogniserRun& operator=(const RecogniserRun&) = delete;
    ~RecogniserRun() { LipsyncRecogniser::EndRun(); }

private:
    LipsyncMemoryManager m_manager;
};

// The codes of the whole clip, from its start frame; false when cancelled.
bool recogniseCodes(const AS_SoundClip& clip, double fps, CLipSyncProgressCallBack& callback, std::vector<int>& codes) {
    RecogniserRun run;
    std::vector<std::int16_t> samples(kLipsyncChunkSamples);
    MMX_SoundBufferDataIterator reader(*clip.GetSound(), kWholeWindow);
    (void)reader.SetFormat(kLipsyncSampleRate, kSampleBits, kSampleChannels);
    std::int64_t read = 0;
    int coveredEnd = 0;  // the frame after the last one the chunks' observation frames reach
    for (;;) {
        auto count = static_cast<std::uint32_t>(kLipsyncChunkSamples);
        if (!reader.Read(samples.data(), count)) break;
        // A tail shorter than one observation frame has nothing to recognise.
        const int observations = SetupFrames(static_cast<int>(count)).numFrames;
        std::vector<LipsyncLabel> labels;
        if (observations > 0 &&
            LipsyncRecogniseBuffer(samples.data(), static_cast<int>(2 * count), labels, &callback) != 0)
            return false;
        const int first = frameOfSample(read, fps);
        codes.resize(static_cast<std::size_t>(first), kLipsyncRestCode);
        LabelsToFrames(labels, static_cast<float>(fps), codes);
        coveredEnd = first + static_cast<int>(observations * kObservationSeconds * fps);
        read += count;
    }
    if (static_cast<int>(codes.size()) < coveredEnd) codes.resize(static_cast<std::size_t>(coveredEnd), kLipsyncRestCode);
    return true;
}

}  // namespace

bool LipsyncRecogniseClip(AS_SoundClip& clip, double framesPerSecond, CLipSyncProgressCallBack& callback) {
    if (clip.GetSound() == nullptr) return true;
    std::vector<int> codes;
    try {
        if (!recogniseCodes(clip, framesPerSecond, callback, codes)) return false;
    } catch (const std::exception&) {
        // The recogniser wrote its own report; an unreadable sound has been reported by the
        // sound layer.
        clip.ResetLipSync(true);
        return true;
    }
    // The last observation ends up to a window's length before the sound does: the clip's
    // last frames keep the last shape recognised, so that the track covers the whole clip. A
    // sound too short for one observation keeps an empty track.
    const std::int64_t clipFrames = static_cast<std::int64_t>(clip.GetStopFrame()) - clip.GetStartFrame();
    if (!codes.empty() && static_cast<std::int64_t>(codes.size()) < clipFrames)
        codes.resize(static_cast<std::size_t>(clipFrames), codes.back());
    const std::int32_t start = clip.GetStartFrame();
    for (std::size_t i = 0; i < codes.size(); ++i)
        clip.SetLipSyncPhoneme(start + static_cast<std::int32_t>(i), static_cast<std::uint8_t>(codes[i]), false);
    return true;
}

void LipsyncInstallRecogniser() { (void)LipsyncSetRecognizer(&LipsyncRecogniseClip); }
