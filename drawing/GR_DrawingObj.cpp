/*
 * Gives a new drawing its version id without marking it modified.
 */
#include "drawing/GR_DrawingObj.h"

GR_DrawingObj::GR_DrawingObj() {
    (void)NextVersionId();
    m_versionId = NextVersionId();
}
