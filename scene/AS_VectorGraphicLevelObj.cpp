/*
 * Builds vector drawing levels in three ways: on a new bank, on the bank of an existing level, or
 * on a new bank filled from an existing one. Clone and Duplicate both pass the shared peg as the
 * template and leave the rest to CopyTo.
 */
#include "scene/AS_VectorGraphicLevelObj.h"

#include "scene/AS_CommonVectorDrawingLevel.h"
#include "drawing/GR_VectorDrawingObj.h"

AS_VectorGraphicLevelObj::AS_VectorGraphicLevelObj() : AS_DrawingLevelObj(nullptr, 0, kVectorDrawing) {}

AS_VectorGraphicLevelObj::AS_VectorGraphicLevelObj(std::int32_t id, AS_CommonVectorDrawingLevel* bank,
                                                   const AS_CommonPegLevel* templatePeg)
    : AS_DrawingLevelObj(bank, id, kVectorDrawing, templatePeg) {}

std::unique_ptr<AS_VectorGraphicLevelObj> AS_VectorGraphicLevelObj::Create(const UT_String& name, std::int32_t id) {
    return std::make_unique<AS_VectorGraphicLevelObj>(id, new AS_CommonVectorDrawingLevel(name, id));
}

std::unique_ptr<AS_ClonableLevel> AS_VectorGraphicLevelObj::Clone(std::int32_t newId, std::int32_t option) {
    // Both levels use the same bank, so a drawing changed through one is changed for the other.
    auto clone = std::make_unique<AS_VectorGraphicLevelObj>(
        newId, static_cast<AS_CommonVectorDrawingLevel*>(GetBank()), GetSharedPeg());
    CopyTo(*clone, option != 0);
    return clone;
}

std::unique_ptr<AS_ClonableLevel> AS_VectorGraphicLevelObj::Duplicate(const UT_String& name, std::int32_t newId,
                                                                      std::int32_t option) {
    auto copy = std::make_unique<AS_VectorGraphicLevelObj>(newId, new AS_CommonVectorDrawingLevel(name, newId),
                                                           GetSharedPeg());
    CopyTo(*copy, option != 0);
    // The drawings are copied only along with the exposures that refer to them; with option 0 the
    // new bank stays empty.
    if (option != 0 && GetBank() != nullptr) copy->GetBank()->CopyDrawingsFrom(*GetBank());
    return copy;
}

GR_VectorDrawingObj* AS_VectorGraphicLevelObj::EnsureDrawingPivot(std::int32_t frame) {
    // The cast also gives null when the frame has no content. A pivot the drawing already has is
    // kept.
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(GetContentAtFrame(frame));
    if (drawing != nullptr && !drawing->HasPivot())
        drawing->SetPivot(GR_Point2d(GetRotationPivot()[0], GetRotationPivot()[1]));
    return drawing;
}
