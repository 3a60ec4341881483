#pragma once
#include "tools/framework/DT_DrawingKey.h"

class GR_DrawingObj;
class GR_VectorDrawingObj;

// Finds a drawing object of the current scene by its key and the key of a loaded drawing
// object: what undo steps keep in place of a pointer, since a drawing can be unloaded or its
// level deleted between the edit and the undo.
class DT_DrawingLocator {
public:
    // Where a loaded drawing object lives in the current scene, the current cell's level
    // searched first; -1 each when nowhere (or without a scene).
    [[nodiscard]] static DT_DrawingKey FindDrawingKey(const GR_DrawingObj* drawing);
    // The vector drawing of the key in the current scene, loaded or made (with empty content)
    // when its slot has none. Throws a C string when the level is gone, the slot is missing or
    // no vector drawing can be had.
    [[nodiscard]] static GR_VectorDrawingObj* GetVectorDrawing(const DT_DrawingKey& key);
};
