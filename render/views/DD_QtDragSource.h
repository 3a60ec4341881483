#pragma once
#include "commands/DD_NativeDragSource.h"

#include <QtCore/QPointer>
#include <QtCore/Qt>

#include <memory>

class QMimeData;
class QObject;

// The Qt drag source: runs a toolkit drag from its source object (the widget the drag starts
// in) to its end. The source object is not owned; a source that is gone starts no drag.
class DD_QtDragSource : public DD_NativeDragSource {
public:
    explicit DD_QtDragSource(QObject* source);
    ~DD_QtDragSource() override;

    [[nodiscard]] QObject* GetSource() const { return m_source.data(); }
    Qt::DropAction Exec(std::unique_ptr<QMimeData> data, Qt::DropActions offered, Qt::DropAction preferred) override;

private:
    QPointer<QObject> m_source;
};
