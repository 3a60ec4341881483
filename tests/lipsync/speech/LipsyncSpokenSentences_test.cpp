#include "lipsync/analysis/LipsyncClipRecogniser.h"
#include "lipsync/analysis/LipsyncLabelsToFrames.h"
#include "lipsync/training/TrainCorpus.h"
#include "tests/lipsync/LipsyncClipSupport.h"

#include "scene/LipsyncComputeClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// The lip-sync analysis on sentences that the speech synthesiser speaks now, of words the models
// never heard in training, read through a sound clip as the program reads any sound. The
// reference is the mouth shapes of the phonemes the synthesiser reported, turned into frames at
// each rate as the analysis turns its labels. A recognised frame counts as right when the
// reference has its shape there or one frame before or after: shapes that change a frame early
// or late are not wrong.

namespace lipsync_spoken_sentences_test {

using namespace lipsync_clip_support;

constexpr double kGoodEnough = 0.85;   // of the frames, right within a frame
constexpr double kDriftAllowed = 0.05;  // between the first and the last ten seconds of a long clip
constexpr const char* kVoice = "en-us+f5";  // a variant the trainer keeps for its held-out set
constexpr double kUnitsPerSecond = 1e7;     // label durations count 100-ns units
constexpr std::size_t kFramesShort = 2;     // the last observation ends a window's length before the sound

const char* const kSentences[] = {
    "The jaguar and the kitten found a lantern in the jungle.",
    "My nephew ate a peanut sandwich under the umbrella.",
    "Suddenly the walrus began to juggle a dozen pebbles.",
    "A famous penguin explored the palace with a violet ribbon.",
    "The hedgehog delivered honey to the hospital on Monday.",
    "Quietly the raccoon opened the drawer and took a nickel.",
    "Imagine a zebra riding a ferry across the enormous harbour.",
    "The visitor gave the monkey a mushroom and a melon.",
};

// One recording: samples at the synthesiser's rate and the mouth class of each sample.
struct Spoken {
    std::vector<std::int16_t> samples;
    std::vector<std::uint8_t> classes;
    int rate = 0;
    [[nodiscard]] double Seconds() const { return static_cast<double>(samples.size()) / rate; }
};

class SpokenSentences : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        synthesiser = new TrainSynthesiser();
        table = new TrainClassTable(TrainClassTable::Load(std::string(PV_LIPSYNC_TRAINING_DIR) + "/mouth-classes.txt"));
    }
    static void TearDownTestSuite() {
        delete synthesiser;
        delete table;
    }

    SpokenSentences() { previous = LipsyncSetRecognizer(&LipsyncRecogniseClip); }
    ~SpokenSentences() override { (void)LipsyncSetRecognizer(std::move(previous)); }

    // The sentences, from the first, until the recording lasts at least `seconds`.
    static Spoken Speak(double seconds, int first = 0) {
        TrainRecordingRecipe recipe;
        recipe.voice = kVoice;
        recipe.rate = 175;
        recipe.pitch = 50;
        recipe.leadSeconds = 0.4;
        recipe.trailSeconds = 0.4;
        recipe.gain = 0.6;
        const double perSentence = 3.0;
        for (int i = first; static_cast<double>(recipe.sentences.size()) * perSentence < seconds; ++i)
            recipe.sentences.emplace_back(kSentences[i % std::size(kSentences)]);
        Spoken spoken;
        TrainRandom noise(1);
        synthesiser->Speak(recipe, *table, noise, spoken.samples, spoken.classes);
        spoken.rate = synthesiser->SampleRate();
        return spoken;
    }

    // The reference code (1..8) of each animation frame of the recording: the synthesiser's
    // phonemes as labels, turned into frames as the analysis turns its labels into frames.
    static std::vector<int> Reference(const Spoken& spoken, double fps) {
        std::vector<LipsyncLabel> labels;
        std::int64_t done = 0;  // 100-ns units
        for (std::size_t first = 0; first < spoken.classes.size();) {
            std::size_t last = first;
            while (last < spoken.classes.size() && spoken.classes[last] == spoken.classes[first]) ++last;
            const auto end = static_cast<std::int64_t>(std::llround(static_cast<double>(last) * kUnitsPerSecond / spoken.rate));
            labels.push_back({kTrainClassLetters[spoken.classes[first]], end - done});
            done = end;
            first = last;
        }
        std::vector<int> codes;
        LabelsToFrames(labels, static_cast<float>(fps), codes);
        return codes;
    }

    // The codes the analysis gives the recording's clip, `loops` times played, at fps.
    static std::vector<int> Analyse(const Spoken& spoken, double fps, int loops = 1) {
        const auto seconds = static_cast<float>(spoken.Seconds());
        const auto frames = static_cast<std::int32_t>(seconds * loops * fps) + 2;
        AS_SoundClip clip = ClipOf(SoundOf(WaveBytes(spoken.samples, static_cast<std::uint32_t>(spoken.rate))), 0.0f,
                                   seconds, 0, frames, loops);
        RecordingProgress progress;
        LipsyncComputeClip(clip, fps, progress);
        return {clip.GetCodes().begin(), clip.GetCodes().end()};
    }

    static TrainSynthesiser* synthesiser;
    static TrainClassTable* table;
    LipsyncRecognizer previous;
};

TrainSynthesiser* SpokenSentences::synthesiser = nullptr;
TrainClassTable* SpokenSentences::table = nullptr;

// The share of frames [first, last) right within a frame.
double Agreement(const std::vector<int>& codes, const std::vector<int>& reference, std::size_t first, std::size_t last) {
    last = std::min({last, codes.size(), reference.size()});
    if (first >= last) return 0.0;
    std::size_t right = 0;
    for (std::size_t k = first; k < last; ++k) {
        const auto near = [&](std::size_t j) { return j < reference.size() && reference[j] == codes[k]; };
        right += near(k) || (k > 0 && near(k - 1)) || near(k + 1);
    }
    return static_cast<double>(right) / static_cast<double>(last - first);
}

}  // namespace lipsync_spoken_sentences_test

using namespace lipsync_spoken_sentences_test;

TEST_F(SpokenSentences, AFiveSecondSentenceIsHeardAndStartsAndEndsAtRest) {
    const Spoken spoken = Speak(4.0);
    ASSERT_GT(spoken.Seconds(), 4.0);
    const std::vector<int> reference = Reference(spoken, 24.0);
    const std::vector<int> codes = Analyse(spoken, 24.0);
    ASSERT_GE(codes.size() + kFramesShort, reference.size());
    EXPECT_GE(Agreement(codes, reference, 0, codes.size()), kGoodEnough);
    EXPECT_EQ(codes.front(), kLipsyncRestCode);
    EXPECT_EQ(codes.back(), kLipsyncRestCode);
}

TEST_F(SpokenSentences, AFortySecondClipIsHeardAsWellAtItsEndAsAtItsStartAtEveryFrameRate) {
    const Spoken spoken = Speak(40.0, 2);
    ASSERT_GT(spoken.Seconds(), 33.0) << "three chunks";
    for (const double fps : {24.0, 12.0, 30.0}) {
        const std::vector<int> reference = Reference(spoken, fps);
        const std::vector<int> codes = Analyse(spoken, fps);
        ASSERT_GE(codes.size() + kFramesShort, reference.size()) << fps;
        const auto tenSeconds = static_cast<std::size_t>(10 * fps);
        const double all = Agreement(codes, reference, 0, codes.size());
        const double start = Agreement(codes, reference, 0, tenSeconds);
        const double end = Agreement(codes, reference, reference.size() - tenSeconds, reference.size());
        EXPECT_GE(all, kGoodEnough) << fps << " fps";
        EXPECT_LE(std::abs(start - end), kDriftAllowed) << fps << " fps: " << start << " then " << end;
    }
}

TEST_F(SpokenSentences, ALoopedClipIsAnalysedOverItsWholeLoopedWindow) {
    const Spoken spoken = Speak(4.0, 4);
    std::vector<int> reference = Reference(spoken, 24.0);
    const std::vector<int> codes = Analyse(spoken, 24.0, 3);
    const auto total = static_cast<std::size_t>(spoken.Seconds() * 3 * 24.0);
    ASSERT_GE(codes.size() + kFramesShort, total);
    // The reference of the looped window: the recording three times over.
    Spoken looped = spoken;
    for (int i = 1; i < 3; ++i) {
        looped.samples.insert(looped.samples.end(), spoken.samples.begin(), spoken.samples.end());
        looped.classes.insert(looped.classes.end(), spoken.classes.begin(), spoken.classes.end());
    }
    reference = Reference(looped, 24.0);
    const std::size_t third = reference.size() / 3;
    const double firstLoop = Agreement(codes, reference, 0, third);
    const double lastLoop = Agreement(codes, reference, 2 * third, reference.size());
    EXPECT_GT(lastLoop, 0.5) << "the last loop is heard";
    EXPECT_LE(std::abs(firstLoop - lastLoop), kDriftAllowed) << firstLoop << " then " << lastLoop;
}
