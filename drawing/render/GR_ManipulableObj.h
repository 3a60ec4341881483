#pragma once
#include "drawing/render/GR_PickableObj.h"

// A pickable object that can also be dragged.
class GR_ManipulableObj : public GR_PickableObj {
public:
    ~GR_ManipulableObj() override = default;

protected:
    GR_ManipulableObj() = default;
    GR_ManipulableObj(const GR_ManipulableObj&) = default;
    GR_ManipulableObj& operator=(const GR_ManipulableObj&) = default;
};
