#pragma once
#include <QtCore/QObject>

#include <cstddef>
#include <cstdint>

class QEvent;

// A timer driven by the process's multimedia timer thread whose timeout() is nevertheless
// emitted on the thread that owns the object (the GUI thread), one tick at a time: the timer
// thread only posts an event to the object. Delays are in milliseconds and never shorter than
// the timer period (10 ms). Creation, Start, Stop and destruction: GUI thread only. The
// first live timer of the process begins the timer period and the last one ends it.
class PL_Timer : public QObject {
    Q_OBJECT
public:
    // name: the object name, or null for none.
    explicit PL_Timer(QObject* parent = nullptr, const char* name = nullptr);
    ~PL_Timer() override;
    PL_Timer(const PL_Timer&) = delete;
    PL_Timer& operator=(const PL_Timer&) = delete;

    // Stops a running timer and starts it again after max(delayMs, period), once when
    // singleShot and periodically otherwise. The new system timer's id; 0 when none could be
    // started.
    std::uint32_t Start(int delayMs, bool singleShot);
    // Stops the timer; ticks already queued for it are dropped. Nothing when it is idle.
    void Stop();
    // A running timer starts again with the new delay, single-shot as it was; an idle one
    // stays idle.
    void SetInterval(int delayMs);

    // Idle: 0. A single-shot timer is idle again once it has emitted timeout().
    [[nodiscard]] std::uint32_t GetTimerId() const noexcept { return m_timerId; }
    [[nodiscard]] bool IsActive() const noexcept { return m_timerId != 0; }
    // The timer period in milliseconds: 0 before the first timer was built, then 10.
    [[nodiscard]] static int GetPeriod() noexcept;
    // How many timers exist; the first call makes the process's (empty) list of them.
    [[nodiscard]] static std::size_t GetLiveCount();

    // A tick emits timeout(); every other event goes to QObject.
    bool event(QEvent* event) override;

signals:
    void timeout();

private:
    void KillSystemTimer();

    std::uint32_t m_timerId = 0;  // 0 when no system timer runs
    bool m_singleShot = false;    // of the last Start
};
