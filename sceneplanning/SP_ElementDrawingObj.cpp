/*
 * Draws an element's bounding rectangle as an outline for the camera, side and top views, and as a
 * filled area for picking. The public draw methods first make sure of a canvas and of a frame
 * within the level's range, then choose colour and width and leave the shape to DrawOutline,
 * except for the picking fill, which has its own vertices.
 */
#include "sceneplanning/SP_ElementDrawingObj.h"

#include "sceneplanning/SP_PickableBaseLevelObj.h"

#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/PR_UserColorSettings.h"

#include "drawing/render/GR_GraphicOps.h"

#include "canvas/VS_Canvas.h"

#include <memory>

bool SP_ElementDrawingObj::IsShownAt(double frame) const {
    // Both end frames count as shown. A null level is never shown, which also lets the callers use
    // m_level freely once this has returned true.
    return m_level != nullptr && frame >= m_level->GetFirstExposedFrame() && frame <= m_level->GetLastFrame();
}

void SP_ElementDrawingObj::DrawOutline(GR_GraphicOps& context) const {
    // The caller must have checked the canvas for null and set colour and line width beforehand.
    VS_Canvas& canvas = *context.GetCanvas();
    const auto vertex = [](double x, double y) { return VS_Vec3{static_cast<float>(x), static_cast<float>(y), 0.0F}; };
    const auto [minX, minY, maxX, maxY] = m_box;
    canvas.BeginLineStrip();
    canvas.AddVertex(vertex(minX, minY));
    canvas.AddVertex(vertex(minX, maxY));
    canvas.AddVertex(vertex(maxX, maxY));
    canvas.AddVertex(vertex(maxX, minY));
    // The first corner is repeated because a line strip does not close itself.
    canvas.AddVertex(vertex(minX, minY));
    canvas.EndPrimitive();
    // Puts the width back to 1 for later drawing, so a caller has to set its width again before
    // another outline.
    canvas.SetLineWidth(1.0F);
}

void SP_ElementDrawingObj::DrawInCameraView(GR_GraphicOps& context, double frame, bool underSelectedPeg) const {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr || !IsShownAt(frame)) return;
    SetDrawColor(*canvas, context);
    SetTransformedColor(*canvas, context, underSelectedPeg ? CM_ColorRGBA(200, 200, 200, 0) : CM_ColorRGBA(64, 64, 220, 0));
    canvas->SetLineWidth(2.0F);
    DrawOutline(context);
}

void SP_ElementDrawingObj::DrawInSideView(const CAnimationSetObj* project, GR_GraphicOps& context, double frame) const {
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr || !IsShownAt(frame)) return;
    SetDrawColor(*canvas, context);
    // When picking, the element's own colour is not applied, so the colour from SetDrawColor stays
    // in place; the wider line gives a press more to hit.
    if (IsPickMode()) {
        canvas->SetLineWidth(4.0F);
    } else {
        canvas->SetLineWidth(3.0F);
        const PR_UserColorSettings* colors = project != nullptr ? project->GetUserColorSettings() : nullptr;
        if (colors != nullptr) {
            const PR_UserColorSettings::ElementColorRecord color = colors->GetElementColor(*m_level);
            SetColor(*canvas, CM_ColorRGBA(color.red, color.green, color.blue, 0));
        }
    }
    DrawOutline(context);
}

void SP_ElementDrawingObj::DrawInTopView(const CAnimationSetObj* project, GR_GraphicOps& context, double frame) const {
    DrawInSideView(project, context, frame);
}

void SP_ElementDrawingObj::DrawPickingArea(GR_GraphicOps& context, double frame) {
    VS_Canvas* canvas = context.GetCanvas();
    const auto [minX, minY, maxX, maxY] = m_box;
    // Written as negated comparisons, the box tests turn away empty and reversed rectangles and
    // also NaN bounds.
    if (!IsPickMode() || canvas == nullptr || !IsShownAt(frame) || !(minX < maxX) || !(minY < maxY)) return;
    // As the layer renderer: a model behind the eye or past the far plane is not drawn.
    const double depth = canvas->GetOriginDepth();
    if (!(depth >= -1.0 && depth <= 1.0)) return;
    (void)BeginPick(context, std::make_unique<SP_PickableBaseLevelObj>(m_level));
    SetDrawColor(*canvas, context);
    const auto vertex = [](double x, double y) { return VS_Vec3{static_cast<float>(x), static_cast<float>(y), 0.0F}; };
    // The corners run round the rectangle, as a fan needs: it fills the triangles 1-2-3 and 1-3-4,
    // which share the diagonal from the minimum to the maximum corner.
    canvas->BeginTriangleFan();
    canvas->AddVertex(vertex(minX, minY));
    canvas->AddVertex(vertex(maxX, minY));
    canvas->AddVertex(vertex(maxX, maxY));
    canvas->AddVertex(vertex(minX, maxY));
    canvas->EndPrimitive();
    EndPick(context);
}
