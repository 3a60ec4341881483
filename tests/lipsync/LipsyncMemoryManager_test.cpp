/*
 * Checks the allocator that lives for one run. Constructing a LipsyncMemoryManager makes it the
 * current one, LipsyncAlloc and the matrix types then draw their blocks from it, and its
 * destructor runs the module resets and frees what is left. GetBlockCount shows whether a block
 * was really given back. RefusingHeap replaces the default heap where a chosen request has to
 * fail.
 */
#include "lipsync/LipsyncHeap.h"
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/Matrix.h"
#include "lipsync/SMatrix.h"
#include "lipsync/SVector.h"
#include "lipsync/frontend/LipsyncShell.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace lipsync_memory_manager_test {

// The C heap, refusing every request from a chosen one on.
class RefusingHeap final : public LipsyncHeap {
public:
    // Requests are counted from 1, so 1 refuses the very first and 5 lets four through. Once
    // refusal has begun, later requests fail as well.
    explicit RefusingHeap(int refuseFrom) : m_refuseFrom(refuseFrom) {}
    void* Allocate(std::size_t bytes) override { return ++m_requests >= m_refuseFrom ? nullptr : std::malloc(bytes); }
    void Release(void* block) noexcept override { std::free(block); }

private:
    int m_refuseFrom;
    int m_requests = 0;
};

}  // namespace lipsync_memory_manager_test

using lipsync_memory_manager_test::RefusingHeap;

TEST(LipsyncMemoryManager, FreeingKeepsTheOtherBlocksAndNullDoesNothing) {
    LipsyncMemoryManager manager;
    auto* older = static_cast<int*>(LipsyncAlloc(sizeof(int)));
    auto* newest = static_cast<int*>(LipsyncAlloc(sizeof(int)));
    ASSERT_TRUE(older && newest);
    *older = 7;
    LipsyncFree(nullptr);
    EXPECT_EQ(manager.GetBlockCount(), 2);
    LipsyncFree(newest);
    EXPECT_EQ(manager.GetBlockCount(), 1);
    EXPECT_EQ(*older, 7);
    auto* another = LipsyncAlloc(8);
    LipsyncFree(older);  // not the head: unlinked from its younger neighbour
    EXPECT_EQ(manager.GetBlockCount(), 1);
    EXPECT_EQ(LipsyncSizeOf(another), 8u);
    EXPECT_EQ(LipsyncSizeOf(nullptr), 0u);
}

TEST(LipsyncMemoryManager, ReallocatingCopiesTheSmallerSizeAndNullOnlyAllocates) {
    LipsyncMemoryManager manager;
    auto* text = static_cast<char*>(LipsyncAlloc(8));
    std::memcpy(text, "abcdefg", 8);
    // Shrinking from 8 to 3 bytes copies the smaller size, 3. The text pointer must not be used
    // afterwards, since its block has been freed.
    auto* shorter = static_cast<char*>(LipsyncRealloc(text, 3));
    ASSERT_NE(shorter, nullptr);
    EXPECT_EQ(LipsyncSizeOf(shorter), 3u);
    EXPECT_EQ(std::memcmp(shorter, "abc", 3), 0);
    EXPECT_EQ(manager.GetBlockCount(), 1);  // the old block is gone
    void* fresh = LipsyncRealloc(nullptr, 16);
    EXPECT_EQ(LipsyncSizeOf(fresh), 16u);
    EXPECT_EQ(manager.GetBlockCount(), 2);
}

TEST(LipsyncMemoryManager, RunEndFreesEverythingAfterTheModuleResetsInOrder) {
    std::vector<std::string> resets;
    // The trace is static and points at a local vector, so it is set back to null before the
    // vector goes out of scope.
    LipsyncMemoryManager::SetResetTrace(&resets);
    {
        LipsyncMemoryManager manager;
        EXPECT_EQ(LipsyncMemoryManager::Current(), &manager);
        (void)LipsyncAlloc(100);  // left for the sweep
        // Giving up ownership with release() below skips the destructor, so the matrix's blocks
        // remain for the manager to free.
        auto matrix = std::make_unique<SMatrix>(3, 4);
        (void)new SVector(5);  // left for the sweep, like a module's forgotten vector
        (void)matrix.release();
        EXPECT_GT(manager.GetBlockCount(), 5);
    }
    LipsyncMemoryManager::SetResetTrace(nullptr);
    EXPECT_EQ(LipsyncMemoryManager::Current(), nullptr);
    EXPECT_EQ(LipsyncAlloc(4), nullptr);  // no run, no memory
    const std::vector<std::string> expected = {"ResetDecoder",  "ResetFrontEndSettings", "ResetLabelModule",
                                               "ResetModelReader", "InitNetwork",        "ResetShell",
                                               "ResetSigProc",  "ResetSpeechIO"};
    EXPECT_EQ(resets, expected);
}

TEST(LipsyncMemoryManager, MatricesAreZeroedOneBasedAndDestroyCleanly) {
    LipsyncMemoryManager manager;
    {
        // Zero rows are a valid shape. Both matrices are destroyed at the end of the inner scope,
        // so the block count after it must be back at 0.
        auto empty = std::make_unique<Matrix>(0, 5);
        EXPECT_EQ(empty->NumRows(), 0);
        auto shared = std::make_unique<SMatrix>(2, 3);
        EXPECT_EQ(shared->GetUseCount(), 0);
        EXPECT_EQ(shared->GetHook(), nullptr);
        EXPECT_EQ((*shared)[2][3], 0.0f);
        (*shared)[2][3] = 4.0f;
        // Indexing starts at 1 but the raw storage at 0, so element [2][3] is Data()[2] of row 2.
        EXPECT_EQ((*shared)[2].Data()[2], 4.0f);
    }
    EXPECT_EQ(manager.GetBlockCount(), 0);
}

TEST(LipsyncMemoryManager, ShortageIsAReportedErrorThatLeavesNothingBehind) {
    // Declared before the manager, so that it is destroyed after it and still exists when blocks
    // are returned.
    RefusingHeap heap(1);
    LipsyncMemoryManager manager(heap);
    // The object itself comes from a Matrix declared on the stack, so the row array is the first request.
    testing::internal::CaptureStderr();
    try {
        Matrix matrix(4, 2);
        FAIL() << "a refused row array must be reported";
    } catch (const LipsyncError& error) {
        EXPECT_EQ(error.GetCode(), 2);
        EXPECT_STREQ(error.what(), "CreateMatrix: Cannot create matrix pointers with 4 rows");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "nul: ERROR CreateMatrix: Cannot create matrix pointers with 4 rows\nABORTED [2]\n");
    // The constructor threw, so no destructor ran for the matrix; whatever it had taken must
    // already have been returned on the way out.
    EXPECT_EQ(manager.GetBlockCount(), 0);
}

TEST(LipsyncMemoryManager, ShortageInsideARowFreesTheRowsBuiltSoFar) {
    RefusingHeap heap(5);  // row array, row 1 object and storage, row 2 object: then refused
    LipsyncMemoryManager manager(heap);
    testing::internal::CaptureStderr();
    try {
        Matrix matrix(3, 2);
        FAIL() << "a refused row must be reported";
    } catch (const LipsyncError& error) {
        // Four requests succeed and the fifth, the storage of row 2, is refused. The report
        // therefore comes from the vector and names its 2 elements, not the 3 rows.
        EXPECT_STREQ(error.what(), "CreateVector: Cannot create vector with 2 elements");
    }
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(manager.GetBlockCount(), 0);
}
