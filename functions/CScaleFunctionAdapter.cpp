/*
 * Swaps the wrapped function for a spline or velocity-based one holding the same keys, and reports
 * which of these kinds is in place.
 */
#include "functions/CScaleFunctionAdapter.h"

#include "functions/CSpline.h"

void CScaleFunctionAdapter::ConvertTarget(int kind) {
    CFunctionBase* old = Target();
    if (old == nullptr) return;
    // The replacement is completed here first, since its keys are read from `old`, which the final
    // assignment replaces.
    std::unique_ptr<CFunctionBase> converted;
    if (kind == 1) {
        auto spline = std::make_unique<CSpline>(0.0f);
        spline->CopyKeysFrom(*old);
        converted = std::move(spline);
    } else if (kind == 2) {
        auto velocity = std::make_unique<CVelocityBased>(0.0f);
        velocity->SetReference(m_reference);
        velocity->CopyKeysFrom(*old);
        converted = std::move(velocity);
    } else {
        return;
    }
    *GetTarget() = std::move(converted);
}

int CScaleFunctionAdapter::GetTargetKind() const {
    // A null target fails both casts and reports 0.
    const CFunctionBase* t = Target();
    if (dynamic_cast<const CSpline*>(t) != nullptr) return 1;
    if (dynamic_cast<const CVelocityBased*>(t) != nullptr) return 2;
    return 0;
}
