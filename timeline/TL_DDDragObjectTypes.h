#pragma once
#include "timeline/TL_DragObjectTypes.h"

#include <cstdint>
#include <vector>

struct DD_DragObjectType;

// An ordered list of drag-object kinds. The kind records are process-wide and not owned;
// copies keep the order.
class TL_DDDragObjectTypes : public TL_DragObjectTypes {
public:
    TL_DDDragObjectTypes() = default;

    // Appends the kind; a kind may be listed twice.
    void Add(const DD_DragObjectType* kind) { m_kinds.push_back(kind); }
    [[nodiscard]] std::int32_t GetCount() const noexcept { return static_cast<std::int32_t>(m_kinds.size()); }
    // Null for an index outside 0 .. GetCount() - 1.
    [[nodiscard]] const DD_DragObjectType* GetAt(std::int32_t index) const noexcept;

private:
    std::vector<const DD_DragObjectType*> m_kinds;
};
