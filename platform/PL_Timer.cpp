/*
 * Turns system timer ticks, which arrive as events of kTimerEventType, into the timeout() signal.
 * Start keeps the system timer's id in m_timerId, and that id is what Stop, SetInterval and
 * event() go by. The list of live timers decides when the shared timer period begins and ends.
 */
#include "platform/PL_Timer.h"

#include "platform/detail/multimediaTimer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtCore/QPointer>

#include <algorithm>
#include <vector>

namespace {

// Every live timer, not owned; GUI thread only.
std::vector<PL_Timer*>& liveTimers() {
    static std::vector<PL_Timer*> timers;
    return timers;
}

// Keeps its value after the last timer has gone.
int g_period = 0;  // 0 until the timer period was first begun

void writeDebug(const char* text) { qDebug().noquote().nospace() << text; }

}  // namespace

PL_Timer::PL_Timer(QObject* parent, const char* name) : QObject(parent) {
    if (name) setObjectName(QString::fromUtf8(name));
    std::vector<PL_Timer*>& timers = liveTimers();
    if (timers.empty()) {
        if (beginTimerPeriod())
            g_period = kTimerPeriodMs;
        else
            writeDebug("Error in PL_Timer, doesn't exist on the system\n");
    }
    timers.push_back(this);
}

PL_Timer::~PL_Timer() {
    // Queued ticks need no removal here, since QObject's destructor discards events posted to the
    // object.
    KillSystemTimer();
    std::vector<PL_Timer*>& timers = liveTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    if (timers.empty()) endTimerPeriod();
}

int PL_Timer::GetPeriod() noexcept { return g_period; }

std::size_t PL_Timer::GetLiveCount() { return liveTimers().size(); }

std::uint32_t PL_Timer::Start(int delayMs, bool singleShot) {
    Stop();
    m_singleShot = singleShot;
    m_timerId = startSystemTimer(this, delayMs, singleShot);
    // The id is 0 after a failed start, so the timer is idle and a later SetInterval does nothing.
    if (m_timerId == 0) writeDebug("Unable to start the timer\n");
    return m_timerId;
}

void PL_Timer::Stop() {
    if (m_timerId == 0) return;
    KillSystemTimer();
    // A tick posted before the kill would otherwise still emit timeout() after Stop.
    QCoreApplication::removePostedEvents(this, kTimerEventType);
}

void PL_Timer::SetInterval(int delayMs) {
    if (m_timerId != 0) Start(delayMs, m_singleShot);
}

bool PL_Timer::event(QEvent* event) {
    if (event->type() != kTimerEventType) return QObject::event(event);
    // Taken before the slots run: if timer 7 ticks and a slot's Start yields 8, the ids differ and
    // 8 is kept.
    const std::uint32_t tickedId = m_timerId;
    const QPointer<PL_Timer> alive(this);
    emit timeout();
    if (!alive) return true;  // a slot deleted the timer
    // A slot that started the timer again keeps its new system timer.
    if (m_singleShot && m_timerId == tickedId) m_timerId = 0;
    return true;
}

void PL_Timer::KillSystemTimer() {
    if (m_timerId == 0) return;
    killSystemTimer(m_timerId);
    m_timerId = 0;
}
