#include "sceneplanning/SP_RenderingImpl.h"

#include "sceneplanning/SP_PickableBaseLevelObj.h"
#include "sceneplanning/SP_PickableCameraLevelObj.h"
#include "sceneplanning/SP_PickableEffectLevelObj.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"

#include <memory>

void SP_RenderingImpl::GetPickingColor(CM_ColorRGBA& out, GR_GraphicOps& context, AS_DopeSheetLevelObj* level) {
    out = CM_ColorRGBA(0, 0, 0, 255);
    GR_PickingColorTransform* picking = context.GetPickingColorTransform();
    if (picking == nullptr || level == nullptr) return;
    std::unique_ptr<SP_PickableObj> pickable;
    if (dynamic_cast<AS_BaseLevelElement*>(level) != nullptr)
        pickable = std::make_unique<SP_PickableBaseLevelObj>(level);
    else if (level->GetKind() == AS_DopeSheetLevelObj::kEffect)
        pickable = std::make_unique<SP_PickableEffectLevelObj>(level);
    else if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level))
        pickable = std::make_unique<SP_PickableCameraLevelObj>(camera);
    if (pickable == nullptr) return;
    const CM_ColorRGBA previous = picking->RegisterPickable(std::move(pickable));
    out = picking->GetPickingColor();
    picking->SetCurrentColor(previous);
}

SP_RenderingImpl& SP_RenderingImpl::Instance() {
    static SP_RenderingImpl rendering;
    return rendering;
}
