/*
 * Wraps a std::recursive_mutex on the heap and turns either failure to create it into one
 * std::runtime_error.
 */
#include "platform/PL_Mutex.h"

#include <new>
#include <stdexcept>
#include <system_error>

PL_Mutex::PL_Mutex() {
    try {
        m_mutex = std::make_unique<std::recursive_mutex>();
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("can't create mutex");
    } catch (const std::system_error&) {
        throw std::runtime_error("can't create mutex");
    }
}

PL_Mutex::~PL_Mutex() = default;

void PL_Mutex::Lock() { m_mutex->lock(); }

void PL_Mutex::Unlock() { m_mutex->unlock(); }

bool PL_Mutex::TryLock() { return m_mutex->try_lock(); }

PL_Mutex& PL_GetSoundPlayerMutex() {
    // If the constructor throws, the static stays uninitialised and the next call tries again.
    static PL_Mutex mutex;
    return mutex;
}
