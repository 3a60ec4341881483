#pragma once
#include "scene/ChildScannerBase.h"

// Returns every entry of the subtree, in order.
class AllChildScanner : public ChildScannerBase {
public:
    using ChildScannerBase::ChildScannerBase;

    [[nodiscard]] bool Descend(std::int32_t) const override { return true; }
    [[nodiscard]] bool Accept(std::int32_t) const override { return true; }
};
