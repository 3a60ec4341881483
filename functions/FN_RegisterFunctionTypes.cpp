#include "functions/FN_RegisterFunctionTypes.h"

#include "functions/CInterpolation.h"
#include "functions/CSpline.h"
#include "functions/CVelocityBased.h"

#include "persistence/CPersistentType.h"

void FN_RegisterFunctionTypes() {
    CPersistentType<CSpline>::Register("SplineFunction", CSpline::kTypeId);
    CPersistentType<CVelocityBased>::Register("VelocityBasedFunction", CVelocityBased::kTypeId);
    CPersistentType<CInterpolation>::Register("InterpolationFunction", CInterpolation::kTypeId);
}
