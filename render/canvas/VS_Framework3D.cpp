/*
 * Builds the one shared framework on the first Instance call.
 */
#include "render/canvas/VS_Framework3D.h"

VS_Framework3D& VS_Framework3D::Instance() {
    static VS_Framework3D framework;
    return framework;
}
