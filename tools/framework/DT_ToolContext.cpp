#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"

namespace {

DT_VectorToolOperations* g_operations = nullptr;

}  // namespace

void DT_TextAccess::Copy() { DT_VectorToolContext::GetOperations().CopyText(*m_context); }
void DT_TextAccess::Paste() { DT_VectorToolContext::GetOperations().PasteText(*m_context); }
void DT_TextAccess::Cut() { DT_VectorToolContext::GetOperations().CutText(*m_context); }

void DT_VectorToolContext::InstallOperations(DT_VectorToolOperations* operations) noexcept {
    g_operations = operations;
}

DT_VectorToolOperations& DT_VectorToolContext::GetOperations() noexcept {
    static DT_VectorToolOperations none;
    return g_operations != nullptr ? *g_operations : none;
}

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
    m_textAccess.SetDrawing(GetCurrentDrawing());
    return *m_access;
}
