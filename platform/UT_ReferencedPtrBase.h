#pragma once
#include <cstdint>

// Base of a holder that counts the pins on its object. The count is a plain integer: pins
// must stay on the GUI thread. OnLastRelease runs when the count drops from 1 to 0.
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

    void AddRef() noexcept { ++m_refCount; }
    void Release() {
        if (m_refCount > 0 && --m_refCount == 0) OnLastRelease();
    }
    [[nodiscard]] std::int32_t GetRefCount() const noexcept { return m_refCount; }

protected:
    virtual void OnWriteAccess() {}
    virtual void OnReadAccess() {}
    virtual void OnLastRelease() {}

private:
    std::int32_t m_refCount = 0;
};
