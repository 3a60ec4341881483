#pragma once
#include "functions/C3DPoint.h"

#include <cstdint>

// What C3DFunction::InsertPoint and SetKeyAtFrame are asked to put where: a point at a
// frame, its constant and key-frame flags, and with `check` set no point at all when the
// path already passes within `tolerance` of the position there (in each coordinate).
// `index` receives the new point's index and keeps its value when nothing is inserted.
struct C3DPointInsertion {
    bool constant = false;
    C3DPoint position;
    double frame = 0.0;
    std::int16_t index = -1;
    bool keyFrame = false;
    bool check = false;
    double tolerance = 0.0;
};
