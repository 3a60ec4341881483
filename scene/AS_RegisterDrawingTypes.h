#pragma once

// Registers the persistent classes of scenes, drawing levels and drawings: 2 "DopeSheet",
// 3 "AS_VectorGraphicLevelObj", 6 "AS_CommonVectorDrawingLevel", 7 "AS_CameraLevelObj",
// 9 "AS_CommonCameraLevel", 13 "AS_BitmapLevelObj", 16 "AS_CommonBitmapDrawingLevel",
// 202 "VectorDrawingObj" and 203 "BitmapDrawingObj". Called with AS_RegisterSceneTypes by
// main and by tests before the first archive is read; calling it again changes nothing.
void AS_RegisterDrawingTypes();
