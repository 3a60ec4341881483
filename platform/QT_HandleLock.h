#pragma once
#include "platform/QT_Handle.h"

// Keeps a block locked for the holder's lifetime. A block that was locked already stays
// locked when the holder lets it go; one that this holder locked is unlocked again.
// Does not own the block.
class QT_HandleLock {
public:
    QT_HandleLock() = default;
    // Attach; a null block throws QT_Exception with the code of a null block (-109).
    explicit QT_HandleLock(QT_RawHandle handle);
    explicit QT_HandleLock(const QT_Handle& handle);
    ~QT_HandleLock();
    QT_HandleLock(const QT_HandleLock&) = delete;
    QT_HandleLock& operator=(const QT_HandleLock&) = delete;

    // Lets the previous block go (unlocking it when this holder locked it) and locks the new
    // one unless it is locked already. A null block throws QT_Exception (-109), with the
    // holder left empty.
    void Attach(QT_RawHandle handle);
    // Unlocks when this holder locked, and returns the block; the holder is empty.
    QT_RawHandle Detach() noexcept;
    [[nodiscard]] QT_RawHandle Get() const noexcept { return m_handle; }

private:
    QT_RawHandle m_handle = nullptr;
    bool m_lockedHere = false;
};
