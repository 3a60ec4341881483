/*
 * Makes labelled training material: Speak has espeak-ng say the recipe's sentences and gives each
 * audio sample a phoneme class, TrainFinishRecording distorts the result and adds noise, and
 * TrainChunksOf brings it to 8000 Hz and pairs each feature frame with the class at its centre.
 * Samples and classes travel as two vectors of equal length, which the steps must keep in line.
 * Two pieces of state outlive a call: the sink pointer for the synthesiser's callback and the pool
 * of earlier recordings used as babble. Because of that pool, a recording can depend on those
 * finished before it. Bad input files and failing libraries end in a runtime_error.
 */
#include "lipsync/training/TrainCorpus.h"

#include "lipsync/frontend/LipsyncFeatures.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/ObservationStreams.h"
#include "lipsync/frontend/SpeechData.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_StringUtils.h"
#include "scene/MMX_SoundData.h"
#include "sound/MMX_CreateSoundDataIterator.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr std::uint32_t kTrainOutputRate = 8000;
constexpr std::uint32_t kTrainChunkSamples = 128000;  // 16 s, the driver's chunk
// The widths add up to 31 floats for one frame.
constexpr int kTrainStreamWidths[] = {4, 8, 8, 8, 3};

struct TrainPhonemeEvent {
    // Counted from the start of the sentence's own audio; Speak adds the sentence's offset in the
    // recording.
    std::int64_t sample = 0;
    std::string mnemonic;
};

// What the synthesiser's callback collects for one sentence.
struct TrainSynthesisSink {
    std::vector<std::int16_t> audio;
    std::vector<TrainPhonemeEvent> events;
};
// Set only while espeak_Synth runs, and shared by the whole process, so two syntheses must not
// overlap.
TrainSynthesisSink* g_trainSink = nullptr;

// Called repeatedly during one sentence, so audio and events are appended. Returning 1 tells
// espeak-ng to stop, 0 to go on.
int TrainSynthCallback(short* wav, int count, espeak_EVENT* events) {
    if (g_trainSink == nullptr) return 1;
    for (espeak_EVENT* e = events; e != nullptr && e->type != espeakEVENT_LIST_TERMINATED; ++e)
        if (e->type == espeakEVENT_PHONEME) {
            // A mnemonic may fill all eight bytes without a terminating NUL; the ninth, zeroed
            // byte ends it.
            char name[9] = {};
            std::memcpy(name, e->id.string, 8);
            g_trainSink->events.push_back({e->sample, name});
        }
    // espeak-ng passes a null `wav` when the synthesis is complete; such a call can still carry
    // events.
    if (wav != nullptr && count > 0) g_trainSink->audio.insert(g_trainSink->audio.end(), wav, wav + count);
    return 0;
}

// Lowest byte first: 8000 (0x1F40) in four bytes becomes 40 1F 00 00.
void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A mono 16-bit wave file of the samples.
std::vector<std::uint8_t> TrainWaveBytes(const std::vector<std::int16_t>& samples, int rate) {
    std::vector<std::uint8_t> bytes;
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    const auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own eight bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. A hundred samples give 200 data bytes and a size of 236.
    PutLittleEndian(bytes, 36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    // The format chunk has 16 bytes: PCM, one channel, the sample rate, bytes per second, bytes
    // per sample frame and bits per sample, in this fixed order.
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2);
    PutLittleEndian(bytes, 1, 2);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(rate), 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(rate) * 2, 4);
    PutLittleEndian(bytes, 2, 2);
    PutLittleEndian(bytes, 16, 2);
    tag("data");
    PutLittleEndian(bytes, data, 4);
    for (const std::int16_t s : samples) PutLittleEndian(bytes, static_cast<std::uint16_t>(s), 2);
    return bytes;
}

}  // namespace

TrainClassTable TrainClassTable::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the class table " + path);
    TrainClassTable table;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The line's first '#' opens a comment only at the start or after a space, so a mnemonic
        // that contains '#' is not cut.
        if (const auto hash = line.find('#'); hash != std::string::npos && (hash == 0 || line[hash - 1] == ' '))
            line.erase(hash);
        std::istringstream fields(line);
        std::string mnemonic, letter, extra;
        if (!(fields >> mnemonic)) continue;
        const char* found = nullptr;
        // `found` stays null when the letter is missing or longer than one character, and becomes
        // null when it is unknown, so the one test below covers these cases.
        if ((fields >> letter) && letter.size() == 1) found = std::strchr(kTrainClassLetters, letter[0]);
        if (found == nullptr || (fields >> extra) || table.m_classes.count(mnemonic) != 0)
            throw std::runtime_error(path + ":" + std::to_string(number) + ": expected a new mnemonic and one of A..G, X");
        // The class number is the letter's position in kTrainClassLetters; reordering that string
        // renumbers the classes.
        table.m_classes[mnemonic] = static_cast<int>(found - kTrainClassLetters);
    }
    return table;
}

// Throws instead of falling back to the rest class, so a gap in the table stops the synthesis
// rather than mislabelling sound.
int TrainClassTable::ClassOf(const std::string& mnemonic) const {
    const auto it = m_classes.find(mnemonic);
    if (it == m_classes.end()) throw std::runtime_error("the phoneme \"" + mnemonic + "\" is not in the class table");
    return it->second;
}

std::vector<std::string> LoadTrainWords(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the word list " + path);
    std::vector<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        // Unlike in the class table, '#' cuts the line wherever it stands. A line may hold several
        // words, and repeated words stay in the list.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::string word;
        while (fields >> word) words.push_back(word);
    }
    if (words.empty()) throw std::runtime_error("the word list " + path + " is empty");
    return words;
}

// SplitMix64: the state just advances by a constant, wrapping at 64 bits, and the shifts and
// multiplications scramble a copy. The same starting state therefore gives the same sequence, and
// adding or removing a draw changes what later callers get.
std::uint64_t TrainRandom::Next() {
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The top 53 bits times 2^-53 fill a double's precision exactly, giving values from 0 up to but
// not including 1.
double TrainRandom::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

// Box-Muller, using two draws for one value. Taking 1 - Uniform() moves the range to above 0 and
// up to 1, so the logarithm stays finite; the largest possible magnitude is about 8.6.
double TrainRandom::Gaussian() {
    const double u = 1.0 - Uniform();
    const double v = Uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

namespace {

constexpr int kTrainBabbleVoices = 5;     // talkers mixed into babble
constexpr std::size_t kTrainBabblePool = 24;  // recordings kept for babble, per rate

// A second-order section (direct form I), coefficients normalised by a0.
struct TrainBiquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // Filters in place from a zero state, so a recording must be passed whole; run in pieces, it
    // would restart the filter at each seam.
    void Run(std::vector<double>& x) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The older values must be shifted before the newer ones overwrite them.
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = y;
        }
    }
    static TrainBiquad Make(double b0, double b1, double b2, double a0, double a1, double a2) {
        return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
    }
    static TrainBiquad HighPass(double hz, double rate) {
        // 0.7071 is the Q of a Butterworth section, flat up to the corner. `hz` must lie below
        // half the rate: above it the sine and alpha turn negative and the filter becomes
        // unstable.
        const double w = 6.283185307179586 * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0 * 0.7071);
        return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    static TrainBiquad LowPass(double hz, double rate) {
        const double w = 6.283185307179586 * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0 * 0.7071);
        return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    static TrainBiquad Peak(double hz, double db, double rate) {
        const double w = 6.283185307179586 * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0 * 1.0);
        // The gain at the centre is a squared, hence 40 and not 20: 6 dB gives a = 1.41 and a gain
        // of about 2. At 0 dB the numerator equals the denominator and the sound passes unchanged.
        const double a = std::pow(10.0, db / 40.0);
        return Make(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
    }
};

// A small room: four feedback combs in parallel and two all-passes in series (delays of a few
// tens of milliseconds), each comb's feedback set for the reverberation time; wet is the share
// of the reverberated sound.
void TrainRoom(std::vector<double>& x, double rate, double seconds, double wet) {
    static const double kCombMs[] = {29.7, 37.1, 41.1, 43.7};
    static const double kAllPassMs[] = {5.0, 1.7};
    std::vector<double> sum(x.size(), 0.0);
    for (const double ms : kCombMs) {
        // At least one sample, because with a delay of zero the comb would feed on the output it
        // is just computing.
        const auto d = std::max<std::size_t>(1, static_cast<std::size_t>(ms * rate / 1000.0));
        // After `seconds` the repeated feedback has multiplied to 10^-3, a fall of 60 dB. For 29.7
        // ms and 0.3 s, g is about 0.50. `seconds` must be above zero, which the caller checks.
        const double g = std::pow(10.0, -3.0 * ms / 1000.0 / seconds);
        std::vector<double> y(x.size(), 0.0);
        for (std::size_t i = 0; i < x.size(); ++i) y[i] = x[i] + (i >= d ? g * y[i - d] : 0.0);
        for (std::size_t i = 0; i < x.size(); ++i) sum[i] += 0.25 * y[i];
    }
    for (const double ms : kAllPassMs) {
        const auto d = std::max<std::size_t>(1, static_cast<std::size_t>(ms * rate / 1000.0));
        const double g = 0.7;
        std::vector<double> y(sum.size(), 0.0);
        // Feeding -g forward and g back leaves the level of the frequencies alone and only spreads
        // the echoes in time.
        for (std::size_t i = 0; i < sum.size(); ++i)
            y[i] = -g * sum[i] + (i >= d ? sum[i - d] + g * y[i - d] : 0.0);
        sum.swap(y);
    }
    // The combs add up to more than the direct sound; scale the reverberation to its level.
    double dry = 0.0, reverberated = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) dry += x[i] * x[i], reverberated += sum[i] * sum[i];
    const double scale = reverberated > 0.0 ? std::sqrt(dry / reverberated) : 0.0;
    // The length does not change, so reverberation past the last sample is cut off. A silent
    // recording has scale 0 and stays silent.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = (1.0 - wet) * x[i] + wet * scale * sum[i];
}

// The last recordings of one rate, a ring.
struct TrainBabbleRing {
    std::vector<std::vector<double>> talkers;
    std::size_t next = 0;
};

// The pools last as long as the process. A returned reference stays valid when another rate is
// added, since a std::map does not move its elements.
TrainBabbleRing& TrainBabblePool(int rate) {
    static std::map<int, TrainBabbleRing> pools;
    return pools[rate];
}

// Resamples the recording by the warp factor: sample n of the result is the spoken sound at
// n * warp, read by four-point cubic interpolation; each sample keeps the class of the spoken
// sample nearest to it. What a factor above 1 moves beyond the rate's half folds back above
// 4000 Hz, which the 8000 Hz reading filters out.
void TrainWarp(std::vector<double>& speech, std::vector<std::uint8_t>& classes, double warp) {
    if (warp == 1.0 || speech.size() < 2) return;
    // Chosen so that the last position read stays inside the recording: 1000 samples at warp 1.25
    // give int(799.2) + 1 = 800 samples, the last read at 998.75. The warp must be positive.
    const auto count = static_cast<std::size_t>(double(speech.size() - 1) / warp) + 1;
    std::vector<double> out(count);
    std::vector<std::uint8_t> outClasses(count);
    const auto last = static_cast<std::ptrdiff_t>(speech.size()) - 1;
    // The interpolation needs one neighbour before and two after; at the ends the edge sample is
    // repeated.
    const auto at = [&](std::ptrdiff_t i) { return speech[std::size_t(std::clamp<std::ptrdiff_t>(i, 0, last))]; };
    for (std::size_t n = 0; n < count; ++n) {
        const double x = double(n) * warp;
        const auto i = static_cast<std::ptrdiff_t>(x);
        const double f = x - double(i);
        const double p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // A Catmull-Rom curve: f = 0 gives p1 and f = 1 would give p2, so neighbouring pieces join
        // without a step.
        out[n] = p1 + 0.5 * f * (p2 - p0 + f * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3 + f * (3.0 * (p1 - p2) + p3 - p0)));
        outClasses[n] = classes[std::size_t(std::clamp<std::ptrdiff_t>(std::ptrdiff_t(std::lround(x)), 0, last))];
    }
    speech.swap(out);
    classes.swap(outClasses);
}

}  // namespace

// `speech` and `classes` must be equally long; both are working storage, and `classes` is moved
// out at the end. The order matters: the channel effects shape the voice alone, the gain follows,
// and noise is added last at a level measured on the finished speech.
void TrainFinishRecording(std::vector<double>& speech, std::vector<std::uint8_t>& classes, int rate,
                          const TrainRecordingRecipe& recipe, TrainRandom& noise, std::vector<std::int16_t>& samples,
                          std::vector<std::uint8_t>& sampleClasses) {
    TrainWarp(speech, classes, recipe.warp);
    TrainBabbleRing& ring = TrainBabblePool(rate);
    const std::vector<std::vector<double>>& pool = ring.talkers;
    // Copied after the warp, so it matches `classes` in length, but before the channel effects, so
    // babble is made of unfiltered voices.
    const std::vector<double> clean = speech;
    if (recipe.equaliserHz > 0.0) TrainBiquad::Peak(recipe.equaliserHz, recipe.equaliserDb, rate).Run(speech);
    if (recipe.telephone) {
        // Running each second-order filter twice doubles its slope to about 24 dB per octave.
        for (int k = 0; k < 2; ++k) TrainBiquad::HighPass(300.0, rate).Run(speech);
        for (int k = 0; k < 2; ++k) TrainBiquad::LowPass(3400.0, rate).Run(speech);
    }
    if (recipe.roomSeconds > 0.0) TrainRoom(speech, rate, recipe.roomSeconds, recipe.roomWet);
    double power = 0.0;
    std::size_t spoken = 0;
    for (std::size_t i = 0; i < speech.size(); ++i) {
        const double at = speech.size() > 1 ? double(i) / double(speech.size() - 1) : 0.0;
        // A negative `endGain` means a constant gain; otherwise the gain moves in a straight line.
        // From 1.0 to 0.5 it is 0.75 halfway.
        speech[i] *= recipe.endGain < 0.0 ? recipe.gain : recipe.gain + (recipe.endGain - recipe.gain) * at;
        // Rest samples are left out of the power, so longer pauses do not lower the noise level.
        if (classes[i] != kTrainRestClass) power += speech[i] * speech[i], ++spoken;
    }
    // With no spoken sample there is no level to set the noise against, so none is added.
    if (recipe.noiseKind != 0 && spoken > 0) {
        std::vector<double> n(speech.size(), 0.0);
        // Babble falls back to the pink noise below while no earlier recording of this rate
        // exists. The current one joins the pool only at the end, so it is never mixed with
        // itself.
        if (recipe.noiseKind == 3 && !pool.empty()) {
            for (int v = 0; v < kTrainBabbleVoices; ++v) {
                // The same talker can be drawn more than once. The modulo below needs a talker
                // that is not empty, which holds because only recordings with spoken samples enter
                // the pool.
                const std::vector<double>& talker = pool[std::size_t(noise.Below(int(pool.size())))];
                const std::size_t offset = std::size_t(noise.Below(int(talker.size())));
                for (std::size_t i = 0; i < n.size(); ++i) n[i] += talker[(offset + i) % talker.size()];
            }
        } else {
            double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;  // pink-noise filter state
            for (double& x : n) {
                const double w = noise.Gaussian();
                if (recipe.noiseKind == 1) {
                    x = w;
                    continue;
                }
                b0 = 0.99886 * b0 + w * 0.0555179;
                b1 = 0.99332 * b1 + w * 0.0750759;
                b2 = 0.96900 * b2 + w * 0.1538520;
                b3 = 0.86650 * b3 + w * 0.3104856;
                b4 = 0.55000 * b4 + w * 0.5329522;
                b5 = -0.7616 * b5 - w * 0.0168980;
                x = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
                // Set after x is formed, so b6 brings in the previous sample's white noise.
                b6 = w * 0.115926;
            }
        }
        double noisePower = 0.0;
        for (const double x : n) noisePower += x * x;
        noisePower /= static_cast<double>(n.size());
        if (noisePower > 0.0) {
            // With a speech power of 1,000,000 and 20 dB, the noise should have a power of 10,000;
            // if it has 4, the scale is sqrt(2500) = 50.
            const double scale = std::sqrt(power / double(spoken) / std::pow(10.0, recipe.snrDb / 10.0) / noisePower);
            for (std::size_t i = 0; i < speech.size(); ++i) speech[i] += scale * n[i];
        }
    }
    samples.resize(speech.size());
    // Clamped before narrowing, so a peak of 40000 becomes 32767 instead of wrapping to a negative
    // value.
    for (std::size_t i = 0; i < speech.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::clamp(std::lround(speech[i]), -32768L, 32767L));
    // From here on the labels must be read from `sampleClasses`, as the loop below does.
    sampleClasses = std::move(classes);
    // Only the spoken part goes into the pool, so that babble is all speech.
    if (spoken > 0) {
        std::vector<double> talk;
        for (std::size_t i = 0; i < clean.size(); ++i)
            if (sampleClasses[i] != kTrainRestClass) talk.push_back(clean[i]);
        if (ring.talkers.size() < kTrainBabblePool) ring.talkers.push_back(std::move(talk));
        else ring.talkers[ring.next] = std::move(talk);
        // `next` advances while the ring is still filling, so after 24 recordings it is back at 0,
        // the oldest, and the 25th replaces that one.
        ring.next = (ring.next + 1) % kTrainBabblePool;
    }
}

TrainSynthesiser::TrainSynthesiser() {
    // In synchronous mode espeak_Synth delivers its audio through the callback before it returns.
    // The result is the sample rate, or negative on failure; DONT_EXIT makes missing voice data
    // come back as an error instead of ending the process.
    m_rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                               espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (m_rate <= 0) throw std::runtime_error("the speech synthesiser cannot start");
    espeak_SetSynthCallback(TrainSynthCallback);
    const char* path = nullptr;
    m_version = espeak_Info(&path);
}

void TrainSynthesiser::Speak(const TrainRecordingRecipe& recipe, const TrainClassTable& table, TrainRandom& noise,
                             std::vector<std::int16_t>& samples, std::vector<std::uint8_t>& sampleClasses) {
    if (espeak_SetVoiceByName(recipe.voice.c_str()) != EE_OK)
        throw std::runtime_error("the synthesiser has no voice " + recipe.voice);
    // espeak-ng keeps voice and parameters between calls, so each recording sets them anew. The
    // final 0 marks the values as absolute, not relative.
    espeak_SetParameter(espeakRATE, recipe.rate, 0);
    espeak_SetParameter(espeakPITCH, recipe.pitch, 0);
    espeak_SetParameter(espeakRANGE, recipe.pitchRange, 0);
    std::vector<double> speech;
    std::vector<std::uint8_t> classes;
    const auto lead = static_cast<std::size_t>(recipe.leadSeconds * m_rate);
    speech.assign(lead, 0.0);
    classes.assign(lead, kTrainRestClass);
    for (const std::string& sentence : recipe.sentences) {
        TrainSynthesisSink sink;
        g_trainSink = &sink;
        const espeak_ERROR result = espeak_Synth(sentence.c_str(), sentence.size() + 1, 0, POS_CHARACTER, 0,
                                                 espeakCHARS_UTF8, nullptr, nullptr);
        // Cleared before the result is tested, so the pointer does not outlive the local sink when
        // the next line throws.
        g_trainSink = nullptr;
        if (result != EE_OK) throw std::runtime_error("the synthesiser failed on \"" + sentence + "\"");
        const std::size_t base = speech.size();
        speech.insert(speech.end(), sink.audio.begin(), sink.audio.end());
        // Sound before the first phoneme event keeps the rest class.
        classes.resize(speech.size(), kTrainRestClass);
        // Each phoneme lasts until the next one starts; phonemes of no length are passed over.
        for (std::size_t i = 0; i < sink.events.size(); ++i) {
            // Looked up even for a phoneme of no length, so an unknown mnemonic is reported in
            // either case.
            const int c = table.ClassOf(sink.events[i].mnemonic);
            const auto first = std::clamp<std::int64_t>(sink.events[i].sample, 0, std::int64_t(sink.audio.size()));
            // Events at 0, 800, 800 and 2000 in 3000 samples label 0-799, nothing, 800-1999 and
            // 2000-2999. The lower bound `first` keeps the range from running backwards if an
            // event comes out of order.
            const std::int64_t last = i + 1 < sink.events.size()
                                          ? std::clamp<std::int64_t>(sink.events[i + 1].sample, first, std::int64_t(sink.audio.size()))
                                          : std::int64_t(sink.audio.size());
            std::fill(classes.begin() + static_cast<std::ptrdiff_t>(base + std::size_t(first)),
                      classes.begin() + static_cast<std::ptrdiff_t>(base + std::size_t(last)), static_cast<std::uint8_t>(c));
        }
    }
    // The trailing silence also gives the reverberation time to die away, since TrainRoom adds no
    // samples.
    const auto trail = static_cast<std::size_t>(recipe.trailSeconds * m_rate);
    speech.resize(speech.size() + trail, 0.0);
    classes.resize(speech.size(), kTrainRestClass);

    TrainFinishRecording(speech, classes, m_rate, recipe, noise, samples, sampleClasses);
}

void TrainFeatures(const std::vector<std::int16_t>& samples, std::vector<float>& frames, std::vector<int>& frameCentres) {
    frames.clear();
    frameCentres.clear();
    SpeechData data;
    // The length is in bytes, two for each sample, and has to fit an int.
    ComputeFeatures(samples.data(), static_cast<int>(2 * samples.size()), data);
    const FrontEndFrames layout = GetFrontEndFrames();
    SpOpen(data);
    // `sampSize` is in bytes, four for each float. The data is closed before the throw because
    // nothing else would release it on that path.
    if (data.sampSize / 4 != kTrainVectorSize) {
        CloseSpeechData(data);
        throw std::runtime_error("the front end gives vectors of another size");
    }
    ObservationStreams streams;
    MakeStreams(streams, kTrainStreamWidths);
    frames.reserve(static_cast<std::size_t>(data.nSamples) * kTrainVectorSize);
    for (int t = 0; t < data.nSamples; ++t) {
        // `streams` is filled anew for each frame, so its values are copied out at once, stream
        // after stream, into one flat row of floats.
        ReadObservation(data, t, streams);
        for (int s = 1; s <= streams.count; ++s)
            for (int i = 1; i <= streams.Stream(s).Length(); ++i) frames.push_back(streams.Stream(s)[i]);
        // The middle of the frame in samples: with a shift of 80 and a length of 200, frame 3 is
        // centred at 240 + 100 = 340.
        frameCentres.push_back(t * layout.frameShift + layout.frameLength / 2);
    }
    CloseSpeechData(data);
}

std::vector<TrainChunk> TrainChunksOf(const std::vector<std::int16_t>& samples, int rate,
                                      const std::vector<std::uint8_t>& sampleClasses) {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    if (!sound->SetBytes(TrainWaveBytes(samples, rate), UT_WStringFromCString("utterance.wav")))
        throw std::runtime_error("the sound does not take the recording");
    const std::unique_ptr<MMX_SoundDataIterator> source = MMX_CreateSoundDataIterator(sound.Get());
    if (!source) throw std::runtime_error("no sample source reads the recording");
    (void)source->SetFormat(kTrainOutputRate, 16, 1);
    std::vector<TrainChunk> chunks;
    std::vector<std::int16_t> buffer(kTrainChunkSamples);
    std::int64_t consumed = 0;  // output samples before this chunk
    for (;;) {
        // Goes in as the room in the buffer and is used afterwards as the number of samples
        // delivered, so it must be reset for each read.
        std::uint32_t count = kTrainChunkSamples;
        if (!source->Read(buffer.data(), count)) break;
        TrainChunk chunk;
        chunk.samples.assign(buffer.begin(), buffer.begin() + count);
        std::vector<int> centres;
        // Features are computed for each chunk by itself, so no frame spans two chunks and the
        // centres restart near zero.
        TrainFeatures(chunk.samples, chunk.frames, centres);
        for (const int centre : centres) {
            // Maps a position at 8000 Hz back to the recording's rate, multiplying first in 64
            // bits to keep precision. At 22050 Hz, 128000 consumed samples and a centre of 100
            // give 128100 * 22050 / 8000 = 353075.
            const std::int64_t at = (consumed + centre) * rate / std::int64_t(kTrainOutputRate);
            // The clamp holds a centre beyond the end at the last label; `sampleClasses` must not
            // be empty.
            chunk.classes.push_back(sampleClasses[static_cast<std::size_t>(
                std::clamp<std::int64_t>(at, 0, std::int64_t(sampleClasses.size()) - 1))]);
        }
        consumed += count;
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}
