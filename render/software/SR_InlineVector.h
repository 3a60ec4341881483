#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

// A vector of trivially copyable values that keeps its first N elements inside itself and
// goes to the heap only beyond them: the scanline rows of a polygon hold a few crossings and
// spans each, and a heap block per row would cost more than the rows' work. Only the part of
// std::vector's interface that the rows use.
template <class T, std::size_t N>
class SR_InlineVector {
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;

    // User-provided, so that value-initialising a row does not clear the inline bytes first.
    SR_InlineVector() noexcept {}
    SR_InlineVector(std::initializer_list<T> values) { Assign(values.begin(), values.size()); }
    SR_InlineVector(const SR_InlineVector& other) { Assign(other.data(), other.size()); }
    SR_InlineVector(SR_InlineVector&& other) noexcept { Take(other); }
    SR_InlineVector& operator=(const SR_InlineVector& other) {
        if (this != &other) Assign(other.data(), other.size());
        return *this;
    }
    SR_InlineVector& operator=(SR_InlineVector&& other) noexcept {
        if (this != &other) {
            m_heap.reset();
            Take(other);
        }
        return *this;
    }
    SR_InlineVector& operator=(const std::vector<T>& values) {
        Assign(values.data(), values.size());
        return *this;
    }
    SR_InlineVector& operator=(std::initializer_list<T> values) {
        Assign(values.begin(), values.size());
        return *this;
    }

    [[nodiscard]] T* data() noexcept { return m_heap ? m_heap.get() : Inline(); }
    [[nodiscard]] const T* data() const noexcept { return m_heap ? m_heap.get() : Inline(); }
    [[nodiscard]] iterator begin() noexcept { return data(); }
    [[nodiscard]] iterator end() noexcept { return data() + m_size; }
    [[nodiscard]] const_iterator begin() const noexcept { return data(); }
    [[nodiscard]] const_iterator end() const noexcept { return data() + m_size; }
    [[nodiscard]] std::size_t size() const noexcept { return m_size; }
    [[nodiscard]] bool empty() const noexcept { return m_size == 0; }
    [[nodiscard]] T& operator[](std::size_t i) noexcept { return data()[i]; }
    [[nodiscard]] const T& operator[](std::size_t i) const noexcept { return data()[i]; }
    [[nodiscard]] T& back() noexcept { return data()[m_size - 1]; }
    void clear() noexcept { m_size = 0; }
    void reserve(std::size_t count) { Reserve(count); }
    // For a writer that filled data() up to count (at most the capacity) itself: those become
    // the elements.
    void set_size_within_capacity(std::size_t count) noexcept { m_size = count; }

    void push_back(const T& value) {
        const T copy = value;  // value may live in this vector
        Reserve(m_size + 1);
        data()[m_size++] = copy;
    }
    iterator insert(const_iterator position, const T& value) {
        const T copy = value;
        const auto index = static_cast<std::size_t>(position - data());
        Reserve(m_size + 1);
        T* d = data();
        std::memmove(d + index + 1, d + index, (m_size - index) * sizeof(T));
        d[index] = copy;
        ++m_size;
        return d + index;
    }

    friend bool operator==(const SR_InlineVector& a, const SR_InlineVector& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const SR_InlineVector& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    void Assign(const T* values, std::size_t count) {
        m_size = 0;
        Reserve(count);
        if (count != 0) std::memcpy(data(), values, count * sizeof(T));
        m_size = count;
    }
    void Reserve(std::size_t count) {
        if (count <= m_capacity) return;
        const std::size_t capacity = std::max(count, 2 * m_capacity);
        auto heap = std::make_unique_for_overwrite<T[]>(capacity);
        if (m_size != 0) std::memcpy(heap.get(), data(), m_size * sizeof(T));
        m_heap = std::move(heap);
        m_capacity = capacity;
    }
    void Take(SR_InlineVector& other) noexcept {
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        if (other.m_heap) {
            m_heap = std::move(other.m_heap);
        } else {
            m_capacity = N;
            if (m_size != 0) std::memcpy(m_inline, other.m_inline, m_size * sizeof(T));
        }
        other.m_size = 0;
        other.m_capacity = N;
    }

    // Raw bytes: elements come to life as they are copied in, so a new vector writes nothing
    // there (a polygon's table makes one pair of these per pixel row).
    T* Inline() noexcept { return std::launder(reinterpret_cast<T*>(m_inline)); }
    const T* Inline() const noexcept { return std::launder(reinterpret_cast<const T*>(m_inline)); }

    std::size_t m_size = 0;
    std::size_t m_capacity = N;
    std::unique_ptr<T[]> m_heap;
    alignas(T) unsigned char m_inline[N * sizeof(T)];
};
