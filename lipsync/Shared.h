#pragma once
#include "lipsync/LipsyncMemoryManagerObject.h"

// The sharing part of the model set's vectors and matrices: how many models use the object
// and one pointer the model set keeps with it (not owned).
class Shared : public virtual LipsyncMemoryManagerObject {
public:
    ~Shared() override = default;

    [[nodiscard]] int GetUseCount() const noexcept { return m_useCount; }
    void SetUseCount(int count) noexcept { m_useCount = count; }
    [[nodiscard]] void* GetHook() const noexcept { return m_hook; }
    void SetHook(void* hook) noexcept { m_hook = hook; }

private:
    int m_useCount = 0;
    void* m_hook = nullptr;
};
