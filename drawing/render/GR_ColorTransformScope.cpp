/*
 * Puts the transform remembered by Set back into the context on destruction; without a Set nothing
 * is touched.
 */
#include "drawing/render/GR_ColorTransformScope.h"

#include "drawing/render/GR_GraphicOps.h"

GR_ColorTransformScope::~GR_ColorTransformScope() {
    if (m_set) m_ops->SetColorTransform(m_remembered);
}

void GR_ColorTransformScope::Set(GR_GraphicOpsColorTransform* transform) {
    m_remembered = m_ops->SetColorTransform(transform);
    m_set = true;
}
