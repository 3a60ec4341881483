#pragma once
#include "platform/UT_ShareBase.h"

#include <cstddef>
#include <type_traits>
#include <utility>

// Intrusive pointer that holds one reference to a UT_ShareBase object. Copies add a
// reference; Release (also on destruction) drops it, and the last one deletes the object.
template <class T = UT_ShareBase>
class UT_SharePtr {
public:
    UT_SharePtr() = default;
    UT_SharePtr(std::nullptr_t) noexcept {}  // NOLINT: implicit, as for any pointer
    explicit UT_SharePtr(T* object) noexcept : m_object(object) { AddReference(); }
    UT_SharePtr(const UT_SharePtr& other) noexcept : m_object(other.m_object) { AddReference(); }
    UT_SharePtr(UT_SharePtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    UT_SharePtr(const UT_SharePtr<U>& other) noexcept : m_object(other.Get()) {  // NOLINT: like T* from U*
        AddReference();
    }
    ~UT_SharePtr() { Release(); }

    UT_SharePtr& operator=(const UT_SharePtr& other) noexcept {
        Reset(other.m_object);
        return *this;
    }
    UT_SharePtr& operator=(UT_SharePtr&& other) noexcept {
        if (this != &other) {
            Release();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }

    // Drops this holder's reference and leaves the pointer null; a null pointer does nothing.
    void Release() noexcept {
        if (T* object = std::exchange(m_object, nullptr)) static_cast<UT_ShareBase*>(object)->ReleaseReference();
    }
    // Takes the new object before releasing the old one, so resetting to the same object is safe.
    void Reset(T* object = nullptr) noexcept {
        T* old = m_object;
        m_object = object;
        AddReference();
        if (old) static_cast<UT_ShareBase*>(old)->ReleaseReference();
    }

    [[nodiscard]] T* Get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    friend bool operator==(const UT_SharePtr& a, const UT_SharePtr& b) noexcept { return a.m_object == b.m_object; }
    friend bool operator==(const UT_SharePtr& a, std::nullptr_t) noexcept { return a.m_object == nullptr; }

private:
    void AddReference() noexcept {
        if (m_object) static_cast<UT_ShareBase*>(m_object)->AddReference();
    }

    T* m_object = nullptr;
};
