/*
 * Looks up a kind by position, answering null instead of reading outside the vector.
 */
#include "timeline/TL_DDDragObjectTypes.h"

#include <cstddef>

const DD_DragObjectType* TL_DDDragObjectTypes::GetAt(std::int32_t index) const noexcept {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_kinds[static_cast<std::size_t>(index)];
}
