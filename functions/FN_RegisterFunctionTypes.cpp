/*
 * Makes the five function classes known to the persistence layer under their stored names. Each id
 * is taken from the class's own kTypeId, so the number is kept in one place and cannot differ from
 * the class.
 */
#include "functions/FN_RegisterFunctionTypes.h"

#include "functions/C3DInterpolation.h"
#include "functions/CCatmullCurve.h"
#include "functions/CInterpolation.h"
#include "functions/CSpline.h"
#include "functions/CVelocityBased.h"

#include "persistence/CPersistentType.h"

void FN_RegisterFunctionTypes() {
    CPersistentType<CSpline>::Register("SplineFunction", CSpline::kTypeId);
    CPersistentType<CCatmullCurve>::Register("CatmullCurve", CCatmullCurve::kTypeId);
    CPersistentType<C3DInterpolation>::Register("3DInterpolation", C3DInterpolation::kTypeId);
    CPersistentType<CVelocityBased>::Register("VelocityBasedFunction", CVelocityBased::kTypeId);
    CPersistentType<CInterpolation>::Register("InterpolationFunction", CInterpolation::kTypeId);
}
