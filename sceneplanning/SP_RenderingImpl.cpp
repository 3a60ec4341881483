/*
 * Draws pegs and cameras on behalf of the scene renderer and gives levels their picking colours.
 * Both draw methods first check that the caller is the renderer set through SetSceneViewRenderer,
 * then swap in the entry's matrix and draw through a short-lived drawable inside a pushed canvas
 * state. Whatever they change in the context is put back before they return, so the renderer goes
 * on with the state it had.
 */
#include "sceneplanning/SP_RenderingImpl.h"

#include "sceneplanning/SP_PickableBaseLevelObj.h"
#include "sceneplanning/SP_PickableCameraLevelObj.h"
#include "sceneplanning/SP_PickableEffectLevelObj.h"
#include "sceneplanning/SP_PegDrawingObj.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/SP_CameraDrawingObj.h"

#include "canvas/VS_Canvas.h"

#include <memory>

void SP_RenderingImpl::GetPickingColor(CM_ColorRGBA& out, GR_GraphicOps& context, AS_DopeSheetLevelObj* level) {
    // Set before the tests, so an early return still leaves a defined colour.
    out = CM_ColorRGBA(0, 0, 0, 255);
    GR_PickingColorTransform* picking = context.GetPickingColorTransform();
    if (picking == nullptr || level == nullptr) return;
    std::unique_ptr<SP_PickableObj> pickable;
    // The first match decides: a level derived from AS_BaseLevelElement is an element whatever its
    // kind says.
    if (dynamic_cast<AS_BaseLevelElement*>(level) != nullptr)
        pickable = std::make_unique<SP_PickableBaseLevelObj>(level);
    else if (level->GetKind() == AS_DopeSheetLevelObj::kEffect)
        pickable = std::make_unique<SP_PickableEffectLevelObj>(level);
    else if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level))
        pickable = std::make_unique<SP_PickableCameraLevelObj>(camera);
    if (pickable == nullptr) return;
    // Registering makes the new pickable's colour current and returns the one before, so the new
    // colour must be read before the old one is put back.
    const CM_ColorRGBA previous = picking->RegisterPickable(std::move(pickable));
    out = picking->GetPickingColor();
    picking->SetCurrentColor(previous);
}

void SP_RenderingImpl::DrawPeg(AS_DopeSheetRenderer& renderer, const AS_RenderEntry& entry) {
    GR_GraphicOps* context = renderer.GetContext();
    if (&renderer != m_sceneViewRenderer || context == nullptr || context->GetCanvas() == nullptr ||
        AS_GetPegSide(entry.level) == nullptr)
        return;
    // Show frames, pivot path, peg ghosts, control points.
    const std::array<bool, 4>& options = renderer.GetPegOptions();
    const bool picking = context->GetPickingMode() != GR_GraphicOps::kPickNone;
    const std::int32_t mask = AS_CellIteratorObservable::GetGlobal().GetSelectedKinds();
    // The masks are compared whole: path points selected together with another kind do not count,
    // and the peg can then still be drawn as selected.
    const bool pointSelected = mask == AS_CellIterator::kPathPointMask || mask == AS_CellIterator::kPickedPathPointMask;
    const VS_Matrix4 saved = context->GetModelMatrix();
    context->SetModelMatrix(entry.pegMatrix);
    VS_Canvas& canvas = *context->GetCanvas();
    canvas.PushState();
    // Blending would mix picking colours into values that belong to no pickable, so it stays off
    // in a picking pass.
    if (renderer.GetPegBlending() && !picking) canvas.SetBlending(true);
    SP_PegDrawingObj drawable(entry.level);
    drawable.SetPickMode(picking);
    // Draw takes the pivot path and ghosts before the frames, hence the option order 1, 2, 0, 3.
    drawable.Draw(*context, options[1], options[2], options[0], entry.frame, options[3],
                  entry.level == renderer.GetSelectedLevel() && !pointSelected);
    canvas.PopState();
    context->SetModelMatrix(saved);
}

void SP_RenderingImpl::DrawCamera(AS_DopeSheetRenderer& renderer, const AS_RenderEntry& entry) {
    GR_GraphicOps* context = renderer.GetContext();
    auto* camera = dynamic_cast<AS_CameraLevelObj*>(entry.level);
    if (&renderer != m_sceneViewRenderer || context == nullptr || context->GetCanvas() == nullptr || camera == nullptr)
        return;
    const bool picking = context->GetPickingMode() != GR_GraphicOps::kPickNone;
    GR_PickingColorTransform* pickingTransform = picking ? context->GetPickingColorTransform() : nullptr;
    CM_ColorRGBA previous(0, 0, 0, 255);
    if (pickingTransform != nullptr)
        previous = pickingTransform->RegisterPickable(std::make_unique<SP_PickableCameraLevelObj>(camera));
    const VS_Matrix4 saved = context->GetModelMatrix();
    context->SetModelMatrix(entry.matrix);
    VS_Canvas& canvas = *context->GetCanvas();
    canvas.PushState();
    if (!picking) canvas.SetBlending(true);
    auto* viewCamera = dynamic_cast<AS_CameraLevelObj*>(renderer.GetViewCamera());
    SP_CameraDrawingObj drawable(camera, viewCamera);
    drawable.SetPickMode(picking);
    drawable.Draw(*context, entry.frame, entry.level == renderer.GetSelectedLevel(), camera == viewCamera,
                  entry.level == m_defaultCamera, true);
    canvas.PopState();
    context->SetModelMatrix(saved);
    if (pickingTransform != nullptr) pickingTransform->SetCurrentColor(previous);
}

SP_RenderingImpl& SP_RenderingImpl::Instance() {
    static SP_RenderingImpl rendering;
    return rendering;
}
