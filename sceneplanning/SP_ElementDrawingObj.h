#pragma once
#include "scene/SP_DrawingObj.h"

#include <array>

class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class GR_GraphicOps;

// The outline of an element's bounding rectangle (minimum x, minimum y, maximum x, maximum y
// in the element's model space) at one frame, drawn only between the level's first and last
// frame.
class SP_ElementDrawingObj : public SP_DrawingObj {
public:
    SP_ElementDrawingObj(AS_DopeSheetLevelObj* level, const std::array<double, 4>& box) noexcept
        : m_level(level), m_box(box) {}

    // Light grey under the selected peg, else blue, two pixels wide.
    void DrawInCameraView(GR_GraphicOps& context, double frame, bool underSelectedPeg) const;
    // In the element's own colour of the project, three pixels wide (four when picking).
    void DrawInSideView(const CAnimationSetObj* project, GR_GraphicOps& context, double frame) const;
    void DrawInTopView(const CAnimationSetObj* project, GR_GraphicOps& context, double frame) const;
    // In a picking pass (pick mode on): the whole rectangle filled in a picking colour of the
    // element's own, so that a press anywhere inside the outline finds the element, not only
    // a press on its strokes. Nothing out of pick mode, outside the level's frames, for an
    // empty rectangle or when the model origin lies outside the view's depth range.
    void DrawPickingArea(GR_GraphicOps& context, double frame);

private:
    AS_DopeSheetLevelObj* m_level;
    std::array<double, 4> m_box;

    [[nodiscard]] bool IsShownAt(double frame) const;
    void DrawOutline(GR_GraphicOps& context) const;
};
