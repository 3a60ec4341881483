/*
 * Creates the shared identity on first use, at one fixed address.
 */
#include "drawing/render/GR_GraphicNormalColorTransform.h"

GR_GraphicNormalColorTransform& GR_GraphicNormalColorTransform::GetIdentity() {
    static GR_GraphicNormalColorTransform identity;
    return identity;
}
