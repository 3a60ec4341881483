#pragma once
#include "functions/C3DFunctionPoint.h"

#include <memory>

// A point of a pivot path: always locked to its frame.
class C3DInterpolationPoint : public C3DFunctionPoint {
public:
    C3DInterpolationPoint() : C3DFunctionPoint(false, true) {}
    C3DInterpolationPoint(const C3DInterpolationPoint&) = default;

    [[nodiscard]] std::unique_ptr<C3DFunctionPoint> Clone() const override {
        return std::make_unique<C3DInterpolationPoint>(*this);
    }
};
