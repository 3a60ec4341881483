#pragma once
#include "scene/ChildScannerBase.h"

// Returns only the children of the start entry, not their descendants.
class ImmediateChildScanner : public ChildScannerBase {
public:
    using ChildScannerBase::ChildScannerBase;

    [[nodiscard]] bool Descend(std::int32_t) const override { return false; }
    [[nodiscard]] bool Accept(std::int32_t) const override { return true; }
};
