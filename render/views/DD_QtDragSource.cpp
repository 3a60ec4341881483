/*
 * Runs one toolkit drag to its end and returns the action it ended with.
 */
#include "render/views/DD_QtDragSource.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>

DD_QtDragSource::DD_QtDragSource(QObject* source) : m_source(source) {}

DD_QtDragSource::~DD_QtDragSource() = default;

Qt::DropAction DD_QtDragSource::Exec(std::unique_ptr<QMimeData> data, Qt::DropActions offered,
                                     Qt::DropAction preferred) {
    if (m_source == nullptr) return Qt::IgnoreAction;
    QPointer<QDrag> drag = new QDrag(m_source);  // a child of the source; released below
    drag->setMimeData(data.release());
    const Qt::DropAction performed = drag->exec(offered, preferred);
    // exec runs a nested event loop, in which the source may be destroyed and take its child drag
    // along; the guarded pointer then reads null.
    if (drag != nullptr) drag->deleteLater();
    return performed;
}
