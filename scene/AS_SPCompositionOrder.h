#pragma once
#include "scene/AS_CompositionOrder.h"

#include <cstdint>

// The composition order that every scene holds and stores (persistent type 4).
class AS_SPCompositionOrder : public AS_CompositionOrder {
public:
    static constexpr std::uint16_t kTypeId = 4;

    using AS_CompositionOrder::AS_CompositionOrder;
};
