#pragma once
#include "commands/DD_DragPayload.h"

#include "platform/UT_UniqueId.h"

#include <QtCore/QPointer>
#include <QtCore/Qt>

#include <memory>

class QMimeData;
class QObject;

// The Qt part of a drag source: runs a toolkit drag from its source object (the widget the
// drag starts in) to its end, and holds the six drag values and the drag id that travel in
// the drag data (0 and a fresh id unless set). The source object is not owned.
class DD_QtDragSource {
public:
    explicit DD_QtDragSource(QObject* source);
    DD_QtDragSource(const DD_QtDragSource&) = delete;
    DD_QtDragSource& operator=(const DD_QtDragSource&) = delete;
    virtual ~DD_QtDragSource();

    [[nodiscard]] QObject* GetSource() const { return m_source.data(); }
    void SetDragValues(const DD_DragGeometry& values) noexcept { m_values = values; }
    [[nodiscard]] const DD_DragGeometry& GetDragValues() const noexcept { return m_values; }
    void SetDragId(const UT_UniqueId& id) noexcept { m_dragId = id; }
    [[nodiscard]] const UT_UniqueId& GetDragId() const noexcept { return m_dragId; }
    // Runs the drag of the data offering the actions, the preferred one first; the action the
    // drop performed, Qt::IgnoreAction when the drag was cancelled or had no source.
    virtual Qt::DropAction Exec(std::unique_ptr<QMimeData> data, Qt::DropActions offered, Qt::DropAction preferred);

private:
    QPointer<QObject> m_source;
    DD_DragGeometry m_values{};
    UT_UniqueId m_dragId = UT_UniqueId::New();
};
