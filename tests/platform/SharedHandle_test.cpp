/*
 * Checks the two counts behind SharedHandle: handles of both kinds keep the control block alive,
 * while owning handles alone keep the object alive. Tracked objects add to a local counter when
 * they are deleted, and the static live-block count shows when the block itself goes. That count
 * spans the whole handle type, so its exact values rely on earlier tests having released their
 * handles.
 */
#include "platform/SharedHandle.h"

#include <gtest/gtest.h>

namespace {

// A tool-manager stand-in that reports its deletion.
class Tracked {
public:
    explicit Tracked(int& destroyed) : m_destroyed(destroyed) {}
    virtual ~Tracked() { ++m_destroyed; }

private:
    // A reference to the test's own counter, which must be declared before the handles so that it
    // outlives the object.
    int& m_destroyed;
};

using Handle = SharedHandle<Tracked>;

}  // namespace

TEST(SharedHandle, NewObjectGivesOneOwningHandleAndNullGivesAnEmptyOne) {
    int destroyed = 0;
    {
        const Handle handle(new Tracked(destroyed));
        EXPECT_TRUE(handle.IsOwning());
        EXPECT_EQ(handle.GetHandleCount(), 1);
        EXPECT_EQ(handle.GetOwnerCount(), 1);
        const Handle empty(nullptr);
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_FALSE(empty.IsOwning());
        EXPECT_EQ(empty.Get(), nullptr);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Handle::GetLiveBlockCount(), 0);
}

TEST(SharedHandle, NonOwningHandleOutlivesItsObjectAndFreesTheBlockLast) {
    int destroyed = 0;
    Handle owner(new Tracked(destroyed));
    Handle observer = owner.MakeNonOwning();
    EXPECT_FALSE(observer.IsOwning());
    // The handle count covers owner and observer alike; the owner count leaves the observer out.
    EXPECT_EQ(observer.GetHandleCount(), 2);
    EXPECT_EQ(observer.GetOwnerCount(), 1);
    EXPECT_EQ(observer.Get(), owner.Get());

    // The last owner deletes the object at once, but the block stays so that the observer can
    // learn that the object is gone.
    owner.Reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(observer.Get(), nullptr);
    EXPECT_FALSE(observer);
    EXPECT_EQ(observer.GetHandleCount(), 1);
    EXPECT_EQ(Handle::GetLiveBlockCount(), 1);  // the observer still keeps the block
    EXPECT_TRUE(observer.MakeOwning().IsEmpty());  // nothing left to own

    observer.Reset();
    EXPECT_EQ(Handle::GetLiveBlockCount(), 0);
}

TEST(SharedHandle, OwningHandleMadeAgainFromANonOwningOneRaisesBothCounts) {
    int destroyed = 0;
    Handle first(new Tracked(destroyed));
    const Handle observer = first.MakeNonOwning();
    {
        const Handle second = observer.MakeOwning();
        EXPECT_TRUE(second.IsOwning());
        EXPECT_EQ(second.GetHandleCount(), 3);
        EXPECT_EQ(second.GetOwnerCount(), 2);
        // This takes the counts from 3 handles and 2 owners to 2 and 1. The end of the scope then
        // removes the last owner and the object, leaving 1 and 0.
        first.Reset();
        EXPECT_EQ(destroyed, 0);  // the second owner keeps the object
        EXPECT_NE(observer.Get(), nullptr);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(observer.GetHandleCount(), 1);
    EXPECT_EQ(observer.GetOwnerCount(), 0);
}

TEST(SharedHandle, AssignmentOnTheSameBlockChangesNoCount) {
    int destroyed = 0;
    Handle owner(new Tracked(destroyed));
    Handle copy = owner;
    Handle observer = owner.MakeNonOwning();
    const auto expectCounts = [&](int handles, int owners) {
        EXPECT_EQ(owner.GetHandleCount(), handles);
        EXPECT_EQ(owner.GetOwnerCount(), owners);
    };
    // Three handles share the block, and two of them, owner and copy, own the object.
    expectCounts(3, 2);

    Handle& alias = owner;
    owner = alias;  // self-assignment
    expectCounts(3, 2);
    copy = owner;
    expectCounts(3, 2);
    observer = owner;  // same block: stays as it was, non-owning
    EXPECT_FALSE(observer.IsOwning());
    expectCounts(3, 2);
    owner = std::move(copy);  // same block: the source keeps its handle
    expectCounts(3, 2);
    EXPECT_EQ(destroyed, 0);
}

TEST(SharedHandle, AssignmentFromAnotherBlockReleasesTheOldOne) {
    int destroyed = 0;
    Handle a(new Tracked(destroyed));
    const Handle b(new Tracked(destroyed));
    // Handle a was the sole user of its block, so both the object and the block go before a joins
    // b.
    a = b;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Handle::GetLiveBlockCount(), 1);
    EXPECT_EQ(b.GetHandleCount(), 2);
    EXPECT_EQ(b.GetOwnerCount(), 2);

    // A move hands over the existing share instead of adding one, so b still sees 2 handles.
    Handle moved = std::move(a);
    EXPECT_TRUE(a.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
    EXPECT_EQ(b.GetHandleCount(), 2);

    Handle empty;
    empty.Reset();  // releasing an empty handle does nothing
    // Taking over an empty handle gives up the share that moved held, which leaves b alone.
    moved = empty;
    EXPECT_EQ(b.GetHandleCount(), 1);
    EXPECT_EQ(b.GetOwnerCount(), 1);
}
