#pragma once
#include "lipsync/Shared.h"
#include "lipsync/Vector.h"

// A vector that several models may share; its use count starts at 0.
class SVector : public Vector, public Shared {
public:
    explicit SVector(int length) : Vector(length) {}
    ~SVector() override = default;
};
