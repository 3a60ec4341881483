/*
 * Runs the same operations on an SR_InlineVector with room for two inline elements and on a
 * std::vector, and compares them after each growth, then checks copies, moves and assignments.
 */
#include "render/software/SR_InlineVector.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(SR_InlineVector, KeepsOrderAcrossTheMoveToTheHeapAndThroughCopiesAndMoves) {
    SR_InlineVector<float, 2> v;
    std::vector<float> reference;
    // sorted inserts at the front, the back and in between, past the inline capacity
    for (float x : {5.0f, 1.0f, 9.0f, 3.0f, 7.0f, 0.0f, 8.0f}) {
        auto at = std::lower_bound(v.begin(), v.end(), x);
        v.insert(at, x);
        reference.insert(std::lower_bound(reference.begin(), reference.end(), x), x);
        EXPECT_TRUE(v == reference) << x;
    }
    // The argument may refer into storage that growth replaces, so its value has to survive that.
    // Here it appends 0, the smallest element.
    v.push_back(v[0]);  // an element of the vector itself
    reference.push_back(reference[0]);
    EXPECT_TRUE(v == reference);

    SR_InlineVector<float, 2> copy = v;
    EXPECT_TRUE(copy == v);
    SR_InlineVector<float, 2> moved = std::move(copy);
    EXPECT_TRUE(moved == reference);
    EXPECT_TRUE(copy.empty());

    // One element fits inline, so this move involves no heap block, unlike the one above.
    SR_InlineVector<float, 2> small{4.0f};
    SR_InlineVector<float, 2> target = std::move(small);
    EXPECT_TRUE(target == std::vector<float>{4.0f});
    target = reference;
    EXPECT_TRUE(target == reference);
    target = {2.0f, 1.0f};
    EXPECT_TRUE(target == (std::vector<float>{2.0f, 1.0f}));
    target.clear();
    EXPECT_TRUE(target.empty());
}
