#pragma once
#include <cstdint>

class QObject;

// The process's multimedia timer: one thread on the steady clock that, at each due time of a
// started system timer, posts an event of kTimerEventType to the timer's object and does
// nothing else. The thread runs between beginTimerPeriod and endTimerPeriod, which PL_Timer
// calls for the first and the last of its live objects (GUI thread).

// The event posted at each tick (the user event range begins at 1000).
inline constexpr int kTimerEventType = 1080;
// The shortest delay and the resolution of every system timer: the steady clock's 1 ms
// raised to the 10 ms that periodic playback and the sound players are tuned for.
inline constexpr int kTimerPeriodMs = 10;

// Starts the timer thread; false when it cannot be started.
[[nodiscard]] bool beginTimerPeriod();
// Stops the timer thread after its current round; every system timer still started is dropped.
void endTimerPeriod();
// A new system timer ticking target after delayMs (at least kTimerPeriodMs), once or every
// delayMs; its id, never 0, or 0 when the timer thread is not running.
[[nodiscard]] std::uint32_t startSystemTimer(QObject* target, int delayMs, bool once);
// Drops the system timer (an unknown id does nothing). A tick being posted is finished
// first: once this returns, no further event is posted for the id.
void killSystemTimer(std::uint32_t id);
