/*
 * Holds the lip-sync decoder's labels against a brute-force Viterbi search and checks its record
 * collection, caches and error reports on small 1-D models. The fixture writes a model list, a
 * network, a bigram and the models into m_items, and Initialise builds the decoder from them.
 * Observations then go in frame by frame, through DecodeOneDim or through InitModels and
 * DecodeFrame where a test looks at the state in between. That state is global behind
 * DecoderState() and belongs to the LipsyncMemoryManager in m_run, so a test that initialises
 * again first calls NewRun.
 */
#include "lipsync/decoder/PLR.h"
#include "lipsync/decoder/PhoneInst.h"
#include "lipsync/decoder/Token.h"
#include "lipsync/models/LinkSet.h"
#include "lipsync/models/LipsyncModelSet.h"
#include "lipsync/decoder/TMixEntry.h"
#include "lipsync/decoder/XInfo.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/MixtureElem.h"
#include "lipsync/models/StateElem.h"
#include "lipsync/models/StateInfo.h"
#include "lipsync/models/StreamElem.h"
#include "lipsync/models/LipsyncNames.h"
#include "lipsync/models/NameCell.h"
#include "lipsync/models/Node.h"
#include "tests/lipsync/LipsyncDecoderSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <optional>
#include <random>

namespace lipsync_decoder_test {

// Position is model index: SetUpLoop names model k by letter k, and Reference turns indices back
// into letters the same way. There is no H, so index 7 is X.
constexpr char kLetters[] = "ABCDEFGX";

class LipsyncDecoderTest : public testing::Test {
protected:
    // A loop over the given 1-D models ("A", "B", ...) with a bigram over them, ENTER and EXIT.
    void SetUpLoop(const std::vector<float>& means, int states, const std::vector<std::vector<float>>& modelRows) {
        const auto m = means.size();
        // For three models the finished text is "$m = A | B | C;" followed by "(<$m>)", a loop in
        // which any model may come next, which is the shape ReferenceViterbi searches.
        std::string list, grammar = "$m = ";
        std::vector<float> codes;
        std::vector<std::vector<float>> rows;
        for (std::size_t k = 0; k < m; ++k) {
            const std::string name(1, kLetters[k]);
            list += name + "\n";
            grammar += (k == 0 ? "" : " | ") + name;
            m_items.SetFloats(name, OneDimModel(states, means[k]));
            codes.push_back(float(kLetters[k]));
            rows.push_back(modelRows[k]);
        }
        // The codes name the rows in order, so two models give 65, 66, -1, -2. Each row of
        // modelRows must hold m + 2 numbers, of which the first m are the probabilities of going
        // on to the models in list order.
        codes.insert(codes.end(), {-1.0f, -2.0f});
        std::vector<float> enter(m + 2, 0.0f), exit(m + 2, 0.0f);
        // The whole probability goes to the first model, whereas ReferenceViterbi starts every
        // model without an entry weight. The two agree only as long as this row does not weigh the
        // decoder's start.
        enter[0] = 1.0f;
        exit[m + 1] = 1.0f;
        rows.push_back(enter);
        rows.push_back(exit);
        m_items.Set("reclist", list);
        m_items.Set("network", grammar + ";\n(<$m>)\n");
        m_items.SetFloats("bigram", BigramFloats(codes, rows));
        m_means = means;
        m_states = states;
        // Pairs of probability 0 keep minus infinity. The reference takes a predecessor only when
        // its score is greater than the best so far, which starts at minus infinity, so it can
        // never take such a pair.
        m_logBigram.assign(m, std::vector<double>(m, -std::numeric_limits<double>::infinity()));
        for (std::size_t i = 0; i < m; ++i)
            for (std::size_t j = 0; j < m; ++j)
                if (modelRows[i][j] > 0.0f) m_logBigram[i][j] = std::log(modelRows[i][j]);
        Initialise("reclist", "network", "bigram", m_items);
    }

    // Gives one letter per frame, the same form as FrameLetters, so that the strings compare
    // directly. It reads the means and bigram that the last SetUpLoop stored.
    std::string Reference(const std::vector<float>& obs) const {
        std::string letters;
        for (const int k : ReferenceViterbi(m_means, m_states, m_logBigram, obs)) {
            if (k < 0) return "";  // no path reaches the end
            letters += kLetters[k];
        }
        return letters;
    }

    // A fresh run: the last one's memory and every module's state are gone.
    void NewRun() {
        // Only the manager is replaced. m_items keeps its contents, so a test can change a single
        // item and call Initialise again.
        m_run.reset();
        m_run.emplace();
    }

    // Engaged from construction, so every test starts inside a live run without calling NewRun. As
    // the first member it is also destroyed last.
    std::optional<LipsyncMemoryManager> m_run{std::in_place};
    LipsyncDecoderItems m_items;
    std::vector<float> m_means;
    int m_states = 0;
    std::vector<std::vector<double>> m_logBigram;
};

// Observations that dwell a few frames near one of the means at a time.
std::vector<float> Dwelling(const std::vector<float>& means, int n, unsigned seed) {
    // A fixed seed repeats the sequence, but the standard distributions may differ between library
    // implementations. Expectations should therefore come from the reference search or from
    // properties of the labels, not from letters written down by hand.
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, means.size() - 1);
    std::uniform_int_distribution<int> dwell(2, 9);
    std::normal_distribution<float> noise(0.0f, 0.8f);
    std::vector<float> obs;
    while (static_cast<int>(obs.size()) < n) {
        const float mean = means[pick(random)];
        // The length test stops a dwell that would run past n, so the result has exactly n values.
        // One mean can be picked twice in a row, which makes a dwell longer than 9 frames
        // possible.
        for (int k = dwell(random); k > 0 && static_cast<int>(obs.size()) < n; --k) obs.push_back(mean + noise(random));
    }
    return obs;
}

// Finds the first network node with this model name and returns its instance, writable so that
// tests can plant tokens or swap mixtures. Nodes without a hook carry no instance and are passed
// over before their name is read. It needs an initialised network, and throws on an unknown name
// so that the test fails instead of following a null pointer.
PhoneInst& InstanceNamed(const char* name) {
    for (Node* node = DecoderState().net.chain; node != nullptr; node = node->chain)
        if (node->hook != nullptr && std::strcmp(node->modelName->name, name) == 0) return *static_cast<PhoneInst*>(node->hook);
    throw std::runtime_error(std::string("no instance ") + name);
}

}  // namespace lipsync_decoder_test

using namespace lipsync_decoder_test;

TEST_F(LipsyncDecoderTest, LabelsEqualABruteForceViterbiFrameForFrame) {
    struct Case {
        std::vector<float> means;
        int states;
        std::vector<std::vector<float>> rows;
    };
    // The zeros matter as much as the weights: in the second case no model may follow itself, and
    // in the third C can only go on to A.
    const Case cases[] = {
        {{-2.0f, 2.0f}, 4, {{0.3f, 0.6f, 0.1f, 0.0f}, {0.5f, 0.4f, 0.1f, 0.0f}}},
        {{-3.0f, 0.0f, 3.0f}, 3, {{0.0f, 0.7f, 0.2f, 0.0f, 0.1f}, {0.2f, 0.0f, 0.7f, 0.0f, 0.1f}, {0.6f, 0.3f, 0.0f, 0.0f, 0.1f}}},
        {{-3.0f, 0.0f, 3.0f}, 4, {{0.2f, 0.5f, 0.2f, 0.0f, 0.1f}, {0.0f, 0.5f, 0.4f, 0.0f, 0.1f}, {0.9f, 0.0f, 0.0f, 0.0f, 0.1f}}},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        NewRun();
        SetUpLoop(c.means, c.states, c.rows);
        // One frame is an edge case. A 4-state model has two emitting states and cannot be crossed
        // in one frame, so Reference returns an empty string and the decoder must give no labels.
        // A 3-state model can be crossed, and gives one letter.
        for (const int n : {1, 7, 60, 300}) {
            const std::vector<float> obs = Dwelling(c.means, n, seed++);
            const std::vector<LipsyncLabel> labels = DecodeOneDim(obs);
            EXPECT_EQ(FrameLetters(labels), Reference(obs)) << "states " << c.states << ", " << n << " frames";
            if (n == 300) {
                EXPECT_GT(labels.size(), 20u);
            }
            // The frame string hides the border between two neighbouring labels of the same
            // letter. Checking label by label also catches a forbidden A to A in the second case.
            for (std::size_t k = 1; k < labels.size(); ++k) {
                const auto from = static_cast<std::size_t>(std::strchr(kLetters, labels[k - 1].letter) - kLetters);
                const auto to = static_cast<std::size_t>(std::strchr(kLetters, labels[k].letter) - kLetters);
                EXPECT_GT(c.rows[from][to], 0.0f) << "a transition of probability 0 was taken";
            }
        }
    }
}

// Labels are traced back only at the end, so a record freed while a surviving token still led to
// it would spoil the comparison with the reference. The 2000 frames are there to force several
// collections before that.
TEST_F(LipsyncDecoderTest, RecordsStillInUseSurviveCollections) {
    SetUpLoop({-3.0f, 0.0f, 3.0f}, 3, {{0.4f, 0.3f, 0.2f, 0.0f, 0.1f}, {0.3f, 0.3f, 0.3f, 0.0f, 0.1f}, {0.3f, 0.2f, 0.4f, 0.0f, 0.1f}});
    const std::vector<float> obs = Dwelling(m_means, 2000, 99);
    std::vector<LipsyncLabel> labels;
    InitModels();
    int collections = 0;
    for (int t = 1; t <= 2000; ++t) {
        DecoderObservation().Stream(1)[1] = obs[static_cast<std::size_t>(t - 1)];
        // The counter falls only when a collection resets it. The expectation ties this to the
        // count before the frame, so a frame that itself reaches the limit leaves the collecting
        // to the next one.
        const int before = DecoderState().madeSinceCollection;
        DecodeFrame(t, 2000, labels);
        const bool collected = DecoderState().madeSinceCollection < before;
        EXPECT_EQ(collected, before >= kPLRCollectionCount) << "frame " << t;
        collections += collected ? 1 : 0;
    }
    FreePLRs();
    EXPECT_GT(collections, 2);
    EXPECT_EQ(FrameLetters(labels), Reference(obs));
}

TEST_F(LipsyncDecoderTest, ACollectionStartsAtTheFourHundredthRecord) {
    SetUpLoop({-1.0f, 1.0f}, 3, {{0.5f, 0.4f, 0.1f, 0.0f}, {0.5f, 0.4f, 0.1f, 0.0f}});
    InitModels();
    // No token refers to these records, so they are all garbage, yet the call to CollectPLRs must
    // leave them alone while the count is one short of the limit.
    for (int k = 1; k < kPLRCollectionCount; ++k) static_cast<void>(CreatePLR());
    CollectPLRs();
    EXPECT_EQ(DecoderState().madeSinceCollection, kPLRCollectionCount - 1);
    EXPECT_EQ(DecoderState().liveCount, kPLRCollectionCount - 1);
    PLR* kept = CreatePLR();
    // State 2 is the only emitting state of a 3-state model. The planted token makes this record
    // the one that is still reachable, so the collection must free all the others and keep it.
    InstanceNamed("A").tokens[2] = Token{-5.0, &InstanceNamed("A"), kept};
    CollectPLRs();
    EXPECT_EQ(DecoderState().madeSinceCollection, 0);
    EXPECT_EQ(DecoderState().liveCount, 1);
    EXPECT_EQ(DecoderState().liveHead, kept);
    // The peak holds the number of live records from before the collection and does not fall with
    // liveCount.
    EXPECT_EQ(DecoderState().livePeak, kPLRCollectionCount);
    PLR* reused = CreatePLR();
    EXPECT_NE(reused, kept);
    EXPECT_EQ(DecoderState().liveCount, 2);
    FreePLRs();
}

TEST_F(LipsyncDecoderTest, OneModelOnTheWholePathGivesOneLabel) {
    m_items.Set("reclist", "A\n");
    m_items.Set("network", "(A)\n");
    m_items.SetFloats("A", OneDimModel(4, 0.0f));
    // A may only go on to EXIT, and ENTER only to A, so all 37 frames fall to one label of 37 x
    // 100000 = 3700000 units.
    m_items.SetFloats("bigram", BigramFloats({65.0f, -1.0f, -2.0f}, {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}}));
    Initialise("reclist", "network", "bigram", m_items);
    const std::vector<LipsyncLabel> labels = DecodeOneDim(std::vector<float>(37, 0.5f));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].letter, 'A');
    EXPECT_EQ(labels[0].duration, 37 * 100000);
}

TEST_F(LipsyncDecoderTest, TheBuiltInNetworkStartsWithEveryModelEnteredAtZero) {
    // Only the models are replaced. The list, network and bigram are not set here, so
    // LipsyncDecoderItems serves the built-in ones.
    for (int k = 0; k < 8; ++k) m_items.SetFloats(std::string(1, kLetters[k]), OneDimModel(4, float(k)));
    Initialise("reclist", "network", "bigram", m_items);
    InitModels();
    ASSERT_EQ(DecoderState().activeCount, 8);
    for (int k = 0; k < 8; ++k) {
        const PhoneInst& inst = *DecoderState().active[k];
        // Token 1 is the entry state, and a log likelihood of 0 means probability 1: no model has
        // a head start.
        EXPECT_EQ(inst.tokens[1].like, 0.0) << "instance " << k;
        EXPECT_EQ(inst.tokens[1].origin, &inst);
        EXPECT_EQ(inst.kind, PhoneInstKind::WordLevel);
    }
    // Bigram indices count from 1 in the order of kLetters, so A has 1 and X has 8.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(InstanceNamed(std::string(1, kLetters[k]).c_str()).bigramIndex, k + 1);
    // Only "B" may follow itself; no label follows itself anywhere else.
    const std::vector<float> obs = Dwelling({0, 1, 2, 3, 4, 5, 6, 7}, 400, 5);
    const std::vector<LipsyncLabel> labels = DecodeOneDim(obs);
    ASSERT_FALSE(labels.empty());
    for (std::size_t k = 1; k < labels.size(); ++k)
        if (labels[k].letter == labels[k - 1].letter) {
            EXPECT_EQ(labels[k].letter, 'B');
        }
}

TEST_F(LipsyncDecoderTest, EqualExitTokensGiveTheFirstPredecessor) {
    // Equal means and equal rows make every path score the same, so only the tie-break decides the
    // last letter. The expected letter is read from the exit's links because their order is the
    // network builder's affair.
    SetUpLoop({0.0f, 0.0f}, 4, {{0.5f, 0.5f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f, 0.0f}});
    const LinkSet& pred = *DecoderState().net.exit->pred;
    ASSERT_EQ(pred.nLinks, 2);
    const char first = pred.links[0]->modelName->name[0];
    const std::vector<LipsyncLabel> labels = DecodeOneDim(std::vector<float>(9, 0.25f));
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back().letter, first);
}

TEST_F(LipsyncDecoderTest, TwoSuccessorsEnteredFromOneModelShareARecord) {
    SetUpLoop({-4.0f, 4.0f}, 3, {{0.5f, 0.4f, 0.1f, 0.0f}, {0.5f, 0.4f, 0.1f, 0.0f}});
    InitModels();
    // The observation sits on A's mean and 8 away from B's, which puts B 8 x 8 / 2 = 32 lower in
    // log likelihood. A is therefore the best predecessor of both models, and one record of its
    // end at frame 1 serves both entries.
    DecoderObservation().Stream(1)[1] = -4.0f;
    std::vector<LipsyncLabel> labels;
    DecodeFrame(1, 5, labels);
    const PhoneInst& a = InstanceNamed("A");
    const PhoneInst& b = InstanceNamed("B");
    ASSERT_NE(a.tokens[1].path, nullptr);
    EXPECT_EQ(a.tokens[1].path, b.tokens[1].path);
    EXPECT_EQ(a.tokens[1].path->inst, &a);
    EXPECT_EQ(a.tokens[1].path->frame, 1);
    EXPECT_EQ(DecoderState().liveCount, 1);
    EXPECT_EQ(a.tokens[1].origin, &a);
    EXPECT_EQ(b.tokens[1].origin, &b);
    FreePLRs();
}

TEST_F(LipsyncDecoderTest, NoTokenAtTheEndWarnsAndGivesNoLabels) {
    m_items.Set("reclist", "A\nB\n");
    m_items.Set("network", "(A B)\n");
    m_items.SetFloats("A", OneDimModel(3, 0.0f));
    m_items.SetFloats("B", OneDimModel(3, 0.0f));
    // The network demands A then B, but A's row gives B probability 0. B is never entered and no
    // token reaches the exit.
    m_items.SetFloats("bigram", BigramFloats({65, 66, -1, -2}, {{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 1}}));
    Initialise("reclist", "network", "bigram", m_items);
    testing::internal::CaptureStdout();
    const std::vector<LipsyncLabel> labels = DecodeOneDim(std::vector<float>(20, 0.0f));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(labels.empty());
    EXPECT_NE(out.find("No tokens survived to end of input for nil"), std::string::npos) << out;
}

TEST(LipsyncTraceBack, LabelsTakeTheirTimesAndLettersFromTheFrames) {
    LipsyncMemoryManager manager;
    struct Case {
        int first, last;
        const char* name;
        int letter;
        std::int64_t duration;
    };
    // Frames count from 1 and both ends belong to the label: 2 to 1598 is 1597 frames, or
    // 159700000 units, and 5 to 4 is none. Names that do not start with one of the mouth letters,
    // lower case included, become X.
    const Case cases[] = {{1, 1, "A", 'A', 100000}, {3, 10, "G", 'G', 800000}, {5, 4, "X", 'X', 0},
                          {2, 1598, "B", 'B', 159700000}, {1, 2, "H", 'X', 200000}, {1, 2, "a", 'X', 200000},
                          {1, 2, "", 'X', 200000}};
    for (const Case& c : cases) {
        std::vector<LipsyncLabel> labels;
        AppendLabel(labels, c.first, c.last, c.name);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].letter, c.letter) << c.name;
        EXPECT_EQ(labels[0].duration, c.duration) << c.first << ".." << c.last;
    }
}

// Each failed Initialise can leave a half-built network behind, so NewRun comes before the next
// attempt. The last set-up is consistent and shows that nothing of the failures lingers.
TEST_F(LipsyncDecoderTest, InconsistentSetUpsAreReportedAndTheNextRunWorks) {
    m_items.Set("reclist", "A\nB\n");
    m_items.SetFloats("A", OneDimModel(3, 0.0f));
    m_items.SetFloats("B", OneDimModel(3, 1.0f));
    m_items.Set("network", "(A | Q)\n");
    m_items.SetFloats("bigram", BigramFloats({65, 66, -1, -2}, {{0, 0.5f, 0, 0.5f}, {0.5f, 0, 0, 0.5f}, {1, 0, 0, 0}, {0, 0, 0, 1}}));
    ExpectModelFatal([&] { Initialise("reclist", "network", "bigram", m_items); }, 340, "AttachDefinition: Cannot find def Q to attach");
    NewRun();
    // A plain provider is needed here, because LipsyncDecoderItems would replace an item that
    // reads as empty with the built-in one.
    LipsyncItemProvider emptyList;
    emptyList.Set("reclist", "");
    emptyList.Set("network", "(A)\n");
    ExpectModelFatal([&] { Initialise("reclist", "network", "bigram", emptyList); }, 340, "AttachDefinition: Cannot find def A to attach");
    NewRun();
    m_items.Set("network", "(<A | B>)\n");
    m_items.SetFloats("bigram", BigramFloats({65, -1, -2}, {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}}));
    ExpectModelFatal([&] { Initialise("reclist", "network", "bigram", m_items); }, 344,
                     "SetBigramIndex: Label B not found in bigram file bigram");
    NewRun();
    m_items.SetFloats("bigram", BigramFloats({65, 66, -1, -2}, {{0, 0.5f, 0, 0.5f}, {0.5f, 0, 0, 0.5f}, {1, 0, 0, 0}, {0, 0, 0, 1}}));
    Initialise("reclist", "network", "bigram", m_items);
    EXPECT_EQ(DecodeOneDim({0.0f, 0.1f, 0.9f, 1.0f}).empty(), false);
}

TEST_F(LipsyncDecoderTest, SharedStateSetsDecodeThroughFrameCaches) {
    const std::vector<float> means{-3.0f, 0.0f, 3.0f};
    const std::vector<std::vector<float>> rows{{0.2f, 0.5f, 0.2f, 0.0f, 0.1f}, {0.3f, 0.3f, 0.3f, 0.0f, 0.1f}, {0.5f, 0.2f, 0.2f, 0.0f, 0.1f}};
    const std::vector<float> obs = Dwelling(means, 200, 11);
    SetUpLoop(means, 4, rows);
    ASSERT_EQ(DecoderState().setKind, HSetKind::Plain);
    const std::string plain = FrameLetters(DecodeOneDim(obs));
    NewRun();
    // One shared state macro is enough to make the set Shared, though no model uses it. It has to
    // come after NewRun, which drops the old run's models, and before SetUpLoop, whose Initialise
    // settles the kind.
    NewMacro('s', "spare", NewModelRecord<StateInfo>("test"));
    SetUpLoop(means, 4, rows);
    ASSERT_EQ(DecoderState().setKind, HSetKind::Shared);
    // Three models with two emitting states each make 6 caches of either sort.
    EXPECT_EQ(DecoderState().stateCaches.size(), 6u);
    EXPECT_EQ(DecoderState().mixCaches.size(), 6u);
    EXPECT_EQ(FrameLetters(DecodeOneDim(obs)), plain);
    // Each cache carries the frame it was last filled for, so 200 shows that every state was still
    // being evaluated at the last frame.
    for (const auto& entry : DecoderState().stateCaches) EXPECT_EQ(entry.second.frame, 200);
    DecoderState().stateCaches.erase(DecoderState().stateCaches.begin());
    ExpectModelFatal([] { InitModels(); }, 999, "NullPreComps: Precomp expected");
}

TEST_F(LipsyncDecoderTest, TiedMixturesKeepTheCodebookWithinTheBeam) {
    const std::vector<float> means{-3.0f, 0.0f, 3.0f};
    SetUpLoop(means, 3, {{0.3f, 0.4f, 0.2f, 0.0f, 0.1f}, {0.3f, 0.3f, 0.3f, 0.0f, 0.1f}, {0.4f, 0.3f, 0.2f, 0.0f, 0.1f}});
    // Every state mixes the three models' Gaussians, mostly its own.
    std::vector<MixPDF*> pool;
    // All the Gaussians are collected before any state is rewritten, since the loop below replaces
    // the mixture lists they are found through. States, streams and mixtures count from 1, and
    // state 2 is the emitting one.
    for (const char* name : {"A", "B", "C"}) pool.push_back(InstanceNamed(name).hmm->svec[2].info->pdf[1].spdf[1].mpdf);
    for (int k = 0; k < 3; ++k) {
        StreamElem& se = InstanceNamed(std::string(1, kLetters[k]).c_str()).hmm->svec[2].info->pdf[1];
        se.nMix = 3;
        se.spdf = CreateME(3);
        // Every state lists the pool in the same order, as a shared codebook needs, and the
        // weights add up to 0.8 + 0.1 + 0.1 = 1.
        for (int m = 1; m <= 3; ++m) se.spdf[m] = MixtureElem{m == k + 1 ? 0.8f : 0.1f, pool[static_cast<std::size_t>(m - 1)]};
    }
    const std::vector<float> obs = Dwelling(means, 200, 21);
    const std::string full = FrameLetters(DecodeOneDim(obs));
    // The first decoding used the untied path. Switching the kind by hand and building the arrays
    // sends the same models through the codebook, and dropping distant Gaussians must not change
    // any label.
    DecoderState().setKind = HSetKind::Tied;
    CreateTiedMixArrays();
    EXPECT_EQ(FrameLetters(DecodeOneDim(obs)), full);

    InitModels();
    DecoderObservation().Stream(1)[1] = -3.0f;
    ComputeOutputProbs(1);
    // Entry 0 is a header: its index is the number of Gaussians kept and its value the best log
    // likelihood. The entries after it hold likelihoods relative to that best, so at -3 the
    // Gaussian at 0 gets exp(-4.5), about 0.011.
    const TMixEntry* kept = DecoderState().tiedMix[1];
    ASSERT_EQ(kept[0].index, 2);  // the Gaussian at 3 lies 18 below the best
    EXPECT_EQ(kept[1].index, 1);
    EXPECT_EQ(kept[1].value, 1.0f);
    EXPECT_EQ(kept[2].index, 2);
    EXPECT_NEAR(kept[2].value, std::exp(-4.5), 1e-6);
    const PhoneInst& a = InstanceNamed("A");
    // A weighs its own Gaussian by 0.8 and B's by 0.1, giving log(0.8 + 0.1 x 0.011) plus the best
    // value that was factored out. The dropped third term would add only 0.1 x exp(-18), far below
    // the tolerance.
    const float expected = std::log(0.8f + 0.1f * float(std::exp(-4.5))) + kept[0].value;
    EXPECT_NEAR(static_cast<const XInfo*>(a.hmm->hook)->bjot[2], expected, 1e-5);
}
