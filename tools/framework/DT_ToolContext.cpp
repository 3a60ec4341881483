#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"

DT_VectorToolContext::DT_VectorToolContext(DT_DrawingToolManager* manager, DT_DrawingToolOptions* options,
                                           DT_Selection* selection)
    : DT_ToolContext(manager, options), m_selection(selection) {}

DT_VectorToolContext::~DT_VectorToolContext() = default;

GR_VectorDrawingObj* DT_VectorToolContext::GetVectorDrawing() const {
    return dynamic_cast<GR_VectorDrawingObj*>(GetCurrentDrawing());
}

GR_DrawingAccess& DT_VectorToolContext::GetDrawingAccess() {
    if (m_access == nullptr) {
        m_access = std::make_unique<GR_DrawingAccess>(&GetRenderingContext());
        m_access->SetColorLookup(&GetRenderingContext());
    }
    m_access->SetDrawing(GetCurrentDrawing());
    return *m_access;
}
