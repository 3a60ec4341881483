/*
 * Registers recording observers with the one shared observable and counts which notifications
 * reach them.
 */
#include "color/CM_ColorEditorObservable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Recorder final : public CM_ColorEditorObserverInterface {
public:
    void Update(const CM_ColorUpdateData& data) override { ids.push_back(data.colorId); }
    std::vector<UT_UniqueId> ids;
};

}  // namespace

TEST(CM_ColorEditorObservable, ReachesEveryoneButTheSenderAndTwiceRegisteredObserversTwice) {
    CM_ColorEditorObservable& observable = CM_ColorEditorObservable::Instance();
    EXPECT_EQ(&observable, &CM_ColorEditorObservable::Instance());
    Recorder a, b;
    observable.AddObserver(&a);
    observable.AddObserver(&b);
    observable.AddObserver(&b);
    const UT_UniqueId id(3, 4);
    observable.NotifyObservers(nullptr, {id});
    EXPECT_EQ(a.ids.size(), 1u);
    EXPECT_EQ(b.ids.size(), 2u);
    // Naming b as sender skips both of its registrations, so only a receives this one.
    observable.NotifyObservers(&b, {id});
    EXPECT_EQ(a.ids.size(), 2u);
    EXPECT_EQ(b.ids.size(), 2u);
    // Removes one of b's two registrations; the next notification reaches b once.
    observable.RemoveObserver(&b);
    observable.NotifyObservers(nullptr, {id});
    EXPECT_EQ(b.ids.size(), 3u);
    EXPECT_EQ(b.ids.back(), id);
    // The instance outlives this test, so pointers to the local recorders must be taken out.
    observable.RemoveObserver(&b);
    observable.RemoveObserver(&a);
    EXPECT_EQ(observable.GetObserverCount(), 0u);
}
