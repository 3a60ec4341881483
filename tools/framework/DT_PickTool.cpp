/*
 * Takes a colour from the drawing in one press: the drawing is rendered into a picking pass, the
 * object under the pointer yields a colour id, and the id goes to the current pen style and its
 * observers. Each step that finds nothing ends the press with the pen unchanged. The release only
 * refreshes the canvas widget.
 */
#include "tools/framework/DT_PickTool.h"

#include "tools/framework/DT_Picking.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_PenStyleChange.h"
#include "drawing/GR_PenStyleManager.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_SolidContourData.h"
#include "drawing/render/GR_StyledStrokeData.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_PaletteList.h"
#include "platform/UT_UniqueId.h"

namespace DT_PickToolDetail {

// The colour id of a picked filled region or line; the empty id (all bits set) for anything
// else.
UT_UniqueId pickedColorId(GR_ManipulableObj* picked) {
    // A region without a contour or fill falls through to the empty id at the end, as does a line
    // without a stroke.
    if (const auto* contour = dynamic_cast<GR_SolidContourData*>(picked)) {
        const UT_SharePtr<GR_Color> fill =
            contour->GetContour() != nullptr ? contour->GetContour()->GetFillColor() : UT_SharePtr<GR_Color>();
        if (fill != nullptr) return fill->GetColorId();
    } else if (const auto* stroke = dynamic_cast<GR_StyledStrokeData*>(picked)) {
        if (stroke->GetStroke() != nullptr) return stroke->GetStroke()->GetLineStyle().GetColorId();
    }
    return UT_UniqueId(-1);
}

}  // namespace DT_PickToolDetail

void DT_PickTool::OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) {
    DT_ToolContext* context = GetToolContext();
    if (context == nullptr) return;
    // The picking object lives for this press only. Radius 0 replaces the default of 5 pixels, so
    // a line close to the pointer is not taken in place of the region under it.
    DT_Picking picking;
    if (!picking.Begin(*context)) return;
    picking.RenderDrawing(*context);
    picking.End();
    const UT_UniqueId id = DT_PickToolDetail::pickedColorId(picking.PickAt(point.x, point.y, 0));
    picking.Reset();
    if (id == UT_UniqueId(-1)) return;
    // The id must resolve to a plain colour in the canvas's lookup before the pen is touched.
    const CM_FoundColor found = GetCanvasContext().LookupColor(id);
    if (found.color == nullptr || found.color->IsTexture()) return;
    CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
    if (pen == nullptr) return;
    pen->SetLineColorId(id);
    // The pen already holds the new id when observers are told, so they can read it back.
    OB_PenStyleUpdateData data;
    data.code = ToInt(GR_PenStyleChange::kLineColor);
    data.firstFlag = true;
    data.secondFlag = true;
    data.editPhase = 0;
    data.one = 1;
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, data);
}

void DT_PickTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point /*point*/) {
    if (DT_ToolContext* context = GetToolContext())
        if (GR_CanvasObjList* list = context->GetCanvasObjList()) list->UpdateWidget();
}
