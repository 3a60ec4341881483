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
constexpr int kTrainStreamWidths[] = {4, 8, 8, 8, 3};

struct TrainPhonemeEvent {
    std::int64_t sample = 0;
    std::string mnemonic;
};

// What the synthesiser's callback collects for one sentence.
struct TrainSynthesisSink {
    std::vector<std::int16_t> audio;
    std::vector<TrainPhonemeEvent> events;
};
TrainSynthesisSink* g_trainSink = nullptr;

int TrainSynthCallback(short* wav, int count, espeak_EVENT* events) {
    if (g_trainSink == nullptr) return 1;
    for (espeak_EVENT* e = events; e != nullptr && e->type != espeakEVENT_LIST_TERMINATED; ++e)
        if (e->type == espeakEVENT_PHONEME) {
            char name[9] = {};
            std::memcpy(name, e->id.string, 8);
            g_trainSink->events.push_back({e->sample, name});
        }
    if (wav != nullptr && count > 0) g_trainSink->audio.insert(g_trainSink->audio.end(), wav, wav + count);
    return 0;
}

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A mono 16-bit wave file of the samples.
std::vector<std::uint8_t> TrainWaveBytes(const std::vector<std::int16_t>& samples, int rate) {
    std::vector<std::uint8_t> bytes;
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    const auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    tag("RIFF");
    PutLittleEndian(bytes, 36 + data, 4);
    tag("WAVE");
    tag("fmt ");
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
        if (const auto hash = line.find('#'); hash != std::string::npos && (hash == 0 || line[hash - 1] == ' '))
            line.erase(hash);
        std::istringstream fields(line);
        std::string mnemonic, letter, extra;
        if (!(fields >> mnemonic)) continue;
        const char* found = nullptr;
        if ((fields >> letter) && letter.size() == 1) found = std::strchr(kTrainClassLetters, letter[0]);
        if (found == nullptr || (fields >> extra) || table.m_classes.count(mnemonic) != 0)
            throw std::runtime_error(path + ":" + std::to_string(number) + ": expected a new mnemonic and one of A..G, X");
        table.m_classes[mnemonic] = static_cast<int>(found - kTrainClassLetters);
    }
    return table;
}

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
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::string word;
        while (fields >> word) words.push_back(word);
    }
    if (words.empty()) throw std::runtime_error("the word list " + path + " is empty");
    return words;
}

std::uint64_t TrainRandom::Next() {
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double TrainRandom::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

double TrainRandom::Gaussian() {
    const double u = 1.0 - Uniform();
    const double v = Uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

void TrainFinishRecording(std::vector<double>& speech, std::vector<std::uint8_t>& classes, const TrainRecordingRecipe& recipe,
                          TrainRandom& noise, std::vector<std::int16_t>& samples, std::vector<std::uint8_t>& sampleClasses) {
    double power = 0.0;
    std::size_t spoken = 0;
    for (std::size_t i = 0; i < speech.size(); ++i) {
        speech[i] *= recipe.gain;
        if (classes[i] != kTrainRestClass) power += speech[i] * speech[i], ++spoken;
    }
    if (recipe.noiseKind != 0 && spoken > 0) {
        std::vector<double> n(speech.size());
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
            b6 = w * 0.115926;
        }
        double noisePower = 0.0;
        for (const double x : n) noisePower += x * x;
        noisePower /= static_cast<double>(n.size());
        const double scale = std::sqrt(power / double(spoken) / std::pow(10.0, recipe.snrDb / 10.0) / noisePower);
        for (std::size_t i = 0; i < speech.size(); ++i) speech[i] += scale * n[i];
    }
    samples.resize(speech.size());
    for (std::size_t i = 0; i < speech.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::clamp(std::lround(speech[i]), -32768L, 32767L));
    sampleClasses = std::move(classes);
}

TrainSynthesiser::TrainSynthesiser() {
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
    espeak_SetParameter(espeakRATE, recipe.rate, 0);
    espeak_SetParameter(espeakPITCH, recipe.pitch, 0);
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
        g_trainSink = nullptr;
        if (result != EE_OK) throw std::runtime_error("the synthesiser failed on \"" + sentence + "\"");
        const std::size_t base = speech.size();
        speech.insert(speech.end(), sink.audio.begin(), sink.audio.end());
        classes.resize(speech.size(), kTrainRestClass);
        // Each phoneme lasts until the next one starts; phonemes of no length are passed over.
        for (std::size_t i = 0; i < sink.events.size(); ++i) {
            const int c = table.ClassOf(sink.events[i].mnemonic);
            const auto first = std::clamp<std::int64_t>(sink.events[i].sample, 0, std::int64_t(sink.audio.size()));
            const std::int64_t last = i + 1 < sink.events.size()
                                          ? std::clamp<std::int64_t>(sink.events[i + 1].sample, first, std::int64_t(sink.audio.size()))
                                          : std::int64_t(sink.audio.size());
            std::fill(classes.begin() + static_cast<std::ptrdiff_t>(base + std::size_t(first)),
                      classes.begin() + static_cast<std::ptrdiff_t>(base + std::size_t(last)), static_cast<std::uint8_t>(c));
        }
    }
    const auto trail = static_cast<std::size_t>(recipe.trailSeconds * m_rate);
    speech.resize(speech.size() + trail, 0.0);
    classes.resize(speech.size(), kTrainRestClass);

    TrainFinishRecording(speech, classes, recipe, noise, samples, sampleClasses);
}

void TrainFeatures(const std::vector<std::int16_t>& samples, std::vector<float>& frames, std::vector<int>& frameCentres) {
    frames.clear();
    frameCentres.clear();
    SpeechData data;
    ComputeFeatures(samples.data(), static_cast<int>(2 * samples.size()), data);
    const FrontEndFrames layout = GetFrontEndFrames();
    SpOpen(data);
    if (data.sampSize / 4 != kTrainVectorSize) {
        CloseSpeechData(data);
        throw std::runtime_error("the front end gives vectors of another size");
    }
    ObservationStreams streams;
    MakeStreams(streams, kTrainStreamWidths);
    frames.reserve(static_cast<std::size_t>(data.nSamples) * kTrainVectorSize);
    for (int t = 0; t < data.nSamples; ++t) {
        ReadObservation(data, t, streams);
        for (int s = 1; s <= streams.count; ++s)
            for (int i = 1; i <= streams.Stream(s).Length(); ++i) frames.push_back(streams.Stream(s)[i]);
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
        std::uint32_t count = kTrainChunkSamples;
        if (!source->Read(buffer.data(), count)) break;
        TrainChunk chunk;
        chunk.samples.assign(buffer.begin(), buffer.begin() + count);
        std::vector<int> centres;
        TrainFeatures(chunk.samples, chunk.frames, centres);
        for (const int centre : centres) {
            const std::int64_t at = (consumed + centre) * rate / std::int64_t(kTrainOutputRate);
            chunk.classes.push_back(sampleClasses[static_cast<std::size_t>(
                std::clamp<std::int64_t>(at, 0, std::int64_t(sampleClasses.size()) - 1))]);
        }
        consumed += count;
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}
