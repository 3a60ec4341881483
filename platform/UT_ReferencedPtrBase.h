#pragma once
#include <atomic>
#include <cstdint>

// Base of a holder that counts the pins on its object. The count is atomic, so that pins may
// come and go on render threads; what the last release does (OnLastRelease, which runs when
// the count drops from 1 to 0) is the holder's to make safe.
template <class T>
class UT_ReferencedPtrBase {
public:
    UT_ReferencedPtrBase() = default;
    UT_ReferencedPtrBase(const UT_ReferencedPtrBase&) = delete;
    UT_ReferencedPtrBase& operator=(const UT_ReferencedPtrBase&) = delete;
    virtual ~UT_ReferencedPtrBase() = default;

    // Write access: the object, reloaded first when it was stored out; counts as a change.
    virtual T* Get() = 0;
    // Read access: the object, reloaded first when it was stored out.
    virtual const T* GetConst() = 0;

    void AddRef() noexcept { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    // A release without a pin does nothing.
    void Release() {
        std::int32_t count = m_refCount.load(std::memory_order_relaxed);
        do {
            if (count <= 0) return;
        } while (!m_refCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel));
        if (count == 1) OnLastRelease();
    }
    [[nodiscard]] std::int32_t GetRefCount() const noexcept { return m_refCount.load(std::memory_order_relaxed); }

protected:
    virtual void OnWriteAccess() {}
    virtual void OnReadAccess() {}
    virtual void OnLastRelease() {}

private:
    std::atomic<std::int32_t> m_refCount{0};
};
