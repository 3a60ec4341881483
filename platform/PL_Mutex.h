#pragma once
#include <memory>
#include <mutex>

// A mutex that its owner thread may lock again; it must then unlock it as often. Guards
// state shared between the sound players' worker threads and the GUI thread.
class PL_Mutex {
public:
    // Throws std::runtime_error "can't create mutex" when the mutex cannot be made.
    PL_Mutex();
    ~PL_Mutex();
    PL_Mutex(const PL_Mutex&) = delete;
    PL_Mutex& operator=(const PL_Mutex&) = delete;

    // Waits without time limit.
    void Lock();
    void Unlock();
    // Takes the mutex only when that needs no wait; true when taken.
    [[nodiscard]] bool TryLock();

private:
    std::unique_ptr<std::recursive_mutex> m_mutex;
};

// The mutex of the sound players, made on first use (the application makes it at start-up);
// a failure throws the constructor's error. It lives until exit.
[[nodiscard]] PL_Mutex& PL_GetSoundPlayerMutex();
