#include "scene/AS_BitmapLevelObj.h"

#include "scene/AS_CommonBitmapDrawingLevel.h"

AS_BitmapLevelObj::AS_BitmapLevelObj() : AS_DrawingLevelObj(nullptr, 0, kBitmapDrawing) {}

AS_BitmapLevelObj::AS_BitmapLevelObj(std::int32_t id, AS_CommonBitmapDrawingLevel* bank)
    : AS_DrawingLevelObj(bank, id, kBitmapDrawing) {}

std::unique_ptr<AS_BitmapLevelObj> AS_BitmapLevelObj::Create(const UT_String& name, std::int32_t id) {
    return std::make_unique<AS_BitmapLevelObj>(id, new AS_CommonBitmapDrawingLevel(name, id));
}

std::unique_ptr<AS_ClonableLevel> AS_BitmapLevelObj::Clone(std::int32_t newId, std::int32_t option) {
    auto clone = std::make_unique<AS_BitmapLevelObj>(newId, static_cast<AS_CommonBitmapDrawingLevel*>(GetBank()));
    CopyTo(*clone, option != 0);
    return clone;
}

std::unique_ptr<AS_ClonableLevel> AS_BitmapLevelObj::Duplicate(const UT_String& name, std::int32_t newId,
                                                               std::int32_t option) {
    auto copy = std::make_unique<AS_BitmapLevelObj>(newId, new AS_CommonBitmapDrawingLevel(name, newId));
    CopyTo(*copy, option != 0);
    if (option != 0 && GetBank() != nullptr) copy->GetBank()->CopyDrawingsFrom(*GetBank());
    return copy;
}
