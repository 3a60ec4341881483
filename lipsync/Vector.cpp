/*
 * Routes new and delete of the recogniser's objects, and the element storage of vectors, through
 * the current memory manager, turning a null block into a fatal report.
 */
#include "lipsync/Vector.h"
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncShell.h"

void* LipsyncMemoryManagerObject::operator new(std::size_t size) {
    void* object = LipsyncAlloc(size);
    if (!object) ReportFatalError(2, "new: Cannot allocate object of %d bytes", static_cast<int>(size));
    return object;
}

void LipsyncMemoryManagerObject::operator delete(void* object) noexcept {
    LipsyncFree(object);
}

Vector::Vector(int length) : m_length(length) {
    if (length >= 0) m_data = static_cast<float*>(LipsyncAllocZeroed(static_cast<std::size_t>(length), sizeof(float)));
    // Also reached for a negative length; length 0 passes with an empty block.
    if (!m_data) ReportFatalError(2, "CreateVector: Cannot create vector with %d elements", length);
}

Vector::~Vector() {
    LipsyncFree(m_data);
}
