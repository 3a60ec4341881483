/*
 * Checks the owning handle around a resizable memory block and the scoped lock that pins it.
 * Ownership moves between handles by Reset and leaves them by Release; a locked block refuses to
 * change its size.
 */
#include "platform/QT_Handle.h"
#include "platform/QT_HandleLock.h"

#include "platform/QT_Exception.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(QT_Handle, HoldsResizesAndHandsOverItsBlock) {
    QT_Handle handle(4);
    EXPECT_EQ(handle.GetSize(), 4u);
    // The last of the four bytes: a new block is zero-filled.
    EXPECT_EQ(handle.GetBytes()[3], 0);
    const char text[] = "settings";
    handle.FromBytes(text, sizeof text);
    EXPECT_EQ(handle.GetSize(), sizeof text);
    EXPECT_EQ(std::memcmp(handle.GetBytes(), text, sizeof text), 0);
    handle.SetSize(3);
    EXPECT_EQ(handle.GetSize(), 3u);

    QT_Handle other;
    EXPECT_EQ(other.GetSize(), 0u);
    other.SetSize(10);  // nothing when empty
    EXPECT_TRUE(other.IsEmpty());
    // Takes the block over from the other handle, which is left empty.
    other.Reset(handle);
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_EQ(other.GetSize(), 3u);

    // From here the caller owns the block and has to dispose of it.
    QT_RawHandle raw = other.Release();
    EXPECT_TRUE(other.IsEmpty());
    ASSERT_NE(raw, nullptr);
    QT_DisposeHandle(raw);
}

TEST(QT_Handle, ImpossibleSizesThrowMemoryFull) {
    QT_Handle handle(1);
    try {
        handle.SetSize(static_cast<std::size_t>(-1));  // more than any vector holds
        FAIL() << "no exception";
    } catch (const QT_Exception& error) {
        EXPECT_EQ(error.GetCode(), QT_Exception::kMemoryFull);
    }
    // The failed resize left the old block as it was.
    EXPECT_EQ(handle.GetSize(), 1u);
}

TEST(QT_HandleLock, LocksOnlyWhatWasNotLockedAlready) {
    QT_Handle handle(8);
    {
        const QT_HandleLock lock(handle);
        EXPECT_TRUE(handle.Get()->locked);
        EXPECT_THROW(handle.SetSize(16), QT_Exception);  // a locked block does not move
        EXPECT_EQ(handle.GetSize(), 8u);
        {
            // Its end must not unlock the block, which the outer lock still relies on.
            const QT_HandleLock inner(handle);  // already locked: leaves it so
        }
        EXPECT_TRUE(handle.Get()->locked);
    }
    EXPECT_FALSE(handle.Get()->locked);

    QT_HandleLock lock(handle);
    // Detach unlocks the block, hands back the raw handle and leaves the lock holding nothing.
    EXPECT_EQ(lock.Detach(), handle.Get());
    EXPECT_FALSE(handle.Get()->locked);
    EXPECT_EQ(lock.Get(), nullptr);
    EXPECT_THROW(lock.Attach(nullptr), QT_Exception);
}
