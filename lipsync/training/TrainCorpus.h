#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The trainer's speech: sentences drawn with a fixed seed from a word list, spoken by the speech
// synthesiser with its phoneme events, given noise, gain and silence, read back through the
// program's own sample source at 8000 Hz and turned into the recogniser's observation frames,
// each labelled with the mouth shape of the phoneme under its window's centre.

inline constexpr int kTrainClasses = 8;  // "A" .. "G" and "X", in the models' order
inline constexpr int kTrainRestClass = 7;
inline constexpr int kTrainVectorSize = 27;  // 8 + 8 + 8 + 3, in stream order
inline constexpr char kTrainClassLetters[] = "ABCDEFGX";

// Phoneme mnemonic to class index; an unknown mnemonic stops the program.
class TrainClassTable {
public:
    // Lines "mnemonic letter"; "#" starts a comment. Throws std::runtime_error on a bad line.
    static TrainClassTable Load(const std::string& path);
    [[nodiscard]] int ClassOf(const std::string& mnemonic) const;  // throws for an unknown one

private:
    std::map<std::string, int> m_classes;
};

// The words of a list file: blank-separated, "#" starts a comment.
[[nodiscard]] std::vector<std::string> LoadTrainWords(const std::string& path);

// Deterministic 64-bit generator (splitmix64), so that the corpus is the same on every library.
class TrainRandom {
public:
    explicit TrainRandom(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next();
    [[nodiscard]] int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    [[nodiscard]] double Uniform();  // [0, 1)
    [[nodiscard]] double Gaussian();

private:
    std::uint64_t m_state;
};

// How one recording is made.
struct TrainRecordingRecipe {
    std::vector<std::string> sentences;
    std::string voice;  // voice name with its variant, "en-us+f2"
    int rate = 175;     // words per minute
    int pitch = 50;     // 0 .. 100
    double leadSeconds = 0.0;
    double trailSeconds = 0.0;
    double gain = 1.0;
    int noiseKind = 0;  // 0 none, 1 white, 2 pink, 3 babble (other recordings' speech)
    double snrDb = 30.0;
    // The channel, applied to the spoken recording before its gain and noise.
    int pitchRange = 50;        // 0 .. 100, how far the pitch moves
    double endGain = -1.0;      // when not negative, the gain moves evenly from gain to this
    bool telephone = false;     // band limited to 300 .. 3400 Hz
    double roomSeconds = 0.0;   // reverberation time of a small room, 0 for none
    double roomWet = 0.0;       // share of the reverberated sound
    double equaliserHz = 0.0;   // centre of one peaking band, 0 for none
    double equaliserDb = 0.0;
    // The speaker: the recording resampled by this factor before anything else, so every
    // frequency (formants and pitch) is multiplied by it and every duration divided by it, as a
    // shorter or longer vocal tract would speak; 1 leaves it as spoken.
    double warp = 1.0;
};

// One chunk of a recording as the driver reads it: its 8000 Hz samples, the observation frames
// of the front end (kTrainVectorSize floats each, stream order) and the class of each frame.
struct TrainChunk {
    std::vector<std::int16_t> samples;
    std::vector<float> frames;
    std::vector<std::uint8_t> classes;
    [[nodiscard]] int FrameCount() const { return static_cast<int>(classes.size()); }
};

// The speech synthesiser, opened once per process.
class TrainSynthesiser {
public:
    TrainSynthesiser();
    [[nodiscard]] std::string Version() const { return m_version; }
    [[nodiscard]] int SampleRate() const { return m_rate; }
    // The recording at the synthesiser's rate and the class of each of its samples.
    void Speak(const TrainRecordingRecipe& recipe, const TrainClassTable& table, TrainRandom& noise,
               std::vector<std::int16_t>& samples, std::vector<std::uint8_t>& sampleClasses);

private:
    std::string m_version;
    int m_rate = 0;
};

// The last steps of every recording, whatever spoke it: the recipe's channel (equaliser band,
// telephone band, room), its gain, then its noise at its signal-to-noise ratio over the spoken
// samples (classes other than rest), rounded to 16 bits; speech and classes hold the recording
// with its silences, at rate samples a second. Babble is made of earlier recordings of the same
// rate, kept in the order they were finished, so it follows from the order of the recordings.
void TrainFinishRecording(std::vector<double>& speech, std::vector<std::uint8_t>& classes, int rate,
                          const TrainRecordingRecipe& recipe, TrainRandom& noise, std::vector<std::int16_t>& samples,
                          std::vector<std::uint8_t>& sampleClasses);

// Reads the recording through the program's sample source at 8000 Hz, 16 bits, mono, in chunks
// of at most 128000 samples as the lip-sync driver does, and computes the observation frames of
// each chunk; a recogniser memory manager must be current.
[[nodiscard]] std::vector<TrainChunk> TrainChunksOf(const std::vector<std::int16_t>& samples, int rate,
                                                    const std::vector<std::uint8_t>& sampleClasses);
// The observation frames of 8000 Hz samples; frameCentres gets each frame's centre sample.
void TrainFeatures(const std::vector<std::int16_t>& samples, std::vector<float>& frames, std::vector<int>& frameCentres);
