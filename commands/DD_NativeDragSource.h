#pragma once
#include "commands/DD_DragPayload.h"

#include "platform/UT_UniqueId.h"

#include <QtCore/Qt>

#include <memory>

class QMimeData;

// The toolkit part of a drag source, behind the drag source front: runs a drag of its data to
// the end and holds the six drag values and the drag id that travel in the drag data (0 and a
// fresh id unless set). The views' toolkit drag derives from it; tests script it.
class DD_NativeDragSource {
public:
    DD_NativeDragSource() = default;
    DD_NativeDragSource(const DD_NativeDragSource&) = delete;
    DD_NativeDragSource& operator=(const DD_NativeDragSource&) = delete;
    virtual ~DD_NativeDragSource() = default;

    void SetDragValues(const DD_DragGeometry& values) noexcept { m_values = values; }
    [[nodiscard]] const DD_DragGeometry& GetDragValues() const noexcept { return m_values; }
    void SetDragId(const UT_UniqueId& id) noexcept { m_dragId = id; }
    [[nodiscard]] const UT_UniqueId& GetDragId() const noexcept { return m_dragId; }
    // Runs the drag of the data offering the actions, the preferred one first; the action the
    // drop performed, Qt::IgnoreAction when the drag was cancelled or could not start.
    virtual Qt::DropAction Exec(std::unique_ptr<QMimeData> data, Qt::DropActions offered, Qt::DropAction preferred) = 0;

private:
    DD_DragGeometry m_values{};
    UT_UniqueId m_dragId = UT_UniqueId::New();
};
