// Trains the eight mouth-shape models of the lip-sync recogniser from synthetic speech and
// writes them as the program's model file (eight blocks of 3823 floats, "A" to "G" and "X"),
// then holds them against held-out speech through the real recogniser.
//
// The corpus: sentences drawn with a fixed seed from the training word list, spoken by every
// voice family (each espeak-ng accent with its variants and, with --flite-classes, each flite
// voice) at 120 to 240 words per minute and pitch 20 to 80, three in four with white or pink
// noise at 30, 20 or 10 dB, all with a random gain and leading and trailing silence, until every
// class has its minimum of frames (--varied adds rates, pitch ranges, level changes and channel
// effects, --warp resamples each training recording as a shorter or longer vocal tract would
// speak it, --variants all speaks with every espeak-ng variant but the held-out one). The held-out set: sentences of the held-out words, an espeak-ng variant and a rate
// never used in training, at 20 dB. Everything follows from the seed and the synthesisers'
// versions; the threads only share out the classes.
//
// With --cross-validate REPORT it writes no models: it holds out each voice family in turn,
// trains on the recordings of the other families with the same recipe and scores the held-out
// family.
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncError.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/LipsyncModelEncoder.h"
#include "lipsync/models/LipsyncModelReader.h"
#include "lipsync/training/TrainCorpus.h"
#ifdef PV_TRAINER_FLITE
#include "lipsync/training/TrainFlite.h"
#endif
#include "lipsync/training/TrainEvaluate.h"
#include "lipsync/training/TrainModels.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kModelFloats = 3823;
constexpr std::size_t kSharedHeaderFloats = 31;
constexpr double kRecogniserSpeedGoal = 0.05;  // of real time
constexpr double kFrameGoal = 0.70, kRestGoal = 0.92, kAnimationGoal = 0.85;
constexpr int kHeldOutRate = 185;                 // words per minute; training uses multiples of 10
constexpr const char* kHeldOutVariant = "f5";     // never used in training
constexpr double kHeldOutSnr = 20.0;
constexpr int kSilenceSamples = 80000;            // 10 s at 8000 Hz

const char* const kTrainVoices[] = {"en-us", "en", "en-gb-scotland", "en-gb-x-rp", "en-029", "en-gb-x-gbclan"};
const char* const kTrainVariants[] = {"m1", "m2", "m3", "m4", "m5", "m6", "m7", "f1", "f2", "f3", "f4"};
// Every variant espeak-ng 1.51 ships but f5, which the held-out set and the spoken-sentence tests
// keep for themselves: the plain ones above, the Klatt ones and the named speakers.
const char* const kAllVariants[] = {
    "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "f1", "f2", "f3", "f4",
    "klatt", "klatt2", "klatt3", "klatt4", "klatt5", "klatt6",
    "Alex", "Alicia", "Andrea", "Andy", "Annie", "AnxiousAndy", "Demonic", "Denis", "Diogo", "Gene", "Gene2",
    "Henrique", "Hugo", "Jacky", "Lee", "Marco", "Mario", "Michael", "Mike", "Mr serious", "Nguyen",
    "RicishayMax", "RicishayMax2", "RicishayMax3", "Storm", "Tweaky", "UniRobot", "adam", "anika", "anikaRobot",
    "announcer", "antonio", "aunty", "belinda", "benjamin", "boris", "caleb", "croak", "david", "ed", "edward",
    "edward2", "fast", "grandma", "grandpa", "gustave", "iven", "iven2", "iven3", "iven4", "john", "kaukovalta",
    "linda", "marcelo", "max", "michel", "miguel", "norbert", "pablo", "paul", "pedro", "quincy", "rob", "robert",
    "robosoft", "robosoft2", "robosoft3", "robosoft4", "robosoft5", "robosoft6", "robosoft7", "robosoft8", "sandro",
    "shelby", "steph", "steph2", "steph3", "travis", "victor", "whisper", "whisperf", "zac"};

struct Arguments {
    std::string classes, trainWords, heldOutWords, output, note, golden, inputsHash;
    std::string fliteClasses;  // with it, flite's voices join the families
    std::string crossValidate;  // the report of a leave-one-family-out cross-validation
    TrainOptions options;
    int varied = 0;  // 0: none; 1: wider rates and pitch ranges, level changes, silences; 2: and the channel
    double warp = 0.0;         // with W > 0, every training recording resampled by a factor in 1 +- W
    bool warpCopy = false;     // the warped recording is a copy beside the one as spoken
    bool allVariants = false;  // training speech of every espeak-ng variant but the held-out one
    long long minFrames = 50000;
    int maxRecordings = 1000000;
    int heldOut = 80;
};

std::string Sentence(const std::vector<std::string>& words, TrainRandom& random) {
    const int count = 4 + random.Below(9);
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += (i == count / 2 && random.Below(4) == 0) ? ", " : " ";
        text += words[std::size_t(random.Below(int(words.size())))];
    }
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    static const char* const kEnds[] = {".", ".", ".", "?", "!"};
    return text + kEnds[random.Below(5)];
}

// A training variant of espeak-ng: one of the plain eleven or, with all, of every variant.
std::string TrainVariant(TrainRandom& random, bool all) {
    return all ? kAllVariants[random.Below(int(std::size(kAllVariants)))] : kTrainVariants[random.Below(11)];
}

// The speaker's warp of a training recording, drawn last: a factor evenly in 1 +- warp.
void WarpRecipe(TrainRecordingRecipe& r, TrainRandom& random, double warp) {
    if (warp > 0.0) r.warp = 1.0 - warp + 2.0 * warp * random.Uniform();
}

// A training recording's rate, pitch, silences, level and noise, drawn in this order.
void DrawDelivery(TrainRecordingRecipe& r, TrainRandom& random) {
    r.rate = 120 + 10 * random.Below(13);
    r.pitch = 20 + random.Below(61);
    r.leadSeconds = 0.1 + random.Uniform();
    r.trailSeconds = 0.1 + random.Uniform();
    r.gain = 0.25 + 0.75 * random.Uniform();
    if (random.Below(4) != 0) {
        r.noiseKind = 1 + random.Below(2);
        static const double kSnrs[] = {30.0, 20.0, 10.0};
        r.snrDb = kSnrs[random.Below(3)];
    }
}

TrainRecordingRecipe TrainingRecipe(const std::vector<std::string>& words, TrainRandom& random, bool allVariants) {
    TrainRecordingRecipe r;
    const int sentences = 1 + random.Below(3);
    for (int i = 0; i < sentences; ++i) r.sentences.push_back(Sentence(words, random));
    r.voice = std::string(kTrainVoices[random.Below(6)]) + "+" + TrainVariant(random, allVariants);
    DrawDelivery(r, random);
    return r;
}

TrainRecordingRecipe HeldOutRecipe(const std::vector<std::string>& words, TrainRandom& random, int index) {
    TrainRecordingRecipe r;
    r.sentences.push_back(Sentence(words, random));
    r.voice = std::string(kTrainVoices[random.Below(6)]) + "+" + kHeldOutVariant;
    r.rate = kHeldOutRate;
    r.pitch = 20 + random.Below(61);
    r.leadSeconds = 0.1 + 0.5 * random.Uniform();
    r.trailSeconds = 0.1 + 0.5 * random.Uniform();
    r.gain = 0.25 + 0.75 * random.Uniform();
    r.noiseKind = 1 + index % 2;
    r.snrDb = kHeldOutSnr;
    return r;
}

// The bigram of the recogniser's base data: probabilities [from][to] over A..G, X, ENTER, EXIT.
std::vector<std::vector<float>> BaseBigram() {
    std::istringstream stream;
    LipsyncDataProvider().Open("bigram", stream);
    const std::string bytes = stream.str();
    std::vector<float> f(bytes.size() / 4);
    std::memcpy(f.data(), bytes.data(), f.size() * 4);
    const auto n = static_cast<std::size_t>(f.at(0));
    std::vector<std::vector<float>> rows(n, std::vector<float>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) rows[i][j] = f.at(1 + i * (n + 1) + 1 + j);
    return rows;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string Percent(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", 100.0 * x);
    return text;
}

Arguments ParseArguments(int argc, char** argv) {
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (i + 1 >= argc) throw std::runtime_error("no value after " + key);
        const std::string value = argv[++i];
        if (key == "--classes") a.classes = value;
        else if (key == "--train-words") a.trainWords = value;
        else if (key == "--heldout-words") a.heldOutWords = value;
        else if (key == "--output") a.output = value;
        else if (key == "--note") a.note = value;
        else if (key == "--golden") a.golden = value;
        else if (key == "--inputs-hash") a.inputsHash = value;
        else if (key == "--seed") a.options.seed = std::stoull(value);
        else if (key == "--threads") a.options.threads = std::clamp(std::stoi(value), 1, 64);
        else if (key == "--passes") a.options.passes = std::max(0, std::stoi(value));
        else if (key == "--floor") a.options.floor = std::clamp(std::stod(value), 1e-6, 1.0);
        else if (key == "--grow-every") a.options.growEvery = std::max(0, std::stoi(value));
        else if (key == "--min-segment") a.options.minSegment = std::max(1, std::stoi(value));
        else if (key == "--varied") a.varied = std::clamp(std::stoi(value), 0, 2);
        else if (key == "--warp") a.warp = std::clamp(std::stod(value), 0.0, 0.5);
        else if (key == "--warp-copy") a.warpCopy = std::stoi(value) != 0;
        else if (key == "--variants") {
            if (value != "all" && value != "plain") throw std::runtime_error("--variants takes all or plain");
            a.allVariants = value == "all";
        }
        else if (key == "--min-frames") a.minFrames = std::stoll(value);
        else if (key == "--max-recordings") a.maxRecordings = std::max(1, std::stoi(value));
        else if (key == "--heldout") a.heldOut = std::max(1, std::stoi(value));
        else if (key == "--flite-classes") a.fliteClasses = value;
        else if (key == "--cross-validate") a.crossValidate = value;
        else throw std::runtime_error("unknown option " + key);
    }
    if (a.classes.empty() || a.trainWords.empty() || a.heldOutWords.empty() || (a.output.empty() && a.crossValidate.empty()))
        throw std::runtime_error("usage: pv_lipsync_train --classes FILE --train-words FILE --heldout-words FILE --output FILE "
                                 "[--note FILE] [--golden PREFIX] [--seed N] [--threads N] [--passes N] [--min-frames N] "
                                 "[--max-recordings N] [--heldout N] [--inputs-hash TEXT] [--flite-classes FILE] "
                                 "[--floor X] [--grow-every N] [--min-segment N] [--varied 0|1|2] [--warp W] [--warp-copy 0|1] [--variants all|plain] "
                                 "[--cross-validate REPORT]");
    return a;
}

// Every block through the reader and its checks, then all eight as the recogniser loads them:
// file gets the model file, provider serves the blocks by name.
void ProvideModels(const std::vector<TrainClassModel>& models, std::string& file, TrainModelProvider& provider) {
    {
        LipsyncMemoryManager manager;
        std::vector<float> header;
        for (int c = 0; c < kTrainClasses; ++c) {
            TrainModelProvider source;
            source.Set("trained", HMMDefBytes(TrainDefinitionFloats(models[std::size_t(c)])));
            HMMDef hmm;
            HOpen("trained", source, hmm);
            const std::vector<float> floats = EncodeHMMDef(hmm);
            if (floats.size() != kModelFloats)
                throw std::runtime_error("model " + std::string(1, kTrainClassLetters[c]) + " has " + std::to_string(floats.size()) + " floats");
            if (c == 0) header.assign(floats.begin(), floats.begin() + kSharedHeaderFloats);
            if (!std::equal(header.begin(), header.end(), floats.begin()))
                throw std::runtime_error("the models' first floats differ");
            const std::string block = HMMDefBytes(floats);
            HMMDef again;
            source.Set("encoded", block);
            HOpen("encoded", source, again);
            provider.Set(std::string(1, kTrainClassLetters[c]), block);
            file += block;
        }
    }
    { TrainRecogniserRun check(provider); }
}

// ---- Voice families: each espeak-ng accent with all its variants, each flite voice.

// A family of voices: one accent of espeak-ng with every variant, or one voice of flite.
struct VoiceFamily {
    std::string name;
    bool flite = false;
};

constexpr double kFamilyAnimationGoal = 0.88, kFamilyFrameGoal = 0.75, kFamilyRestGoal = 0.95;
constexpr double kMeanAnimationGoal = 0.90;
constexpr double kInformationSnrs[] = {kHeldOutSnr, -1.0, 10.0};  // -1: clean

// More varied speech for a training recording, drawn after the rest of its recipe. Level 1, the
// speaking: one in six slow (80 to 110 words per minute) and one in six very fast (250 to 350),
// any pitch range, one in three with its level moving, one in four with longer silences. Level
// 2 adds the channel: one in four in the telephone band, one in three in a small room, one in
// three through one equaliser band, and a third of the noisy ones with babble. Both levels draw
// the same numbers, so level 2 speaks what level 1 speaks.
void VaryRecipe(TrainRecordingRecipe& r, TrainRandom& random, int level) {
    const int speed = random.Below(6), slow = random.Below(4), fast = random.Below(11);
    const int range = 10 + random.Below(91);
    const bool moving = random.Below(3) == 0;
    const double endGain = 0.25 + 0.75 * random.Uniform();
    const bool longer = random.Below(4) == 0;
    const double lead = 1.5 * random.Uniform(), trail = 1.5 * random.Uniform();
    const bool telephone = random.Below(4) == 0, room = random.Below(3) == 0, equaliser = random.Below(3) == 0;
    const double roomSeconds = 0.15 + 0.35 * random.Uniform(), roomWet = 0.2 + 0.4 * random.Uniform();
    const double equaliserHz = 300.0 * std::pow(10.0, random.Uniform()), equaliserDb = -10.0 + 20.0 * random.Uniform();
    const bool babble = random.Below(3) == 0;
    if (level < 1) return;
    if (speed == 0) r.rate = 80 + 10 * slow;
    if (speed == 1) r.rate = 250 + 10 * fast;
    r.pitchRange = range;
    if (moving) r.endGain = endGain;
    if (longer) r.leadSeconds += lead, r.trailSeconds += trail;
    if (level < 2) return;
    r.telephone = telephone;
    if (room) r.roomSeconds = roomSeconds, r.roomWet = roomWet;
    if (equaliser) r.equaliserHz = equaliserHz, r.equaliserDb = equaliserDb;
    if (r.noiseKind != 0 && babble) r.noiseKind = 3;
}

// A training recording of the families; draws from the generator as TrainingRecipe does.
TrainRecordingRecipe FamilyRecipe(const std::vector<std::string>& words, TrainRandom& random,
                                  const std::vector<VoiceFamily>& families, int& family, const Arguments& args) {
    TrainRecordingRecipe r;
    const int sentences = 1 + random.Below(3);
    for (int i = 0; i < sentences; ++i) r.sentences.push_back(Sentence(words, random));
    family = random.Below(int(families.size()));
    const std::string variant = TrainVariant(random, args.allVariants);
    r.voice = families[std::size_t(family)].flite ? families[std::size_t(family)].name
                                                  : families[std::size_t(family)].name + "+" + variant;
    DrawDelivery(r, random);
    if (args.varied > 0) VaryRecipe(r, random, args.varied);
    WarpRecipe(r, random, args.warp);
    return r;
}

// The recordings a training recipe gives: itself, or with a warped copy, itself as spoken and
// the copy.
std::vector<TrainRecordingRecipe> Takes(const TrainRecordingRecipe& recipe, const Arguments& args) {
    if (!args.warpCopy || recipe.warp == 1.0) return {recipe};
    TrainRecordingRecipe spoken = recipe;
    spoken.warp = 1.0;
    return {spoken, recipe};
}

// A held-out recording of one family: held-out words, any variant, a rate never trained on.
TrainRecordingRecipe FamilyHeldOutRecipe(const std::vector<std::string>& words, TrainRandom& random,
                                         const VoiceFamily& family, int index, double snr) {
    TrainRecordingRecipe r;
    r.sentences.push_back(Sentence(words, random));
    const std::string variant = kTrainVariants[random.Below(11)];
    r.voice = family.flite ? family.name : family.name + "+" + variant;
    r.rate = kHeldOutRate;
    r.pitch = 20 + random.Below(61);
    r.leadSeconds = 0.1 + 0.5 * random.Uniform();
    r.trailSeconds = 0.1 + 0.5 * random.Uniform();
    r.gain = 0.25 + 0.75 * random.Uniform();
    r.noiseKind = snr < 0.0 ? 0 : 1 + index % 2;
    r.snrDb = snr < 0.0 ? 30.0 : snr;
    return r;
}

// Speaks with whichever synthesiser holds the family's voice; returns the recording's rate.
class FamilySpeaker {
public:
    explicit FamilySpeaker(const Arguments& args) : m_table(TrainClassTable::Load(args.classes)) {
        if (args.fliteClasses.empty()) return;
#ifdef PV_TRAINER_FLITE
        m_fliteTable = TrainClassTable::Load(args.fliteClasses);
        m_flite = std::make_unique<TrainFliteSynthesiser>();
#else
        throw std::runtime_error("this trainer was built without flite");
#endif
    }
    int Speak(const VoiceFamily& family, const TrainRecordingRecipe& recipe, TrainRandom& noise,
              std::vector<std::int16_t>& samples, std::vector<std::uint8_t>& classes) {
#ifdef PV_TRAINER_FLITE
        if (family.flite) return m_flite->Speak(recipe, m_fliteTable, noise, samples, classes);
#endif
        m_espeak.Speak(recipe, m_table, noise, samples, classes);
        return m_espeak.SampleRate();
    }
    [[nodiscard]] std::string EspeakVersion() const { return m_espeak.Version(); }
    [[nodiscard]] std::string FliteVersion() const {
#ifdef PV_TRAINER_FLITE
        if (m_flite) return m_flite->Version();
#endif
        return {};
    }
    [[nodiscard]] std::string Versions() const {
        std::string text = "espeak-ng " + m_espeak.Version();
#ifdef PV_TRAINER_FLITE
        if (m_flite) text += ", flite " + m_flite->Version();
#endif
        return text;
    }
    [[nodiscard]] bool HasFlite() const {
#ifdef PV_TRAINER_FLITE
        return m_flite != nullptr;
#else
        return false;
#endif
    }

private:
    TrainClassTable m_table;
    TrainSynthesiser m_espeak;
#ifdef PV_TRAINER_FLITE
    TrainClassTable m_fliteTable;
    std::unique_ptr<TrainFliteSynthesiser> m_flite;
#endif
};

std::vector<VoiceFamily> Families(const FamilySpeaker& speaker) {
    std::vector<VoiceFamily> families;
    for (const char* voice : kTrainVoices) families.push_back({voice, false});
#ifdef PV_TRAINER_FLITE
    if (speaker.HasFlite())
        for (const std::string& voice : TrainFliteSynthesiser::VoiceNames()) families.push_back({voice, true});
#else
    (void)speaker;
#endif
    return families;
}

int Run(const Arguments& args) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string> trainWords = LoadTrainWords(args.trainWords);
    const std::vector<std::string> heldOutWords = LoadTrainWords(args.heldOutWords);
    FamilySpeaker speaker(args);
    const std::vector<VoiceFamily> families = Families(speaker);
    std::printf("speech synthesisers %s, seed %llu, %d threads\n", speaker.Versions().c_str(),
                static_cast<unsigned long long>(args.options.seed), args.options.threads);

    // The corpus.
    TrainFrames data;
    std::vector<TrainHeldOutChunk> heldOut;
    long long classFrames[kTrainClasses] = {};
    long long transitions[10][10] = {};  // A..G, X, ENTER, EXIT as the bigram orders them
    int recordings = 0;
    double seconds = 0.0;
    {
        LipsyncMemoryManager manager;
        TrainRandom random(args.options.seed);
        TrainRandom noise(args.options.seed ^ 0x5bd1e995ULL);
        std::vector<std::int16_t> samples;
        std::vector<std::uint8_t> sampleClasses;
        while (recordings < args.maxRecordings &&
               *std::min_element(classFrames, classFrames + kTrainClasses) < args.minFrames) {
            // With flite, every family as the cross-validation trains on them; without, the
            // espeak-ng recipe of the first models.
            int family = 0;
            TrainRecordingRecipe recipe;
            if (speaker.HasFlite()) {
                recipe = FamilyRecipe(trainWords, random, families, family, args);
            } else {
                recipe = TrainingRecipe(trainWords, random, args.allVariants);
                if (args.varied > 0) VaryRecipe(recipe, random, args.varied);
                WarpRecipe(recipe, random, args.warp);
            }
            const VoiceFamily voice = speaker.HasFlite() ? families[std::size_t(family)] : VoiceFamily{"", false};
            const std::vector<TrainRecordingRecipe> takes = Takes(recipe, args);
            for (std::size_t k = 0; k < takes.size(); ++k) {
                const bool copy = k > 0;  // counts for no class's minimum
                const int rate = speaker.Speak(voice, takes[k], noise, samples, sampleClasses);
                if (!copy) ++recordings, seconds += double(samples.size()) / rate;
                for (const TrainChunk& chunk : TrainChunksOf(samples, rate, sampleClasses)) {
                    int previous = 8;  // ENTER
                    for (const std::uint8_t c : chunk.classes) {
                        if (!copy) ++classFrames[c];
                        if (c != previous) ++transitions[previous][c], previous = c;
                    }
                    ++transitions[previous][9];
                    data.Add(chunk);
                }
            }
            if (recordings % 500 == 0) {
                std::printf("%d recordings, %.0f s:", recordings, seconds);
                for (int c = 0; c < kTrainClasses; ++c) std::printf(" %c %lld", kTrainClassLetters[c], classFrames[c]);
                std::printf("\n");
                std::fflush(stdout);
            }
        }
        // The held-out set has generators of its own, so it is the same whatever the corpus size.
        TrainRandom heldOutRandom(args.options.seed * 7919ULL + 17ULL);
        TrainRandom heldOutNoise(args.options.seed * 104729ULL + 29ULL);
        for (int i = 0; i < args.heldOut; ++i) {
            const int rate = speaker.Speak({"", false}, HeldOutRecipe(heldOutWords, heldOutRandom, i), heldOutNoise, samples, sampleClasses);
            for (TrainChunk& chunk : TrainChunksOf(samples, rate, sampleClasses))
                heldOut.push_back({std::move(chunk.samples), std::move(chunk.classes)});
        }
    }
    std::printf("corpus: %d recordings, %.0f s of speech, %zu frames:", recordings, seconds, data.FrameCount());
    for (int c = 0; c < kTrainClasses; ++c) std::printf(" %c %lld", kTrainClassLetters[c], classFrames[c]);
    std::printf("\n");
    const auto bigram = BaseBigram();
    static const char* const kBigramNames[] = {"A", "B", "C", "D", "E", "F", "G", "X", "ENTER", "EXIT"};
    long long forbidden = 0, all = 0;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            all += transitions[i][j];
            if (bigram[std::size_t(i)][std::size_t(j)] <= 0.0f) forbidden += transitions[i][j];
        }
    std::printf("reference transitions the bigram forbids: %lld of %lld\n", forbidden, all);
    std::printf("bigram of the references (for information):\n");
    for (int i = 0; i < 10; ++i) {
        long long row = 0;
        for (int j = 0; j < 10; ++j) row += transitions[i][j];
        std::printf("%-6s", kBigramNames[i]);
        for (int j = 0; j < 10; ++j) std::printf(" %.4f", row == 0 ? (i == j ? 1.0 : 0.0) : double(transitions[i][j]) / double(row));
        std::printf("\n");
    }
    if (*std::min_element(classFrames, classFrames + kTrainClasses) < args.minFrames)
        std::printf("warning: a class has fewer than %lld frames\n", args.minFrames);
    const double corpusSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("corpus made in %.0f s\n", corpusSeconds);
    std::fflush(stdout);

    // Training.
    const std::vector<TrainClassModel> models = TrainAllModels(data, args.options);

    std::string file;
    TrainModelProvider provider;
    ProvideModels(models, file, provider);
    WriteBytes(args.output, file);
    std::printf("wrote %s (%zu bytes)\n", args.output.c_str(), file.size());

    // The held-out figures.
    const TrainEvaluation e = TrainEvaluate(provider, heldOut);
    std::ostringstream report;
    report << "held-out set: " << heldOut.size() << " chunks, " << std::lround(e.audioSeconds) << " s, variant "
           << kHeldOutVariant << ", " << kHeldOutRate << " words per minute, " << kHeldOutSnr << " dB noise\n";
    report << "confusion of 10-ms frames (rows reference, columns recognised):\n     ";
    for (int h = 0; h < kTrainClasses; ++h) report << "       " << kTrainClassLetters[h];
    report << "\n";
    for (int r = 0; r < kTrainClasses; ++r) {
        report << "  " << kTrainClassLetters[r] << "  ";
        for (int h = 0; h < kTrainClasses; ++h) {
            char cell[16];
            std::snprintf(cell, sizeof cell, " %7lld", e.confusion[r][h]);
            report << cell;
        }
        report << "\n";
    }
    const auto goal = [](double value, double target) { return value >= target ? " (goal met)" : " (below the goal)"; };
    report << "10-ms frames on the eight codes: " << Percent(e.frameAgreement) << ", goal " << Percent(kFrameGoal) << goal(e.frameAgreement, kFrameGoal) << "\n";
    report << "10-ms frames on rest against speech: " << Percent(e.restAgreement) << ", goal " << Percent(kRestGoal) << goal(e.restAgreement, kRestGoal) << "\n";
    report << "24-fps frames equal to the reference there or beside: " << Percent(e.animationAgreement) << ", goal "
           << Percent(kAnimationGoal) << goal(e.animationAgreement, kAnimationGoal) << "\n";
    char speed[300];
    std::snprintf(speed, sizeof speed,
                  "recogniser (front end and decoder) %.4f x real time in processor time of one core (goal below %.2f%s; "
                  "%.4f x by the wall clock on the shared machine), front end alone %.4f x real time\n",
                  e.recogniserSeconds / e.audioSeconds, kRecogniserSpeedGoal,
                  e.recogniserSeconds / e.audioSeconds < kRecogniserSpeedGoal ? ", met" : ", not met",
                  e.recogniserWallSeconds / e.audioSeconds, e.frontEndSeconds / e.audioSeconds);
    report << speed;

    // Ten seconds of silence, and one held-out sentence twice, each in a run of its own.
    std::vector<int> silence;
    {
        TrainRecogniserRun run(provider);
        double unused = 0.0;
        silence = TrainLabelClasses(run.Recognise(std::vector<std::int16_t>(kSilenceSamples, 0), unused));
    }
    const bool onlyRest = !silence.empty() && std::all_of(silence.begin(), silence.end(), [](int c) { return c == kTrainRestClass; });
    report << "10 s of silence: " << (onlyRest ? "only X" : "NOT only X") << "\n";
    std::vector<std::vector<int>> tracks;
    for (int i = 0; i < 2; ++i) {
        TrainRecogniserRun run(provider);
        double unused = 0.0;
        tracks.push_back(TrainLabelsToFrames(run.Recognise(heldOut.front().samples, unused), 24.0f));
    }
    report << "one held-out sentence twice: " << (tracks[0] == tracks[1] ? "the same track" : "DIFFERENT tracks") << "\n";
    if (!args.golden.empty()) {
        std::string raw(heldOut.front().samples.size() * 2, '\0');
        for (std::size_t i = 0; i < heldOut.front().samples.size(); ++i) {
            const auto v = static_cast<std::uint16_t>(heldOut.front().samples[i]);
            raw[2 * i] = static_cast<char>(v & 0xff);
            raw[2 * i + 1] = static_cast<char>(v >> 8);
        }
        WriteBytes(args.golden + ".raw", raw);
        std::string codes;
        for (const int c : tracks[0]) codes += std::to_string(c) + "\n";
        WriteBytes(args.golden + ".codes", codes);
    }
    const double runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s", report.str().c_str());
    std::printf("run time %.0f s\n", runSeconds);

    if (!args.note.empty()) {
        std::ostringstream note;
        note << "speech synthesiser: " << speaker.EspeakVersion() << "\n";
        if (speaker.HasFlite()) note << "flite: " << speaker.FliteVersion() << "\n";
        note << "seed: " << args.options.seed << "\n";
        note << "inputs: " << args.inputsHash << "\n";
        note << "corpus: " << recordings << " recordings, " << std::lround(seconds) << " s, " << data.FrameCount() << " frames (";
        for (int c = 0; c < kTrainClasses; ++c) note << (c ? " " : "") << kTrainClassLetters[c] << " " << classFrames[c];
        note << ")\n";
        note << "passes: " << args.options.passes << ", threads: " << args.options.threads << "\n";
        note << "eigenvalue floor: " << args.options.floor << ", grow every: " << args.options.growEvery
             << ", min segment: " << args.options.minSegment << ", varied speech: " << args.varied << ", warp: " << args.warp
             << ", variants: " << (args.allVariants ? "all" : "plain") << "\n";
        note << "reference transitions the bigram forbids: " << forbidden << " of " << all << "\n";
        note << "run time of the trainer: " << std::lround(runSeconds) << " s (corpus " << std::lround(corpusSeconds) << " s)\n";
        note << report.str();
        WriteBytes(args.note, note.str());
    }
    return 0;
}

// ---- Leave one family out.

struct FamilyChunk {
    int family = 0;
    TrainChunk chunk;  // without its samples
};

// Holds out each family in turn, trains on the others with the recipe of the shipped models
// and scores the held-out family on held-out words, at 20 dB and, for information, clean and at
// 10 dB. The corpus of all families is made once; each fold trains on its recordings of the
// other families.
int CrossValidate(const Arguments& args) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string> trainWords = LoadTrainWords(args.trainWords);
    const std::vector<std::string> heldOutWords = LoadTrainWords(args.heldOutWords);
    FamilySpeaker speaker(args);
    const std::vector<VoiceFamily> families = Families(speaker);
    const int heldOutPerFamily = std::max(1, args.heldOut / int(families.size()));
    std::printf("cross-validation over %zu families (%s), seed %llu, %d held-out recordings each\n", families.size(),
                speaker.Versions().c_str(), static_cast<unsigned long long>(args.options.seed), heldOutPerFamily);

    std::vector<FamilyChunk> corpus;
    std::vector<std::vector<std::vector<TrainHeldOutChunk>>> heldOut(families.size());  // [family][snr]
    long long classFrames[kTrainClasses] = {};
    int recordings = 0;
    double seconds = 0.0;
    {
        LipsyncMemoryManager manager;
        TrainRandom random(args.options.seed);
        TrainRandom noise(args.options.seed ^ 0x5bd1e995ULL);
        std::vector<std::int16_t> samples;
        std::vector<std::uint8_t> sampleClasses;
        while (recordings < args.maxRecordings &&
               *std::min_element(classFrames, classFrames + kTrainClasses) < args.minFrames) {
            int family = 0;
            const TrainRecordingRecipe recipe = FamilyRecipe(trainWords, random, families, family, args);
            const std::vector<TrainRecordingRecipe> takes = Takes(recipe, args);
            for (std::size_t k = 0; k < takes.size(); ++k) {
                const bool copy = k > 0;  // counts for no class's minimum
                const int rate = speaker.Speak(families[std::size_t(family)], takes[k], noise, samples, sampleClasses);
                if (!copy) ++recordings, seconds += double(samples.size()) / rate;
                for (TrainChunk& chunk : TrainChunksOf(samples, rate, sampleClasses)) {
                    if (!copy)
                        for (const std::uint8_t c : chunk.classes) ++classFrames[c];
                    chunk.samples.clear();
                    corpus.push_back({family, std::move(chunk)});
                }
            }
        }
        for (std::size_t f = 0; f < families.size(); ++f)
            for (const double snr : kInformationSnrs) {
                // The same sentences and voices at every noise level.
                TrainRandom heldOutRandom(args.options.seed * 7919ULL + 17ULL + f);
                TrainRandom heldOutNoise(args.options.seed * 104729ULL + 29ULL + f);
                std::vector<TrainHeldOutChunk> set;
                for (int i = 0; i < heldOutPerFamily; ++i) {
                    const int rate = speaker.Speak(families[f], FamilyHeldOutRecipe(heldOutWords, heldOutRandom, families[f], i, snr),
                                                   heldOutNoise, samples, sampleClasses);
                    for (TrainChunk& chunk : TrainChunksOf(samples, rate, sampleClasses))
                        set.push_back({std::move(chunk.samples), std::move(chunk.classes)});
                }
                heldOut[f].push_back(std::move(set));
            }
    }
    std::printf("corpus: %d recordings, %.0f s, %zu chunks:", recordings, seconds, corpus.size());
    for (int c = 0; c < kTrainClasses; ++c) std::printf(" %c %lld", kTrainClassLetters[c], classFrames[c]);
    std::printf("\n");
    std::fflush(stdout);

    std::ostringstream table;
    table << "leave-one-family-out cross-validation: " << speaker.Versions() << ", seed " << args.options.seed << ", "
          << families.size() << " families, corpus of all families " << recordings << " recordings, " << std::lround(seconds)
          << " s (min-frames " << args.minFrames << (args.varied > 0 ? ", varied speech " + std::to_string(args.varied) : std::string()) << "), passes " << args.options.passes
          << ", floor " << args.options.floor << ", grow every " << args.options.growEvery << ", min segment "
          << args.options.minSegment << ", warp " << args.warp << (args.warpCopy ? " (copies)" : "") << ", variants " << (args.allVariants ? "all" : "plain") << ", "
          << heldOutPerFamily
          << " held-out recordings per family at " << kHeldOutRate << " words per minute\n";
    table << "held-out family       | 20 dB: 8 codes  rest   24 fps+-1 | clean: 24 fps+-1 | 10 dB: 24 fps+-1\n";
    double sumAnimation = 0.0;
    bool allMet = true;
    for (std::size_t f = 0; f < families.size(); ++f) {
        TrainFrames data;
        for (const FamilyChunk& c : corpus)
            if (c.family != int(f)) data.Add(c.chunk);
        const std::vector<TrainClassModel> models = TrainAllModels(data, args.options);
        std::string file;
        TrainModelProvider provider;
        ProvideModels(models, file, provider);
        TrainEvaluation e[3];
        for (int k = 0; k < 3; ++k) e[k] = TrainEvaluate(provider, heldOut[f][std::size_t(k)]);
        const bool met = e[0].animationAgreement >= kFamilyAnimationGoal && e[0].frameAgreement >= kFamilyFrameGoal &&
                         e[0].restAgreement >= kFamilyRestGoal;
        allMet = allMet && met;
        sumAnimation += e[0].animationAgreement;
        char row[256];
        std::snprintf(row, sizeof row, "%-6s %-14s |        %5.1f %%  %5.1f %%  %5.1f %%   |         %5.1f %% |         %5.1f %%%s\n",
                      families[f].flite ? "flite" : "espeak", families[f].name.c_str(), 100.0 * e[0].frameAgreement,
                      100.0 * e[0].restAgreement, 100.0 * e[0].animationAgreement, 100.0 * e[1].animationAgreement,
                      100.0 * e[2].animationAgreement, met ? "" : "  (below a goal)");
        table << row;
        std::printf("%s", row);
        std::fflush(stdout);
    }
    const double mean = sumAnimation / double(families.size());
    table << "goals at 20 dB on every family: 8 codes " << Percent(kFamilyFrameGoal) << ", rest " << Percent(kFamilyRestGoal)
          << ", 24 fps+-1 " << Percent(kFamilyAnimationGoal) << (allMet ? " (met)" : " (NOT met on every family)") << "\n";
    table << "mean over families, 24 fps+-1 at 20 dB: " << Percent(mean) << ", goal " << Percent(kMeanAnimationGoal)
          << (mean >= kMeanAnimationGoal ? " (met)" : " (below the goal)") << "\n";
    table << "run time " << std::lround(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()) << " s\n";
    std::printf("%s", table.str().c_str());
    WriteBytes(args.crossValidate, table.str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Arguments args = ParseArguments(argc, argv);
        return args.crossValidate.empty() ? Run(args) : CrossValidate(args);
    } catch (const LipsyncError& error) {
        std::fprintf(stderr, "recogniser error %d: %s\n", error.GetCode(), error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}
