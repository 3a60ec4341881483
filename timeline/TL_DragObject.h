#pragma once

// What a timeline view hands its window implementation when it starts a drag, and finds for a
// drag passing over it or dropped on it. The drag-and-drop flavour is TL_DDDragObject.
class TL_DragObject {
public:
    TL_DragObject() = default;
    TL_DragObject(const TL_DragObject&) = delete;
    TL_DragObject& operator=(const TL_DragObject&) = delete;
    virtual ~TL_DragObject() = default;
};
