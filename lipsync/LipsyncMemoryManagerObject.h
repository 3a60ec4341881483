#pragma once
#include <cstddef>

// Base of the recogniser's objects whose own storage comes from the current memory manager
// (new and delete go through its blocks). A shortage is the fatal report code 2, thrown as a
// LipsyncError like every other. Such an object must not outlive the run that made it.
class LipsyncMemoryManagerObject {
public:
    virtual ~LipsyncMemoryManagerObject() = default;

    static void* operator new(std::size_t size);
    static void operator delete(void* object) noexcept;

protected:
    LipsyncMemoryManagerObject() = default;
    LipsyncMemoryManagerObject(const LipsyncMemoryManagerObject&) = default;
    LipsyncMemoryManagerObject& operator=(const LipsyncMemoryManagerObject&) = default;
};
