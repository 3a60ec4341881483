#include "scene/AS_CommonVectorDrawingLevel.h"

#include "drawing/GR_VectorDrawingObj.h"

#include "platform/UT_Config.h"

namespace {

constexpr std::int32_t kDrawingExtensionString = 5;

}  // namespace

UT_String AS_CommonVectorDrawingLevel::GetFileExtension() const {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr ? config->GetString(kDrawingExtensionString) : UT_String();
}

std::unique_ptr<GR_DrawingObj> AS_CommonVectorDrawingLevel::CreateDrawing() {
    return std::make_unique<GR_VectorDrawingObj>();
}
