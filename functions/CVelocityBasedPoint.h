#pragma once
#include "functions/CFunctionPoint.h"

#include <memory>

// A key of a velocity-based function: the common key without handles.
class CVelocityBasedPoint : public CFunctionPoint {
public:
    [[nodiscard]] std::unique_ptr<CFunctionPoint> Clone() const override {
        return std::make_unique<CVelocityBasedPoint>(*this);
    }
};
