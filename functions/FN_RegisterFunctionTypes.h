#pragma once

// Registers the persistent classes of the animation functions and paths (300
// "SplineFunction", 301 "CatmullCurve", 302 "3DInterpolation", 303 "VelocityBasedFunction",
// 304 "InterpolationFunction"). Called by main and by tests
// before the first archive is read; calling it again changes nothing.
void FN_RegisterFunctionTypes();
