/*
 * Ties the scene's drawing and camera classes to their persistent names and type ids, then passes
 * on to the drawing module for its own.
 */
#include "scene/AS_RegisterDrawingTypes.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CommonBitmapDrawingLevel.h"
#include "scene/AS_CommonCameraLevel.h"
#include "scene/AS_CommonVectorDrawingLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_RegisterDrawingTypes.h"

#include "persistence/CPersistentType.h"

void AS_RegisterDrawingTypes() {
    // The registered name is a literal that differs from the class name, so renaming the class
    // does not change it.
    CPersistentType<CDopeSheetObj>::Register("DopeSheet", CDopeSheetObj::kTypeId);
    CPersistentType<AS_VectorGraphicLevelObj>::Register("AS_VectorGraphicLevelObj", AS_VectorGraphicLevelObj::kTypeId);
    CPersistentType<AS_CommonVectorDrawingLevel>::Register("AS_CommonVectorDrawingLevel",
                                                           AS_CommonVectorDrawingLevel::kTypeId);
    CPersistentType<AS_CameraLevelObj>::Register("AS_CameraLevelObj", AS_CameraLevelObj::kTypeId);
    CPersistentType<AS_CommonCameraLevel>::Register("AS_CommonCameraLevel", AS_CommonCameraLevel::kTypeId);
    CPersistentType<AS_BitmapLevelObj>::Register("AS_BitmapLevelObj", AS_BitmapLevelObj::kTypeId);
    CPersistentType<AS_CommonBitmapDrawingLevel>::Register("AS_CommonBitmapDrawingLevel",
                                                           AS_CommonBitmapDrawingLevel::kTypeId);
    // Drawing objects are registered by their own module; without this call the levels would be
    // known but not the drawings that module covers.
    GR_RegisterDrawingTypes();
}
