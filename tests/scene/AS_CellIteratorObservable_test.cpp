/*
 * Checks who hears a change of the current cell and what a copy or an assignment carries over. The
 * observer here records each code it receives, so an empty list proves that it was skipped.
 * Observers are registered by address, so they live in the test body through every notification.
 */
#include "scene/AS_CellIteratorObservable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CellWatcher : public AS_CellIteratorObserverInterface {
public:
    void Update(const AS_CellIteratorObserverData& data) override { codes.push_back(data.code); }
    std::vector<std::int32_t> codes;
};

TEST(AS_CellIteratorObservable, TellsItsObserversExceptTheSenderAndCopiesKeepThem) {
    AS_CellIteratorObservable cell;
    CellWatcher mover;
    CellWatcher view;
    cell.AddObserver(&mover);
    cell.AddObserver(&view);
    cell.NotifyObservers(&mover, AS_CellIteratorObserverData{AS_CellIteratorObserverData::kMoved, -1});
    EXPECT_TRUE(mover.codes.empty());
    EXPECT_EQ(view.codes, std::vector<std::int32_t>{1});

    AS_CellIteratorObservable copy(cell);
    copy.NotifyObservers(nullptr, AS_CellIteratorObserverData{AS_CellIteratorObserverData::kPlaybackStopped, -1});
    EXPECT_EQ(mover.codes, std::vector<std::int32_t>{5});

    // Assignment moves the position, not the registrations.
    AS_CellIteratorObservable other;
    other.SetCurrentCell(7, 1, 2);
    // The source has no observers, so a count of 2 afterwards can only be the target's own pair.
    cell = other;
    EXPECT_EQ(cell.GetCurrentCell(), (AS_CellRef{7, 1, 2}));
    EXPECT_EQ(cell.GetObserverCount(), 2u);
}

TEST(AS_CellIteratorObservable, TheGlobalObjectIsOneForTheRun) {
    AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    EXPECT_EQ(&AS_CellIteratorObservable::GetGlobal(), &global);
    EXPECT_EQ(AS_CellIteratorObservable::FindGlobal(), &global);
    // A copy of the global object must not become the global one.
    const AS_CellIteratorObservable copy(global);
    EXPECT_NE(AS_CellIteratorObservable::FindGlobal(), &copy);
}

}  // namespace
