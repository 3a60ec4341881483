#pragma once
#include "functions/C2DPoint.h"

#include <cstdint>

// A request to move one spline handle: its id, how the opposite handle of an inner key
// follows (0 free, 1 aligned on the line through the key, 2 mirrored with equal lengths) and
// the wanted (frame, value) position.
struct CHandleMoveRequest {
    std::int16_t handleId = 0;
    int mode = 0;
    C2DPoint position;
};
