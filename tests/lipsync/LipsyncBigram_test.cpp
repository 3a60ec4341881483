#include "lipsync/models/LipsyncNames.h"
#include "tests/lipsync/LipsyncDecoderSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <optional>

namespace lipsync_bigram_test {

class LipsyncBigramTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "X", "ENTER", "EXIT"}) static_cast<void>(LookupName(name, true));
    }

    std::optional<LipsyncMemoryManager> m_manager{std::in_place};
    LipsyncItemProvider m_items;
};

// A bigram over A, B, ENTER and EXIT with row A as given.
std::vector<float> SmallBigram(const std::vector<float>& rowA) {
    return BigramFloats({65, 66, -1, -2}, {rowA, {0.5f, 0, 0, 0.5f}, {1, 0, 0, 0}, {0, 0, 0, 1}});
}

}  // namespace lipsync_bigram_test

using namespace lipsync_bigram_test;

TEST_F(LipsyncBigramTest, TheBuiltInBigramBecomesLogsWithItsRowsNumbered) {
    ReadBigram("bigram", LipsyncDataProvider());
    const Matrix& bigram = *DecoderState().bigram;
    ASSERT_EQ(bigram.NumRows(), 10);
    const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "X", "ENTER", "EXIT"};
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(LookupName(names[i - 1], false)->bigramIndex, i) << names[i - 1];
    EXPECT_EQ(bigram[1][1], -1.0e10f);
    EXPECT_EQ(bigram[1][2], std::log(0.3000f));
    EXPECT_EQ(bigram[2][2], std::log(0.0219f));
    EXPECT_EQ(bigram[8][10], std::log(0.3846f));
    EXPECT_EQ(bigram[9][8], 0.0f);
    EXPECT_EQ(bigram[9][1], -1.0e10f);
    EXPECT_EQ(bigram[10][10], 0.0f);
    for (int i = 1; i <= 10; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= 10; ++j) sum += bigram[i][j] > -5.0e9f ? std::exp(double(bigram[i][j])) : 0.0;
        EXPECT_NEAR(sum, 1.0, 0.001) << "row " << i;
    }
}

TEST_F(LipsyncBigramTest, RowsAddingUpToNearlyOneAreAccepted) {
    m_items.SetFloats("b", SmallBigram({0.4f, 0.3f, 0.0f, 0.295f}));
    ReadBigram("b", m_items);
    EXPECT_EQ((*DecoderState().bigram)[1][4], std::log(0.295f));
}

TEST_F(LipsyncBigramTest, BadBigramsAreRefusedWithTheirMessages) {
    struct Case {
        std::string bytes;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {HMMDefBytes(SmallBigram({0.4f, 0.3f, 0.0f, 0.28f})), 350, "ReadBigram: Row A of bigram b adds up to 0.98"},
        {HMMDefBytes(BigramFloats({65, 81, -1, -2}, {{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 1}})), 343,
         "ReadBigram: Label name Q in bigram file b is unknown"},
        {HMMDefBytes(BigramFloats({65, 65, -1, -2}, {{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 1}})), 350,
         "ReadBigram: Duplicated name A in bigram b"},
        {HMMDefBytes(SmallBigram({0.5f, std::nanf(""), 0.0f, 0.5f})), 350, "ReadBigram: Row A of bigram b adds up to"},
        {HMMDefBytes(SmallBigram({0.5f, -0.5f, 0.0f, 1.0f})), 350, "ReadBigram: In bigram file (b), entry 2 for A is -ve (-5"},
        {"", 350, "NumPhn: No nb of bigram probs in b"},
        {HMMDefBytes({0.0f}), 350, "NumPhn: No nb of bigram probs in b"},
        {HMMDefBytes({-3.0f, 65}), 350, "NumPhn: No nb of bigram probs in b"},
        {HMMDefBytes({1e30f, 65}), 350, "NumPhn: No nb of bigram probs in b"},
        {HMMDefBytes({std::nanf(""), 65}), 350, "NumPhn: No nb of bigram probs in b"},
        {HMMDefBytes({1, 1e30f, 1}), 343, "ReadBigram: Label name ? in bigram file b is unknown"},
        {HMMDefBytes({2, 65, 0.5f, 0.5f, 66, 0.5f, 0.5f, -1, 1, 0}), 350, "ReadBigram: More rows than columns in bigram b"},
        {HMMDefBytes({3, 65, 0.5f, 0.5f, 0, 66, 0.5f, 0.5f, 0}), 350, "ReadBigram: More columns than rows in bigram b"},
    };
    for (const Case& c : cases) {
        m_manager.reset();
        m_manager.emplace();
        SetUp();
        m_items.Set("b", c.bytes);
        ExpectModelFatal([&] { ReadBigram("b", m_items); }, c.code, c.text);
    }
}
