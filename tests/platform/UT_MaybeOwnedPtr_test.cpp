/*
 * Checks a pointer that carries a flag telling whether it must delete its object. Counted objects
 * add to an outside counter when destroyed, so each test can see exactly when a deletion happens
 * during Reset(), a move, Release() or the end of a scope.
 */
#include "platform/UT_MaybeOwnedPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Counts its own destructions.
struct Counted {
    // The counter belongs to the test and outlives the object, so it can be read after the
    // deletion.
    explicit Counted(int& deaths) : m_deaths(deaths) {}
    ~Counted() { ++m_deaths; }
    int& m_deaths;
};

}  // namespace

TEST(UT_MaybeOwnedPtr, DeletesOnlyWhatItOwnsOnReplacementAndDestruction) {
    int deaths = 0;
    // Lives on the stack, so a pointer that wrongly deleted it would be freeing memory that new
    // never gave out.
    Counted borrowed(deaths);
    {
        UT_MaybeOwnedPtr<Counted> owned(new Counted(deaths), true);
        EXPECT_TRUE(owned.Owns());
        owned.Reset(&borrowed, false);  // the owned one goes
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(owned.Get(), &borrowed);
        EXPECT_FALSE(owned.Owns());
        owned.Reset(new Counted(deaths), true);  // the borrowed one stays
        EXPECT_EQ(deaths, 1);
    }
    // Both heap objects are gone; the borrowed one is still alive and not counted.
    EXPECT_EQ(deaths, 2);
}

TEST(UT_MaybeOwnedPtr, TakingTheSameObjectAgainKeepsItAlive) {
    int deaths = 0;
    auto* object = new Counted(deaths);
    UT_MaybeOwnedPtr<Counted> pointer(object, true);
    // Same address, so only the ownership flag may change. Deleting the old object first would
    // leave the pointer dangling.
    pointer.Reset(object, false);  // now borrowed: the caller owns it again
    EXPECT_EQ(deaths, 0);
    pointer.Reset();
    EXPECT_EQ(deaths, 0);
    delete object;
}

TEST(UT_MaybeOwnedPtr, MovesAndReleasesHandOverTheOwnership) {
    int deaths = 0;
    UT_MaybeOwnedPtr<Counted> first(new Counted(deaths), true);
    UT_MaybeOwnedPtr<Counted> second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_FALSE(first.Owns());
    EXPECT_TRUE(second.Owns());
    UT_MaybeOwnedPtr<Counted> third;
    third = std::move(second);
    EXPECT_EQ(deaths, 0);
    Counted* released = third.Release();
    EXPECT_FALSE(third);
    // After Release() there is nothing left to delete; the caller holds the object.
    third.Reset();
    EXPECT_EQ(deaths, 0);
    delete released;
    EXPECT_EQ(deaths, 1);
}

TEST(UT_MaybeOwnedPtr, AnArrayIsFreedAsAnArrayAndNullIsNeverOwned) {
    UT_MaybeOwnedPtr<unsigned char[]> bytes(new unsigned char[16](), true);  // freed with delete[] (the sanitizer checks)
    bytes.Get()[15] = 1;
    // Ownership is asked for, but with a null pointer the flag stays false.
    const UT_MaybeOwnedPtr<int> none(nullptr, true);
    EXPECT_FALSE(none.Owns());
}
