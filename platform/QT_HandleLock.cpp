/*
 * Locks a block by setting its flag and remembers whether this holder set it, so that a nested
 * holder leaves the outer lock in place.
 */
#include "platform/QT_HandleLock.h"

#include "platform/QT_Exception.h"

#include <utility>

namespace {

constexpr std::int32_t kNullBlock = -109;

}  // namespace

QT_HandleLock::QT_HandleLock(QT_RawHandle handle) { Attach(handle); }

QT_HandleLock::QT_HandleLock(const QT_Handle& handle) { Attach(handle.Get()); }

QT_HandleLock::~QT_HandleLock() { static_cast<void>(Detach()); }

void QT_HandleLock::Attach(QT_RawHandle handle) {
    // Detaching before the flag is read lets the same block be attached again with the lock still
    // counted as this holder's.
    static_cast<void>(Detach());
    if (handle == nullptr) throw QT_Exception(kNullBlock);
    m_handle = handle;
    m_lockedHere = !handle->locked;
    handle->locked = true;
}

QT_RawHandle QT_HandleLock::Detach() noexcept {
    if (m_handle && m_lockedHere) m_handle->locked = false;
    m_lockedHere = false;
    return std::exchange(m_handle, nullptr);
}
