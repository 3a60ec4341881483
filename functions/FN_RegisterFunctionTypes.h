#pragma once

// Registers the persistent classes of the animation functions (300 "SplineFunction",
// 303 "VelocityBasedFunction", 304 "InterpolationFunction"). Called by main and by tests
// before the first archive is read; calling it again changes nothing.
void FN_RegisterFunctionTypes();
