#include "scene/AS_CommonBitmapDrawingLevel.h"

#include "scene/GR_BitmapDrawingObj.h"

std::unique_ptr<GR_DrawingObj> AS_CommonBitmapDrawingLevel::CreateDrawing() {
    return std::make_unique<GR_BitmapDrawingObj>();
}

void AS_CommonBitmapDrawingLevel::KeepFile(GR_DrawingObj* content, const UT_String& stem, std::int32_t /*flag*/) {
    if (content != nullptr && !FileExists(stem)) StoreDrawing(*content, stem, GetContextValue());
}
