#pragma once
#include "lipsync/LipsyncMemoryManagerObject.h"

// A float vector of the recogniser, addressed from 1 to its length; the object and its
// storage come from the current memory manager, the storage zeroed.
class Vector : public virtual LipsyncMemoryManagerObject {
public:
    explicit Vector(int length);  // a shortage: fatal 2 "CreateVector: ..."
    ~Vector() override;
    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;

    [[nodiscard]] int Length() const noexcept { return m_length; }
    float& operator[](int i) noexcept { return m_data[i - 1]; }  // i from 1
    const float& operator[](int i) const noexcept { return m_data[i - 1]; }
    [[nodiscard]] float* Data() noexcept { return m_data; }  // element 1 first
    [[nodiscard]] const float* Data() const noexcept { return m_data; }

private:
    int m_length = 0;
    float* m_data = nullptr;
};
