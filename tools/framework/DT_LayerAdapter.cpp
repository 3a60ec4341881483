#include "tools/framework/DT_LayerAdapter.h"

#include "drawing/render/GR_LayerRenderer.h"

template <>
void CCanvasObjAdapter<GR_Layer>::Draw(GR_GraphicOps& context) {
    static GR_LayerRenderer renderer;  // shared by every layer adapter until exit
    if (m_object != nullptr) renderer.Render(context, m_object);
}
