#pragma once
#include <type_traits>
#include <utility>

// A pointer that either owns its object (deleted with the pointer, or when another replaces
// it) or only borrows it (left alone). UT_MaybeOwnedPtr<T[]> owns memory from new[].
// For the holders that take an object with an "owns" flag: bitmaps, painters, buffers,
// cacheable objects. Move-only; a moved-from pointer is null and owns nothing.
template <class T>
class UT_MaybeOwnedPtr {
public:
    using Element = std::remove_extent_t<T>;

    UT_MaybeOwnedPtr() = default;
    UT_MaybeOwnedPtr(Element* object, bool owns) noexcept : m_object(object), m_owns(owns && object != nullptr) {}
    ~UT_MaybeOwnedPtr() { Reset(); }
    UT_MaybeOwnedPtr(const UT_MaybeOwnedPtr&) = delete;
    UT_MaybeOwnedPtr& operator=(const UT_MaybeOwnedPtr&) = delete;
    UT_MaybeOwnedPtr(UT_MaybeOwnedPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_owns(std::exchange(other.m_owns, false)) {}
    UT_MaybeOwnedPtr& operator=(UT_MaybeOwnedPtr&& other) noexcept {
        if (this != &other) {
            Element* object = std::exchange(other.m_object, nullptr);
            Reset(object, std::exchange(other.m_owns, false));
        }
        return *this;
    }

    // Deletes the object held when it is owned, then holds the new one.
    void Reset(Element* object = nullptr, bool owns = false) noexcept {
        Element* old = m_object;
        const bool ownedOld = m_owns;
        m_object = object;
        m_owns = owns && object != nullptr;
        if (ownedOld && old != object) destroy(old);
    }
    // Gives the object up without deleting it; the caller owns it when Owns() said so.
    Element* Release() noexcept {
        m_owns = false;
        return std::exchange(m_object, nullptr);
    }

    [[nodiscard]] Element* Get() const noexcept { return m_object; }
    [[nodiscard]] bool Owns() const noexcept { return m_owns; }
    Element* operator->() const noexcept { return m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

private:
    static void destroy(Element* object) noexcept {
        if constexpr (std::is_array_v<T>)
            delete[] object;
        else
            delete object;
    }

    Element* m_object = nullptr;
    bool m_owns = false;
};
