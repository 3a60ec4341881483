/*
 * Gives the view tools their shared drawing and view lookup. DrawView wraps the tool in a canvas
 * object that calls back its DrawViewOverlay, and has the context's object list draw it with the
 * rest. Without a tool context or an object list, drawing and repainting do nothing.
 */
#include "tools/framework/DT_CanvasTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_OverlayWindow.h"
#include "tools/framework/DT_ToolContext.h"

#include "render/views/CCanvasView.h"

#include "drawing/render/CCanvasObj.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"

namespace {

// A view tool's overlay as the last canvas object of a redraw.
class ToolCanvasObjClosure : public CCanvasObj {
public:
    explicit ToolCanvasObjClosure(DT_CanvasTool& tool) noexcept : m_tool(tool) {}
    void Draw(GR_GraphicOps& context) override { m_tool.DrawViewOverlay(context); }

private:
    DT_CanvasTool& m_tool;
};

}  // namespace

void DT_CanvasTool::DrawView(GR_GraphicOps& ops) {
    GR_CanvasObjList* list = GetToolContext() != nullptr ? GetToolContext()->GetCanvasObjList() : nullptr;
    if (list == nullptr) return;
    ToolCanvasObjClosure closure(*this);
    list->RedrawWith(ops, &closure);
}

VL_View* DT_CanvasTool::GetActiveView() const {
    DT_ToolContext* context = GetToolContext();
    if (context == nullptr) return nullptr;
    // An existing manager decides alone: when it has no active view projection, the result is null
    // and the rendering context is not asked.
    if (const DT_DrawingToolManager* manager = context->GetManager()) return manager->GetActiveViewProjection();
    return context->GetRenderingContext().GetView();
}

void DT_CanvasTool::Repaint() const {
    GR_CanvasObjList* list = GetToolContext() != nullptr ? GetToolContext()->GetCanvasObjList() : nullptr;
    if (list != nullptr) list->UpdateWidget();
}
