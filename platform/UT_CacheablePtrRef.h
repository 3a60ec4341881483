#pragma once
#include "platform/UT_CacheablePtrInterface.h"
#include "platform/UT_ReferencedPtrBase.h"

// A pin: keeps the object of a holder in memory while it lives. Copying pins again;
// destruction gives the pin back, and the holder's last pin going stores the object out.
template <class T>
class UT_CacheablePtrRef : public UT_CacheablePtrRefBase {
public:
    UT_CacheablePtrRef() = default;
    explicit UT_CacheablePtrRef(UT_ReferencedPtrBase<T>* holder) { Attach(holder); }
    UT_CacheablePtrRef(const UT_CacheablePtrRef& other) { Attach(other.m_holder); }
    UT_CacheablePtrRef& operator=(const UT_CacheablePtrRef& other) {
        Attach(other.m_holder);
        return *this;
    }
    ~UT_CacheablePtrRef() override { Attach(nullptr); }

    // Pins holder (may be null) and gives the pin on the previous holder back.
    void Attach(UT_ReferencedPtrBase<T>* holder) {
        if (holder == m_holder) return;
        if (holder) holder->AddRef();
        UT_ReferencedPtrBase<T>* previous = m_holder;
        m_holder = holder;
        if (previous) previous->Release();
    }
    void Reset() { Attach(nullptr); }

    // Write access through the holder (counts as a change); null for an empty pin.
    [[nodiscard]] T* Get() const { return m_holder ? m_holder->Get() : nullptr; }
    [[nodiscard]] const T* GetConst() const { return m_holder ? m_holder->GetConst() : nullptr; }
    [[nodiscard]] UT_ReferencedPtrBase<T>* GetHolder() const noexcept { return m_holder; }

private:
    UT_ReferencedPtrBase<T>* m_holder = nullptr;  // pinned, not owned
};
