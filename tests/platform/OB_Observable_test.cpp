/*
 * Checks who gets called, and in what order, when a note is broadcast to a list of observers. The
 * observers append their name and the note's value to one shared string, so a single comparison
 * covers both questions. The fixture registers a, b and c in that order; most of the tests then
 * change the list from inside a running broadcast through the observers' action hook. Two cases
 * build their own observable instead, because they destroy or copy it.
 */
#include "platform/OB_Observable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct Note {
    int value = 0;
};

class Listener {
public:
    virtual ~Listener() = default;
    virtual void Update(const Note& note) = 0;
};

using Observable = OB_Observable<Listener, Note>;

// Appends its name to a shared log and runs an optional action on each update.
class Named : public Listener {
public:
    // The log is held by reference, so the string has to outlive the observer.
    Named(std::string name, std::string& log) : m_name(std::move(name)), m_log(log) {}
    void Update(const Note& note) override {
        m_log += m_name + std::to_string(note.value);
        // Runs after the entry is written, so whatever a nested broadcast logs comes behind this
        // observer's own entry.
        if (action) action();
    }
    std::function<void()> action;

private:
    std::string m_name;
    std::string& m_log;
};

class OB_ObservableTest : public ::testing::Test {
protected:
    OB_ObservableTest() {
        for (Named* observer : {&a, &b, &c}) observable.AddObserver(observer);
    }

    // Declaration order matters: the log exists before the observers that refer to it, and all
    // members exist before the constructor body registers their addresses. The observable is
    // destroyed first, while its observers are still alive.
    std::string log;
    Named a{"A", log};
    Named b{"B", log};
    Named c{"C", log};
    Observable observable;
};

TEST_F(OB_ObservableTest, ABroadcastSkipsItsSenderAndANullSenderReachesEveryone) {
    observable.NotifyObservers(&b, Note{1});
    EXPECT_EQ(log, "A1C1");
    log.clear();
    observable.NotifyObservers(nullptr, Note{2});
    EXPECT_EQ(log, "A2B2C2");
}

TEST_F(OB_ObservableTest, ATwiceRegisteredObserverIsCalledTwiceUntilOneRemoval) {
    observable.AddObserver(&a);
    observable.NotifyObservers(nullptr, Note{});
    EXPECT_EQ(log, "A0B0C0A0");
    log.clear();
    // Takes out the first of the two entries: A B C A becomes B C A, so a is now called last.
    observable.RemoveObserver(&a);
    observable.NotifyObservers(nullptr, Note{});
    EXPECT_EQ(log, "B0C0A0");
    observable.RemoveObserver(&a);
    observable.RemoveObserver(&a);  // no longer registered: nothing happens
    EXPECT_EQ(observable.GetObserverCount(), 2u);
}

TEST_F(OB_ObservableTest, AnObserverRemovingItselfDuringABroadcastLetsTheOthersBeCalled) {
    a.action = [&] { observable.RemoveObserver(&a); };
    observable.NotifyObservers(nullptr, Note{});
    EXPECT_EQ(log, "A0B0C0");
    log.clear();
    observable.NotifyObservers(nullptr, Note{});
    EXPECT_EQ(log, "B0C0");
}

TEST_F(OB_ObservableTest, AnObserverRemovedByAnotherDuringABroadcastIsNotCalledAnyMore) {
    b.action = [&] { observable.RemoveObserver(&c); };
    observable.NotifyObservers(nullptr, Note{});
    EXPECT_EQ(log, "A0B0");
}

TEST_F(OB_ObservableTest, AnObserverAddedDuringABroadcastWaitsForTheNextOne) {
    Named d{"D", log};
    a.action = [&] {
        observable.AddObserver(&d);
        a.action = nullptr;
    };
    observable.NotifyObservers(nullptr, Note{});
    EXPECT_EQ(log, "A0B0C0");
    log.clear();
    observable.NotifyObservers(nullptr, Note{});
    EXPECT_EQ(log, "A0B0C0D0");
}

TEST_F(OB_ObservableTest, ANestedBroadcastRunsAtOnceAndTheOuterOneCarriesOn) {
    b.action = [&] {
        b.action = nullptr;
        observable.RemoveObserver(&a);  // already called by the outer walk
        observable.NotifyObservers(&b, Note{7});
    };
    observable.NotifyObservers(nullptr, Note{1});
    // A1 and B1 come from the outer walk. The nested one skips its sender b and the removed a,
    // giving C7. The outer walk then resumes with c although the list shrank ahead of its place.
    EXPECT_EQ(log, "A1B1C7C1");
}

TEST(OB_Observable, AnObservableDestroyedByItsObserverEndsTheBroadcast) {
    std::string log;
    auto observable = std::make_unique<Observable>();
    Named first{"A", log};
    Named second{"B", log};
    // Frees the observable while its NotifyObservers is still running, so the walk has to stop
    // without touching the list again.
    first.action = [&] { observable.reset(); };
    observable->AddObserver(&first);
    observable->AddObserver(&second);
    observable->NotifyObservers(nullptr, Note{});
    EXPECT_EQ(log, "A0");
}

TEST(OB_Observable, ACopyHasTheSameObserversInTheSameOrder) {
    std::string log;
    Named first{"A", log};
    Named second{"B", log};
    Observable original;
    original.AddObserver(&second);
    original.AddObserver(&first);
    Observable copy(original);
    // Done after copying, to show that the copy keeps a list of its own: it still calls B first.
    original.RemoveObserver(&second);
    copy.NotifyObservers(nullptr, Note{});
    EXPECT_EQ(log, "B0A0");
}

}  // namespace
