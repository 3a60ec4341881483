#pragma once
#include "sceneplanning/SP_PlainCanvasTool.h"

// The select tool of the scene views, as far as picked objects reach it: it alone takes the
// ghost path of a peg's child element.
class SP_CanvasSelectTool : public SP_PlainCanvasTool {
public:
    using SP_CanvasTool::OnPickKeyFramePoint;
    // The ghost path of element, a child of peg, was picked.
    virtual void OnPickKeyFramePoint(AS_DopeSheetLevelObj* /*peg*/, AS_DopeSheetLevelObj* /*element*/) {}
};
