#include "platform/detail/multimediaTimer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

// The timer thread sleeps until the earliest due time of its system timers, posts one event
// to each timer that is due and reschedules it (a periodic timer at its next multiple of the
// delay; when the thread itself fell behind by a whole delay, the next tick counts from now,
// so that a late round never turns into a burst). Posting happens under the service's mutex,
// which is what lets killSystemTimer promise that no event follows it: a posted event that
// its object never received is removed from the queue by the object's destructor.

namespace {

using Clock = std::chrono::steady_clock;

struct SystemTimer {
    QObject* target = nullptr;
    Clock::duration delay{};
    Clock::time_point due{};
    bool once = false;
};

struct TimerService {
    std::mutex mutex;
    std::condition_variable wake;
    std::map<std::uint32_t, SystemTimer> timers;
    std::uint32_t lastId = 0;
    bool running = false;
    bool stopping = false;
    std::thread thread;

    ~TimerService() { stop(); }

    void stop() {
        {
            const std::lock_guard lock(mutex);
            if (!running) return;
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
        const std::lock_guard lock(mutex);
        timers.clear();
        running = false;
        stopping = false;
    }

    void postDueTicks(Clock::time_point now) {
        for (auto it = timers.begin(); it != timers.end();) {
            SystemTimer& timer = it->second;
            if (timer.due > now) {
                ++it;
                continue;
            }
            QCoreApplication::postEvent(timer.target, new QEvent(static_cast<QEvent::Type>(kTimerEventType)));
            if (timer.once) {
                it = timers.erase(it);
                continue;
            }
            timer.due += timer.delay;
            if (timer.due <= now) timer.due = now + timer.delay;
            ++it;
        }
    }

    void loop() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (timers.empty()) {
                wake.wait(lock);
                continue;
            }
            const auto earliest = std::min_element(timers.begin(), timers.end(), [](const auto& a, const auto& b) {
                return a.second.due < b.second.due;
            });
            const Clock::time_point due = earliest->second.due;
            if (Clock::now() < due) {
                wake.wait_until(lock, due);
                continue;
            }
            postDueTicks(Clock::now());
        }
    }
};

TimerService& service() {
    static TimerService instance;
    return instance;
}

}  // namespace

bool beginTimerPeriod() {
    TimerService& s = service();
    const std::lock_guard lock(s.mutex);
    if (s.running) return true;
    try {
        s.thread = std::thread([&s] { s.loop(); });
    } catch (const std::system_error&) {
        return false;
    }
    s.running = true;
    return true;
}

void endTimerPeriod() { service().stop(); }

std::uint32_t startSystemTimer(QObject* target, int delayMs, bool once) {
    TimerService& s = service();
    std::uint32_t id = 0;
    {
        const std::lock_guard lock(s.mutex);
        if (!s.running || s.stopping || target == nullptr) return 0;
        do {
            id = ++s.lastId;
        } while (id == 0 || s.timers.contains(id));
        const auto delay = std::chrono::milliseconds(std::max(delayMs, kTimerPeriodMs));
        s.timers[id] = SystemTimer{target, delay, Clock::now() + delay, once};
    }
    s.wake.notify_all();
    return id;
}

void killSystemTimer(std::uint32_t id) {
    TimerService& s = service();
    const std::lock_guard lock(s.mutex);
    s.timers.erase(id);
}
