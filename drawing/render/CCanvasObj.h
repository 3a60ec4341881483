#pragma once

class GR_GraphicOps;

// One object a canvas view shows: the drawing or scene, onion skin, light table, grid or a
// tool's overlay. Draws itself through the rendering context it is given.
class CCanvasObj {
public:
    CCanvasObj() = default;
    CCanvasObj(const CCanvasObj&) = delete;
    CCanvasObj& operator=(const CCanvasObj&) = delete;
    virtual ~CCanvasObj() = default;

    virtual void Draw(GR_GraphicOps& context) = 0;
};
