#pragma once

// The kinds of dragged content a timeline view accepts, as it tells its window
// implementation. The drag-and-drop flavour is TL_DDDragObjectTypes.
class TL_DragObjectTypes {
public:
    TL_DragObjectTypes() = default;
    TL_DragObjectTypes(const TL_DragObjectTypes&) = default;
    TL_DragObjectTypes& operator=(const TL_DragObjectTypes&) = default;
    virtual ~TL_DragObjectTypes() = default;
};
