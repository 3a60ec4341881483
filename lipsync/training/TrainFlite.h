#pragma once
#include "lipsync/training/TrainCorpus.h"

#include <string>
#include <vector>

// The second speech synthesiser of the trainer: flite with its built-in US English voices. Each
// phone of an utterance's "Segment" relation lasts until its end time; its class comes from the
// trainer's flite class table. The recipe's rate stretches the durations (175 words per minute
// is the voice's own pace) and its pitch moves the voice's mean pitch from 0.6 to 1.4 times its
// own. The recording keeps the voice's own sample rate. Opened once per process.
class TrainFliteSynthesiser {
public:
    TrainFliteSynthesiser();
    [[nodiscard]] static const std::vector<std::string>& VoiceNames();  // "kal", "awb", "rms", "slt"
    [[nodiscard]] std::string Version() const;
    // recipe.voice is one of VoiceNames(); returns the recording's sample rate.
    int Speak(const TrainRecordingRecipe& recipe, const TrainClassTable& table, TrainRandom& noise,
              std::vector<std::int16_t>& samples, std::vector<std::uint8_t>& sampleClasses);

private:
    std::vector<void*> m_voices;  // cst_voice*, owned by flite for the process
};
