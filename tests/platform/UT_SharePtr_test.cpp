/*
 * Checks reference counting by watching two numbers: the object's own count while it lives, and an
 * outside tally of destructor runs.
 */
#include "platform/UT_SharePtr.h"

#include <gtest/gtest.h>

namespace {

class SharedThing : public UT_ShareBase {
public:
    explicit SharedThing(int& destroyed) : m_destroyed(destroyed) {}
    ~SharedThing() override { ++m_destroyed; }

private:
    // Refers to the test's counter, which outlives the object and can still be read once the
    // object is deleted.
    int& m_destroyed;
};

}  // namespace

TEST(UT_SharePtr, EachHolderCountsOnceAndTheLastReleaseDeletes) {
    int destroyed = 0;
    auto* thing = new SharedThing(destroyed);
    EXPECT_EQ(thing->GetReferenceCount(), 0);
    UT_SharePtr<SharedThing> first(thing);
    {
        const UT_SharePtr<SharedThing> second = first;
        const UT_SharePtr<> asBase = second;  // held through the base class
        EXPECT_EQ(thing->GetReferenceCount(), 3);
    }
    EXPECT_EQ(thing->GetReferenceCount(), 1);
    // This deletes the object, so thing must not be used from here on.
    first.Release();
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(destroyed, 1);
    first.Release();  // a null pointer does nothing
    EXPECT_EQ(destroyed, 1);
}

TEST(UT_SharePtr, ResetAndAssignmentTakeTheNewObjectBeforeReleasingTheOld) {
    int destroyed = 0;
    UT_SharePtr<SharedThing> a(new SharedThing(destroyed));
    UT_SharePtr<SharedThing>& alias = a;
    a = alias;  // self-assignment keeps the object
    a.Reset(a.Get());
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(a->GetReferenceCount(), 1);

    UT_SharePtr<SharedThing> b(new SharedThing(destroyed));
    a = b;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(b->GetReferenceCount(), 2);
    // The move hands a's reference to c without changing the count: b and c now hold the object,
    // so it goes only when both let go.
    UT_SharePtr<SharedThing> c = std::move(a);
    EXPECT_EQ(b->GetReferenceCount(), 2);
    b = nullptr;
    c.Reset();
    EXPECT_EQ(destroyed, 2);
}

TEST(UT_SharePtr, CopyingASharedObjectStartsAFreshCount) {
    int destroyed = 0;
    const UT_SharePtr<SharedThing> original(new SharedThing(destroyed));
    const SharedThing copy(*original);
    // No holder points at copy, which lives until the end of the scope; a count copied from
    // original would read 1.
    EXPECT_EQ(copy.GetReferenceCount(), 0);
    EXPECT_EQ(original->GetReferenceCount(), 1);
}
