#pragma once
#include "platform/CM_ColorRGBA.h"

#include <memory>

class GR_GraphicOps;
class GR_PickableObj;
class VS_Canvas;

// Base of the scene-planning drawables: short-lived objects that draw the marks of one level
// into a scene view, in the normal pass and in the picking pass alike. In a picking pass
// (pickMode, set by the owner before drawing) each registers its pickables before drawing
// the shapes that stand for them.
class SP_DrawingObj {
public:
    SP_DrawingObj() = default;
    SP_DrawingObj(const SP_DrawingObj&) = delete;
    SP_DrawingObj& operator=(const SP_DrawingObj&) = delete;
    virtual ~SP_DrawingObj() = default;

    void SetPickMode(bool on) noexcept { m_pickMode = on; }
    [[nodiscard]] bool IsPickMode() const noexcept { return m_pickMode; }

    // The picking colour in a picking pass, else black through the context's colour transform.
    static void SetDrawColor(VS_Canvas& canvas, const GR_GraphicOps& context);
    static void SetColor(VS_Canvas& canvas, CM_ColorRGBA color);
    // A fixed colour through the context's colour transform (the picking colour in a pass).
    static void SetTransformedColor(VS_Canvas& canvas, const GR_GraphicOps& context, CM_ColorRGBA color);
    // In pick mode: registers the pickable with the context's picking transform, keeps the
    // picking colour that was current and draws in the pickable's colour from now on. Out of
    // pick mode the pickable (normally null) is dropped. Returns the context's canvas.
    VS_Canvas* BeginPick(GR_GraphicOps& context, std::unique_ptr<GR_PickableObj> pickable);
    // In pick mode: the picking colour of before BeginPick is current again.
    void EndPick(GR_GraphicOps& context) const;

private:
    bool m_pickMode = false;
    CM_ColorRGBA m_savedPickColor{0, 0, 0, 255};
};
