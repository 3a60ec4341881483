#include "scene/AS_VectorGraphicLevelObj.h"

#include "scene/AS_CommonVectorDrawingLevel.h"

AS_VectorGraphicLevelObj::AS_VectorGraphicLevelObj() : AS_DrawingLevelObj(nullptr, 0, kVectorDrawing) {}

AS_VectorGraphicLevelObj::AS_VectorGraphicLevelObj(std::int32_t id, AS_CommonVectorDrawingLevel* bank)
    : AS_DrawingLevelObj(bank, id, kVectorDrawing) {}

std::unique_ptr<AS_VectorGraphicLevelObj> AS_VectorGraphicLevelObj::Create(const UT_String& name, std::int32_t id) {
    return std::make_unique<AS_VectorGraphicLevelObj>(id, new AS_CommonVectorDrawingLevel(name, id));
}

std::unique_ptr<AS_ClonableLevel> AS_VectorGraphicLevelObj::Clone(std::int32_t newId, std::int32_t option) {
    auto clone =
        std::make_unique<AS_VectorGraphicLevelObj>(newId, static_cast<AS_CommonVectorDrawingLevel*>(GetBank()));
    CopyTo(*clone, option != 0);
    return clone;
}

std::unique_ptr<AS_ClonableLevel> AS_VectorGraphicLevelObj::Duplicate(const UT_String& name, std::int32_t newId,
                                                                      std::int32_t option) {
    auto copy = std::make_unique<AS_VectorGraphicLevelObj>(newId, new AS_CommonVectorDrawingLevel(name, newId));
    CopyTo(*copy, option != 0);
    if (option != 0 && GetBank() != nullptr) copy->GetBank()->CopyDrawingsFrom(*GetBank());
    return copy;
}
