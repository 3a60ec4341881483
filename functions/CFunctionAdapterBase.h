#pragma once
#include "functions/CFunctionBase.h"

// A function that stands for another one held elsewhere (see CFunctionAdapter). Its own key
// list stays empty.
class CFunctionAdapterBase : public CFunctionBase {
public:
    // Whether the adapter can give its function another kind, and whether it keeps edited
    // values inside a range.
    [[nodiscard]] virtual bool CanConvertTarget() const = 0;
    [[nodiscard]] virtual bool ClampsValues() const = 0;
    // Replaces the wrapped function by one of another kind with the same keys.
    virtual void ConvertTarget(int kind) = 0;
    // The wrapped function's kind: 1 spline, 2 velocity-based, 0 other.
    [[nodiscard]] virtual int GetTargetKind() const { return 1; }
};
