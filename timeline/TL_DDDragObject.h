#pragma once
#include "timeline/TL_DragObject.h"

#include "scene/AS_ViewPosition.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_CompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;
class DD_DragLevelDescriptorList;
class DD_DragObject;
class DD_DragObjectDescriptor;
class DD_DropReceiver;

// A timeline drag over the drag layer's objects: the drag itself (owned, may be null), the
// descriptors of what is dragged (the drag layer's, never owned here), the receiver that took
// a drop and the project a drag started by the timeline belongs to (neither owned).
class TL_DDDragObject : public TL_DragObject {
public:
    // The cells of the columns from first to last frame, with cleared copy options; the drag
    // of the timeline's own selection.
    TL_DDDragObject(CDopeSheetObj* scene, AS_CompositionOrder* order, const std::vector<AS_ViewPosition>& columns,
                    std::int32_t firstFrame, std::int32_t lastFrame, CAnimationSetObj* project);
    // A dropped drag, taken over, with the receiver that took it.
    TL_DDDragObject(std::unique_ptr<DD_DragObject> drag, DD_DropReceiver* receiver);
    // Only the descriptors of a drag passing over a view or started by one.
    explicit TL_DDDragObject(DD_DragLevelDescriptorList* descriptors);
    ~TL_DDDragObject() override;

    [[nodiscard]] DD_DragObject* GetDrag() const noexcept { return m_drag.get(); }
    [[nodiscard]] DD_DragLevelDescriptorList* GetDescriptors() const noexcept { return m_descriptors; }
    // The whole descriptor of a drag passing over a view, whatever it carries (files dragged
    // in from another program among them); null when not known. Never owned here.
    [[nodiscard]] DD_DragObjectDescriptor* GetPassingDescriptor() const noexcept { return m_passing; }
    void SetPassingDescriptor(DD_DragObjectDescriptor* descriptor) noexcept { m_passing = descriptor; }
    [[nodiscard]] DD_DropReceiver* GetReceiver() const noexcept { return m_receiver; }
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }

private:
    std::unique_ptr<DD_DragObject> m_drag;
    DD_DragLevelDescriptorList* m_descriptors = nullptr;
    DD_DragObjectDescriptor* m_passing = nullptr;
    DD_DropReceiver* m_receiver = nullptr;
    CAnimationSetObj* m_project = nullptr;
};
