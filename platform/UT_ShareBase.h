#pragma once
#include <atomic>
#include <cstdint>

// Reference count of an object shared by several holders. A new object has count 0; each
// holder adds one reference (usually through UT_SharePtr) and the release that brings the
// count back to 0 deletes the object through its virtual destructor. The count is atomic, so
// that holders on different threads (the movie export's render workers share the scene's
// colours, paths and shaders) may add and drop references at the same time; anything else
// about a shared object is as thread-safe as the object itself says.
class UT_ShareBase {
public:
    UT_ShareBase() = default;
    // A copy is a new object: it starts without holders, whatever the original had.
    UT_ShareBase(const UT_ShareBase&) noexcept {}
    UT_ShareBase& operator=(const UT_ShareBase&) noexcept { return *this; }
    virtual ~UT_ShareBase() = default;

    void AddReference() noexcept { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; deletes this object when the count falls to 0.
    void ReleaseReference() noexcept {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    [[nodiscard]] std::int32_t GetReferenceCount() const noexcept { return m_refCount.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int32_t> m_refCount{0};
};
