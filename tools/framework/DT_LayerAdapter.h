#pragma once
#include "render/views/CCanvasObjAdapter.h"

class GR_Layer;

// A layer shown as a canvas object: drawn through one layer renderer shared by the whole
// process, made on first use. A null layer draws nothing.
template <>
void CCanvasObjAdapter<GR_Layer>::Draw(GR_GraphicOps& context);
