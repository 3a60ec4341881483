/*
 * Runs one drag from the source side: it turns the option flags into toolkit actions, packs the
 * object into MIME data, hands both to the native source and translates the action performed back
 * into a flag. Everything that can refuse the drag is checked before the native source is run.
 */
#include "commands/DD_DragSource.h"

#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"
#include "commands/DD_NativeDragSource.h"
#include "scene/DS_PasteOptions.h"

#include <QtCore/QByteArray>
#include <QtCore/QMimeData>
#include <QtCore/QString>

#include <memory>

namespace {

constexpr std::size_t kDragCopyFlag = 0;
constexpr std::size_t kDragMoveFlag = 1;
constexpr std::size_t kDragLinkFlag = 2;

// The drag payload of the object, or nothing when it cannot be written.
std::unique_ptr<QMimeData> DragSourceMimeData(const DD_DragObject& object, const DS_PasteOptions& options,
                                              const DD_NativeDragSource& native) {
    const QByteArray bytes = DD_MakeDragPayload(object, options, native.GetDragValues(), native.GetDragId());
    // An empty array is how the payload writer reports failure.
    if (bytes.isEmpty()) return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setData(DD_GetDragMimeType(), bytes);
    return data;
}

}  // namespace

Qt::DropActions DD_DragSource::OfferedActions(const DS_PasteOptions& options) {
    Qt::DropActions actions = Qt::IgnoreAction;
    if (options.selectionFlags[kDragCopyFlag]) actions |= Qt::CopyAction;
    if (options.selectionFlags[kDragMoveFlag]) actions |= Qt::MoveAction;
    if (options.selectionFlags[kDragLinkFlag]) actions |= Qt::LinkAction;
    return actions;
}

Qt::DropAction DD_DragSource::PreferredAction(Qt::DropActions offered) {
    // Offering copy and link, for example, gives copy, as move is tested first and is missing.
    if (offered.testFlag(Qt::MoveAction)) return Qt::MoveAction;
    if (offered.testFlag(Qt::CopyAction)) return Qt::CopyAction;
    if (offered.testFlag(Qt::LinkAction)) return Qt::LinkAction;
    return Qt::IgnoreAction;
}

bool DD_DragSource::StartDrag(DS_PasteOptions& result, const DS_PasteOptions& offered, const DD_DragObject& object) {
    // Cleared before the early returns, so old flags do not survive a failed start. For the same
    // reason result must not be the object passed as offered, whose flags would be gone before
    // they are read.
    result.selectionFlags = {};
    const Qt::DropActions actions = OfferedActions(offered);
    if (m_native == nullptr || actions == Qt::IgnoreAction) return false;
    std::unique_ptr<QMimeData> data = DragSourceMimeData(object, offered, *m_native);
    if (data == nullptr) return false;
    // A drop may answer with an action that was not offered; only offered ones count.
    const Qt::DropAction performed = m_native->Exec(std::move(data), actions, PreferredAction(actions));
    // True says that the drag ran, not that anything was dropped; the cleared flags tell the
    // caller that no action counts.
    if (performed == Qt::IgnoreAction || !actions.testFlag(performed)) return true;
    if (performed == Qt::CopyAction) result.selectionFlags[kDragCopyFlag] = true;
    if (performed == Qt::MoveAction) result.selectionFlags[kDragMoveFlag] = true;
    if (performed == Qt::LinkAction) result.selectionFlags[kDragLinkFlag] = true;
    return true;
}
