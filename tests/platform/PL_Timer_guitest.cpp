#include "platform/PL_Timer.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

// Runs the GUI thread's event loop for about ms milliseconds.
void pumpEvents(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

}  // namespace

TEST(PL_Timer, AFiveMillisecondRequestTicksEveryTenMillisecondsOnTheGuiThread) {
    PL_Timer timer;
    EXPECT_EQ(PL_Timer::GetPeriod(), 10);
    int ticks = 0;
    bool offThread = false;
    QObject::connect(&timer, &PL_Timer::timeout, [&] {
        ++ticks;
        offThread = offThread || QThread::currentThread() != QCoreApplication::instance()->thread();
    });
    ASSERT_NE(timer.Start(5, false), 0u);
    pumpEvents(300);
    timer.Stop();
    // 30 ticks at 10 ms; a 5 ms period would give about 60. Loose bounds for a loaded machine.
    EXPECT_GE(ticks, 8);
    EXPECT_LE(ticks, 34);
    EXPECT_FALSE(offThread);
    EXPECT_FALSE(timer.IsActive());
}

TEST(PL_Timer, ASingleShotFiresOnceAndThenCountsAsIdle) {
    PL_Timer timer;
    int ticks = 0;
    QObject::connect(&timer, &PL_Timer::timeout, [&] { ++ticks; });
    ASSERT_NE(timer.Start(10, true), 0u);
    EXPECT_TRUE(timer.IsActive());
    pumpEvents(150);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.IsActive());
    timer.SetInterval(10);  // idle: stays idle
    EXPECT_FALSE(timer.IsActive());
    pumpEvents(60);
    EXPECT_EQ(ticks, 1);
}

TEST(PL_Timer, SetIntervalKeepsARunningTimerPeriodic) {
    PL_Timer timer;
    int ticks = 0;
    QObject::connect(&timer, &PL_Timer::timeout, [&] { ++ticks; });
    ASSERT_NE(timer.Start(200, false), 0u);
    timer.SetInterval(10);
    EXPECT_TRUE(timer.IsActive());
    pumpEvents(200);
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(timer.IsActive());
}

TEST(PL_Timer, StopDropsTicksAlreadyQueued) {
    PL_Timer timer;
    int ticks = 0;
    QObject::connect(&timer, &PL_Timer::timeout, [&] { ++ticks; });
    ASSERT_NE(timer.Start(10, false), 0u);
    QThread::msleep(60);  // ticks pile up in the queue while the GUI thread is busy
    timer.Stop();
    pumpEvents(50);
    EXPECT_EQ(ticks, 0);
}

TEST(PL_Timer, ASingleShotRestartedFromItsSlotKeepsRunning) {
    PL_Timer timer;
    int ticks = 0;
    QObject::connect(&timer, &PL_Timer::timeout, [&] {
        if (++ticks == 1) timer.Start(10, true);
    });
    ASSERT_NE(timer.Start(10, true), 0u);
    pumpEvents(150);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.IsActive());
}

TEST(PL_Timer, TheTimerThreadOutlivesAllButTheLastTimer) {
    auto first = std::make_unique<PL_Timer>();
    PL_Timer second;
    int ticks = 0;
    QObject::connect(&second, &PL_Timer::timeout, [&] { ++ticks; });
    first.reset();
    ASSERT_NE(second.Start(10, false), 0u);
    pumpEvents(100);
    EXPECT_GE(ticks, 2);
}

TEST(PL_Timer, ADeletedTimerNeverReceivesATick) {
    // Timers come and go while the others tick; a tick delivered to a dead one would be a
    // use after free under the address sanitizer, and shows here as a sender not alive.
    std::set<const PL_Timer*> alive;
    bool deadTicked = false;
    int ticks = 0;
    std::vector<std::unique_ptr<PL_Timer>> timers;
    std::mt19937 random(7);
    auto add = [&] {
        auto timer = std::make_unique<PL_Timer>();
        const PL_Timer* raw = timer.get();
        alive.insert(raw);
        QObject::connect(timer.get(), &PL_Timer::timeout, [&, raw] {
            deadTicked = deadTicked || !alive.contains(raw);
            ++ticks;
        });
        timer->Start(10, random() % 4 == 0);
        timers.push_back(std::move(timer));
    };
    for (int round = 0; round < 100; ++round) {
        add();
        if (timers.size() > 10) {
            const auto victim = timers.begin() + static_cast<std::ptrdiff_t>(random() % timers.size());
            alive.erase(victim->get());
            timers.erase(victim);
        }
        if (round % 5 == 0) QThread::msleep(12);  // let ticks queue up for timers about to go
        QCoreApplication::processEvents();
    }
    while (!timers.empty()) {
        alive.erase(timers.back().get());
        timers.pop_back();
        QCoreApplication::processEvents();
    }
    pumpEvents(30);
    EXPECT_FALSE(deadTicked);
    EXPECT_GT(ticks, 0);
}
