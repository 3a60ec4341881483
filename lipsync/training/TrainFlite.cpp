/*
 * Speaks a recipe's sentences with flite and labels each sample with a mouth-shape class. The
 * constructor registers the voices, and Speak finds one by its name's position in VoiceNames.
 * Speak writes the recipe's rate and pitch into the voice's features, joins the sentences between
 * two silences and hands sound and classes to TrainFinishRecording. The voice features and the
 * static caches outlive a call, so calls to Speak must not overlap.
 */
#include "lipsync/training/TrainFlite.h"

#include <flite/flite.h>
#include <flite/flite_version.h>

#include <algorithm>
#include <stdexcept>

extern "C" {
// C linkage makes these declarations match the functions in flite's voice libraries.
cst_voice* register_cmu_us_kal(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_slt(const char* voxdir);
}

namespace {

constexpr double kFliteOwnRate = 175.0;  // words per minute the voices speak at unstretched
constexpr double kFliteDefaultPitch = 100.0;  // Hz, when a voice names no mean pitch
constexpr double kFliteDefaultRange = 12.0;   // Hz, when a voice names no pitch deviation

}  // namespace

TrainFliteSynthesiser::TrainFliteSynthesiser() {
    flite_init();
    // The order must stay that of VoiceNames, because Speak uses one index for both.
    m_voices = {register_cmu_us_kal(nullptr), register_cmu_us_awb(nullptr), register_cmu_us_rms(nullptr),
                register_cmu_us_slt(nullptr)};
    for (void* v : m_voices)
        if (v == nullptr) throw std::runtime_error("flite cannot open one of its voices");
}

const std::vector<std::string>& TrainFliteSynthesiser::VoiceNames() {
    static const std::vector<std::string> names = {"kal", "awb", "rms", "slt"};
    return names;
}

std::string TrainFliteSynthesiser::Version() const {
    return std::string(FLITE_PROJECT_VERSION);
}

int TrainFliteSynthesiser::Speak(const TrainRecordingRecipe& recipe, const TrainClassTable& table, TrainRandom& noise,
                                 std::vector<std::int16_t>& samples, std::vector<std::uint8_t>& sampleClasses) {
    const auto& names = VoiceNames();
    const auto found = std::find(names.begin(), names.end(), recipe.voice);
    if (found == names.end()) throw std::runtime_error("flite has no voice " + recipe.voice);
    auto* voice = static_cast<cst_voice*>(m_voices[std::size_t(found - names.begin())]);
    // A voice's own values are read once, before the settings below overwrite them; read again
    // later, they would be scaled twice. -1 marks a value not read yet.
    static std::vector<float> ownPitch(names.size(), -1.0f), ownRange(names.size(), -1.0f);
    float& own = ownPitch[std::size_t(found - names.begin())];
    float& range = ownRange[std::size_t(found - names.begin())];
    if (own < 0.0f) own = get_param_float(voice->features, "int_f0_target_mean", float(kFliteDefaultPitch));
    if (range < 0.0f) range = get_param_float(voice->features, "int_f0_target_stddev", float(kFliteDefaultRange));
    // A rate of 350 gives 0.5, half the usual length; the lower limit of 1 prevents a division by
    // zero.
    feat_set_float(voice->features, "duration_stretch", float(kFliteOwnRate / std::max(recipe.rate, 1)));
    // Pitch 50 gives the factor 1.0, the voice's own mean.
    feat_set_float(voice->features, "int_f0_target_mean", own * float(0.6 + 0.8 * recipe.pitch / 100.0));
    // A pitch range of 50 leaves the voice as it is.
    static std::vector<int> hasRange(names.size(), -1);
    int& has = hasRange[std::size_t(found - names.begin())];
    // This must be asked before the first write, which would add the feature to a voice that came
    // without it. With has at 0, a range of 50 takes the feature out again.
    if (has < 0) has = feat_present(voice->features, "int_f0_target_stddev") ? 1 : 0;
    if (recipe.pitchRange != 50 || has == 1)
        feat_set_float(voice->features, "int_f0_target_stddev", range * float(recipe.pitchRange / 50.0));
    else
        feat_remove(voice->features, "int_f0_target_stddev");

    std::vector<double> speech;
    std::vector<std::uint8_t> classes;
    int rate = 0;
    for (const std::string& sentence : recipe.sentences) {
        cst_utterance* utterance = flite_synth_text(sentence.c_str(), voice);
        if (utterance == nullptr) throw std::runtime_error("flite failed on \"" + sentence + "\"");
        // The wave belongs to the utterance, so its samples are copied before the utterance is
        // deleted, and each way out deletes it.
        const cst_wave* wave = utt_wave(utterance);
        if (wave == nullptr || wave->num_channels != 1 || (rate != 0 && wave->sample_rate != rate)) {
            delete_utterance(utterance);
            throw std::runtime_error("flite gave no mono wave of one rate for \"" + sentence + "\"");
        }
        // The sample rate is first known from a wave, so the leading silence has to wait until
        // here.
        if (rate == 0) {
            rate = wave->sample_rate;
            const auto lead = static_cast<std::size_t>(recipe.leadSeconds * rate);
            speech.assign(lead, 0.0);
            classes.assign(lead, kTrainRestClass);
        }
        const std::size_t base = speech.size();
        speech.insert(speech.end(), wave->samples, wave->samples + wave->num_samples);
        // Rest is the preset, so samples after the last segment's end keep it.
        classes.resize(speech.size(), kTrainRestClass);
        std::int64_t first = 0;
        try {
            for (const cst_item* s = relation_head(utt_relation(utterance, "Segment")); s != nullptr; s = item_next(s)) {
                const int c = table.ClassOf(item_feat_string(s, "name"));
                // End times count from the sentence's start. At 16000 Hz, ends of 0.1 and 0.25 s
                // give samples 0-1599 and 1600-3999. The clamp keeps segments in order and inside
                // the wave.
                const auto last = std::clamp<std::int64_t>(std::int64_t(double(item_feat_float(s, "end")) * rate), first,
                                                           std::int64_t(wave->num_samples));
                std::fill(classes.begin() + static_cast<std::ptrdiff_t>(base + std::size_t(first)),
                          classes.begin() + static_cast<std::ptrdiff_t>(base + std::size_t(last)), static_cast<std::uint8_t>(c));
                first = last;
            }
        } catch (...) {
            // ClassOf throws for an unknown phone, and the utterance must still be freed.
            delete_utterance(utterance);
            throw;
        }
        delete_utterance(utterance);
    }
    if (rate == 0) throw std::runtime_error("a recipe without sentences");
    const auto trail = static_cast<std::size_t>(recipe.trailSeconds * rate);
    speech.resize(speech.size() + trail, 0.0);
    classes.resize(speech.size(), kTrainRestClass);
    TrainFinishRecording(speech, classes, rate, recipe, noise, samples, sampleClasses);
    return rate;
}
