/*
 * Washes the raw input directly, bypassing TransformChannels and its cache.
 */
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"

#include "drawing/render/GR_ColorWash.h"

CM_ColorRGBA GR_GraphicOpsWashColorTransform::Transform(CM_ColorRGBA rgba) { return GR_WashColor(rgba, m_amount); }
