/*
 * Exercises the mutex and the thread classes with real worker threads. The workers get a pointer
 * to data on the test's stack, so a test has to wait for its thread before it reads the results or
 * lets that data go.
 */
#include "platform/PL_Mutex.h"
#include "platform/PL_SimpleThread.h"

#include <gtest/gtest.h>

#include <QtCore/QThread>

#include <atomic>
#include <chrono>

namespace {

struct TryLockProbe {
    PL_Mutex* mutex = nullptr;
    // Starts as true so that a probe that never ran cannot pass for a refused lock.
    bool taken = true;
    std::chrono::steady_clock::duration took{};
};

int probeTryLock(void* user) {
    auto* probe = static_cast<TryLockProbe*>(user);
    const auto start = std::chrono::steady_clock::now();
    probe->taken = probe->mutex->TryLock();
    probe->took = std::chrono::steady_clock::now() - start;
    // Only the thread that took the lock may release it, so this has to happen before the worker
    // ends.
    if (probe->taken) probe->mutex->Unlock();
    return 0;
}

}  // namespace

TEST(PL_Mutex, IsRecursiveForItsOwnerAndRefusesOtherThreadsAtOnce) {
    PL_Mutex mutex;
    mutex.Lock();
    ASSERT_TRUE(mutex.TryLock());  // the owner may lock again
    // Undoes only the TryLock. The first Lock still holds, so the probe must be refused.
    mutex.Unlock();

    TryLockProbe probe{&mutex};
    PL_SimpleThread thread(probeTryLock, &probe);
    thread.Start();
    ASSERT_TRUE(thread.wait(5000));
    EXPECT_FALSE(probe.taken);
    EXPECT_LT(probe.took, std::chrono::seconds(1));  // answered without waiting for the owner

    mutex.Unlock();  // the owner's last lock: free for others now
    PL_SimpleThread again(probeTryLock, &probe);
    again.Start();
    ASSERT_TRUE(again.wait(5000));
    EXPECT_TRUE(probe.taken);
}

namespace {

struct Counter {
    PL_Mutex mutex;
    int value = 0;
    std::atomic<QThread*> ranOn{nullptr};
};

int addMany(void* user) {
    auto* counter = static_cast<Counter*>(user);
    counter->ranOn = QThread::currentThread();
    for (int i = 0; i < 10000; ++i) {
        counter->mutex.Lock();
        // A plain int, so only the mutex keeps increments from being lost: 2 workers times 10000
        // gives 20000.
        ++counter->value;
        counter->mutex.Unlock();
    }
    return 42;
}

class ThrowingThread : public PL_Thread {
public:
    // Waits while the object is still a ThrowingThread; in the base destructor the virtual Run
    // would no longer reach this override.
    ~ThrowingThread() override { wait(); }
    int Run() override { throw std::runtime_error("worker failed"); }
};

}  // namespace

TEST(PL_SimpleThread, RunsTheFunctionOnAWorkerThread) {
    Counter counter;
    PL_SimpleThread first(addMany, &counter);
    PL_SimpleThread second(addMany, &counter);
    first.Start();
    second.Start();
    ASSERT_TRUE(first.wait(10000));
    ASSERT_TRUE(second.wait(10000));
    EXPECT_EQ(counter.value, 20000);
    EXPECT_NE(counter.ranOn.load(), QThread::currentThread());
    // This call adds another 10000 and overwrites ranOn with the test's own thread, so it has to
    // come after the checks above.
    EXPECT_EQ(first.Run(), 42);  // on this thread, as a plain call
}

TEST(PL_Thread, AnExceptionEndsTheWorkerWithoutCrossingTheThread) {
    ThrowingThread thread;
    thread.Start();
    EXPECT_TRUE(thread.wait(5000));
}

TEST(PL_Thread, DeletingARunningThreadWaitsForIt) {
    std::atomic<bool> done{false};
    {
        PL_SimpleThread thread(
            [](void* user) {
                // Keeps the worker busy while the block ends, so done is true afterwards only if
                // the destructor waited.
                QThread::msleep(50);
                static_cast<std::atomic<bool>*>(user)->store(true);
                return 0;
            },
            &done);
        thread.Start();
    }
    EXPECT_TRUE(done.load());
}
