#pragma once
#include "render/views/CCanvasView.h"

#include "platform/UT_Point.h"

class SP_PickableObj;

// What the scene-planning tools see of a scene view besides the canvas view's interface:
// picking the object under the pointer and a few display operations.
class CSceneViewInterface : public virtual CCanvasViewInterface {
public:
    // Makes the picking pass ready; true on success.
    virtual bool PreparePicking() = 0;
    // The object under the pixel point, or null; extended reads the 5 x 5 square round it.
    virtual SP_PickableObj* Pick(UT_Point point, bool extended) = 0;
    virtual void SetCurrentDrawingOverScene(bool on) = 0;
    // Keeps the scroll position inside the range.
    virtual void ClampScrollPosition() = 0;
    // Schedules a repaint without hiding the overlay window.
    virtual void UpdateWidget() = 0;
};
