#pragma once
#include "functions/CFunctionPoint.h"

#include <memory>

// A key of a linearly interpolated function: the common key without handles.
class CInterpolationPoint : public CFunctionPoint {
public:
    [[nodiscard]] std::unique_ptr<CFunctionPoint> Clone() const override {
        return std::make_unique<CInterpolationPoint>(*this);
    }
};
