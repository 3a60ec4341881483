/*
 * Fills the drag wrapper from one of three sources: a block of scene cells, a dropped drag taken
 * over, or bare descriptors. The block is selected on a local iterator and wrapped in an adapter,
 * which becomes the owned drag.
 */
#include "timeline/TL_DDDragObject.h"

#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"
#include "scene/AS_CellIterator.h"
#include "scene/DS_CellCopyOptions.h"

#include <utility>

TL_DDDragObject::TL_DDDragObject(CDopeSheetObj* scene, AS_CompositionOrder* order,
                                 const std::vector<AS_ViewPosition>& columns, std::int32_t firstFrame,
                                 std::int32_t lastFrame, CAnimationSetObj* project)
    : m_project(project) {
    AS_CellIterator selection(scene, order);
    selection.SelectColumnsRange(columns, firstFrame, lastFrame);
    m_drag = std::make_unique<DD_CellItrDragAdapter>(selection, DS_CellCopyOptions());
}

TL_DDDragObject::TL_DDDragObject(std::unique_ptr<DD_DragObject> drag, DD_DropReceiver* receiver)
    : m_drag(std::move(drag)), m_receiver(receiver) {
    // The parameter has been moved from by now, so the member is tested and read.
    if (m_drag != nullptr) m_descriptors = m_drag->GetLevelDescriptors();
}

TL_DDDragObject::TL_DDDragObject(DD_DragLevelDescriptorList* descriptors) : m_descriptors(descriptors) {}

TL_DDDragObject::~TL_DDDragObject() = default;
