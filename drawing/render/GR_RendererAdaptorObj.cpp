/*
 * Keeps the shared default adaptor in a function-local static, so callers must not delete it.
 */
#include "drawing/render/GR_RendererAdaptorObj.h"

#include "drawing/render/GR_ImageRenderer.h"
#include "drawing/render/GR_LayerRenderer.h"

GR_RendererAdaptor* GR_GetDefaultRendererAdaptor() {
    static GR_RendererAdaptorObj<GR_LayerRenderer, GR_ImageRenderer> adaptor;
    return &adaptor;
}
