#pragma once
#include "scene/AS_CompositionOrder.h"

#include <cstdint>

// A second order that scene files before version 53 stored beside the scene's own; read and
// then discarded (persistent type 5).
class AS_DSCompositionOrder : public AS_CompositionOrder {
public:
    static constexpr std::uint16_t kTypeId = 5;

    using AS_CompositionOrder::AS_CompositionOrder;
};
