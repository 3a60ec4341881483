#include "drawing/render/GR_PickingColorTransform.h"

CM_ColorRGBA GR_PickingColorTransform::TransformColorRecord(const CM_FoundColor&) { return m_current; }
