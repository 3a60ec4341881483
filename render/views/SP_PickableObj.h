#pragma once
#include "drawing/render/GR_PickableObj.h"

class SP_CanvasTool;

// What the scene views can pick: a scene-planning object that hands a hit to the current
// scene tool (possibly null) by calling the tool's operation for its kind, and answers the
// tool's cursor for it. Its rank decides between neighbouring hits: the higher wins.
class SP_PickableObj : public GR_PickableObj {
public:
    virtual void Visit(SP_CanvasTool* tool) = 0;
    [[nodiscard]] virtual int QueryCursorId(SP_CanvasTool* tool) = 0;
    [[nodiscard]] virtual int GetRank() const { return 1; }
};
