#pragma once
#include <memory>

class CPersistentObjBase;

// The toolkit's side of a received drop: reads the dragged content from the drop's data on
// demand.
class DD_NativeDragObject {
public:
    DD_NativeDragObject() = default;
    DD_NativeDragObject(const DD_NativeDragObject&) = delete;
    DD_NativeDragObject& operator=(const DD_NativeDragObject&) = delete;
    virtual ~DD_NativeDragObject() = default;

    // A new content object, owned by the caller; null when there is none or it is unreadable.
    [[nodiscard]] virtual std::unique_ptr<CPersistentObjBase> GetData() = 0;
};
