/*
 * Supplies the vector-specific parts of the drawing bank: the extension is looked up on every
 * call, and the caller owns each new drawing.
 */
#include "scene/AS_CommonVectorDrawingLevel.h"

#include "scene/AS_SceneConfig.h"

#include "drawing/GR_VectorDrawingObj.h"

UT_String AS_CommonVectorDrawingLevel::GetFileExtension() const {
    return AS_SceneConfig::GetString(AS_SceneConfig::Text::DrawingExtension);
}

std::unique_ptr<GR_DrawingObj> AS_CommonVectorDrawingLevel::CreateDrawing() {
    return std::make_unique<GR_VectorDrawingObj>();
}
