#pragma once
#include <QtCore/QPointer>
#include <QtCore/Qt>

#include <memory>

class QMimeData;
class QObject;

// The Qt part of a drag source: runs a toolkit drag from its source object (the widget the
// drag starts in) to its end. The source object is not owned.
class DD_QtDragSource {
public:
    explicit DD_QtDragSource(QObject* source);
    DD_QtDragSource(const DD_QtDragSource&) = delete;
    DD_QtDragSource& operator=(const DD_QtDragSource&) = delete;
    virtual ~DD_QtDragSource();

    [[nodiscard]] QObject* GetSource() const { return m_source.data(); }
    // Runs the drag of the data offering the actions, the preferred one first; the action the
    // drop performed, Qt::IgnoreAction when the drag was cancelled or had no source.
    virtual Qt::DropAction Exec(std::unique_ptr<QMimeData> data, Qt::DropActions offered, Qt::DropAction preferred);

private:
    QPointer<QObject> m_source;
};
