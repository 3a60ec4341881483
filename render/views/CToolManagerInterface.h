#pragma once
#include "platform/PL_KeyCode.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/PL_WindowRef.h"
#include "platform/UT_Point.h"

#include <cstdint>
#include <string>

class CCanvasViewInterface;
class GR_GraphicOps;

// What a canvas view calls on the tool manager that receives its input. The views sit below
// the tools, so they declare it here; the tool managers implement it.
class CToolManagerInterface {
public:
    // Pointer-event kinds.
    static constexpr std::int32_t kPress = 0;
    static constexpr std::int32_t kRelease = 1;
    static constexpr std::int32_t kDrag = 2;
    static constexpr std::int32_t kDoubleClick = 3;

    CToolManagerInterface() = default;
    CToolManagerInterface(const CToolManagerInterface&) = delete;
    CToolManagerInterface& operator=(const CToolManagerInterface&) = delete;
    virtual ~CToolManagerInterface() = default;

    virtual void OnKeyUp(PL_KeyCode key) = 0;
    virtual void OnKeyDown(PL_KeyCode key, bool autoRepeat, const std::u16string& text) = 0;
    // Points in canvas-widget pixels, one pressure each; returns whether it was handled.
    virtual bool OnPointerEvent(std::int32_t kind, PL_KeyModifiers modifiers, const UT_Point* points,
                                const float* pressures, std::int32_t count, const PL_WindowRef& window) = 0;
    virtual void OnTabletPointer(bool /*isPen*/, bool /*isEraser*/) {}
    virtual void OnHover(UT_Point /*point*/, const PL_WindowRef& /*window*/) {}
    virtual void UpdateCursor(UT_Point point) = 0;
    // The view that has the focus; nothing in the base.
    virtual void SetCanvasView(CCanvasViewInterface* /*view*/) {}
    // Whether the manager takes the keyboard (a text being typed); no in the base.
    [[nodiscard]] virtual bool IsTextEditing() const { return false; }
    // Where a drag over the view would drop (world coordinates) and whether its marker shows;
    // the canvas host sets them while a drag passes. Kept nowhere in the base.
    virtual void SetDropPoint(double /*x*/, double /*y*/, double /*z*/) {}
    virtual void SetDropFeedback(bool /*show*/) {}

    // ---- What the drawing view asks while it redraws; the base draws nothing.
    // The current tool's overlay; true when the tool drew the current drawing itself, so the
    // view leaves it out.
    virtual bool DrawToolOverlay(GR_GraphicOps& /*context*/) { return false; }
    // The strokes of the current drawing while show strokes is on; false while it is off.
    virtual bool DrawStrokesOverlay(GR_GraphicOps& /*context*/) { return false; }
    // The selection highlight and the current tool's feedback.
    virtual void DrawToolFeedback(GR_GraphicOps& /*context*/) {}
    // Whether the drawing tools' show-strokes switch is on (the view then pales the drawing).
    [[nodiscard]] virtual bool IsShowStrokesOn() const { return false; }
    // Whether a pointer button is held down over a view.
    [[nodiscard]] virtual bool IsButtonDown() const { return false; }
    // A colour of the palette was edited.
    virtual void OnColoursEdited() {}
    // Whether the manager is in use with a current tool (the camera view then gives it the
    // pointer); no in the base.
    [[nodiscard]] virtual bool IsActiveWithTool() const { return false; }
    // The drawing tools' option to show the current drawing on top of the scene; off and kept
    // nowhere in the base.
    [[nodiscard]] virtual bool IsDrawOnTop() const { return false; }
    virtual void SetDrawOnTop(bool /*on*/) {}
};
