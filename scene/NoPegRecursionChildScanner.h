#pragma once
#include "scene/ChildScannerBase.h"

// Returns the subtree's entries, but none below a peg or a parameter group: those are
// returned themselves, their children are skipped.
class NoPegRecursionChildScanner : public ChildScannerBase {
public:
    using ChildScannerBase::ChildScannerBase;

    [[nodiscard]] bool Descend(std::int32_t index) const override;
    [[nodiscard]] bool Accept(std::int32_t) const override { return true; }
};
