/*
 * Draws text layers through cached display objects, through their converted drawing, or as a
 * highlighted selection, and converts a layer to a new drawing. The drawing methods concatenate
 * the layer's placement onto the context's model matrix and put the saved matrix back before
 * returning. RenderText finds or builds the object for the current level of detail, refreshes its
 * colours when they are marked as changed, and then draws by picking mode. Picking writes pick
 * colours into that shared object, so it marks the colours as changed for the next draw to
 * refresh.
 */
#include "drawing/render/GR_TextLayerRenderer.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_ColorTransformScope.h"
#include "drawing/render/GR_GraphicNormalColorTransform.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsColorTransform.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "drawing/render/GR_TextLayerData.h"
#include "drawing/text/GR_TextLayer.h"
#include "canvas/VS_Canvas.h"
#include "canvas/VS_CanvasObj.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

// The text layers' cached drawings and display objects and the process-wide renderer that
// builds them are shared by every canvas, on whatever thread draws (the movie export's
// workers): they are found, built and refreshed under this lock, and the objects only drawn
// outside it.
std::recursive_mutex& textBuildLock() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace

GR_TextLayerRenderer::~GR_TextLayerRenderer() = default;

GR_TextLayerRenderer& GR_TextLayerRenderer::Instance() {
    static GR_TextLayerRenderer renderer;
    return renderer;
}

void GR_TextLayerRenderer::RenderText(GR_GraphicOps& ops, GR_TextLayer& text) {
    const VS_Matrix4 saved = ops.GetModelMatrix();
    ops.ConcatModelTransform(text.GetPlacement());
    // A unique_lock rather than a lock_guard, because plain drawing releases it before the end of
    // the scope.
    std::unique_lock held(textBuildLock());
    GR_TextLayerRenderer& renderer = Instance();
    GR_VectorDrawingObj* drawing = text.GetDrawing(&ops);
    GR_LayerNode* node = drawing != nullptr ? drawing->GetLastLayerNode() : nullptr;
    GR_Layer* layer = node != nullptr ? node->GetLayer() : nullptr;
    // Taken after the placement is concatenated, so the key is computed from the matrix the text
    // is really drawn with.
    const float key = LodKey(ops);
    auto& cache = text.GetDisplayCache();
    UT_SharePtr<VS_CanvasObj> object;
    // A null entry under the key counts as a miss and is built again; without a layer nothing is
    // built and nothing is stored.
    if (const auto found = cache.find(key); found != cache.end() && found->second) {
        object = found->second;
    } else if (layer != nullptr) {
        object = renderer.BuildDisplayObject(ops, layer, true, true, 2.0);
        cache[key] = object;
    }
    if (object) {
        if (object->GetKeyColorsChanged()) {
            // The refresh runs under the identity transform and with picking off, so that neither
            // the caller's tint nor a pick colour ends up in the object other canvases share. The
            // scope gives the transform back at the end of this block.
            GR_ColorTransformScope scope(ops);
            scope.Set(&GR_GraphicNormalColorTransform::GetIdentity());
            const std::int32_t picking = ops.GetPickingMode();
            ops.SetPickingMode(GR_GraphicOps::kPickNone);
            renderer.RefreshKeyColors(ops, layer, *object);
            ops.SetPickingMode(picking);
        }
        // Plain drawing only reads the object and can run beside other threads. The picking cases
        // change its colours first, so they keep the lock until their draw is done; otherwise
        // another thread could replace the colours in between.
        if (ops.GetPickingMode() == GR_GraphicOps::kPickNone) held.unlock();
        switch (ops.GetPickingMode()) {
        case GR_GraphicOps::kPickParts: {
            GR_PickingColorTransform* picking = ops.GetPickingColorTransform();
            CM_ColorRGBA previous;
            const bool registered = picking != nullptr;
            if (registered) previous = picking->RegisterPickable(std::make_unique<GR_TextLayerData>(&text));
            // The whole text draws in the new pick colour: colour id 0 resolved through the
            // picking transform, which answers with its current colour.
            if (registered && ops.GetCanvas() != nullptr)
                ops.GetCanvas()->SetColor(picking->TransformColorRecord(ops.LookupColor(UT_UniqueId())));
            renderer.ApplyElementPicking(ops, layer, *object);
            object->SetKeyColorsChanged(true);
            object->Draw(ops, nullptr, false, {}, {}, kDrawPicking);
            // Puts the earlier pick colour back, so that what is drawn next is not taken for this
            // text.
            if (registered) picking->SetCurrentColor(previous);
            break;
        }
        case GR_GraphicOps::kPickElements:
            renderer.ApplyElementPicking(ops, layer, *object);
            object->SetKeyColorsChanged(true);
            object->Draw(ops, nullptr, false, {}, {}, kDrawPicking);
            break;
        default: {
            const std::int32_t extra = ops.GetSceneRenderFlag(2) ? 0 : kDrawNoSceneRender;
            GR_GraphicOpsColorTransform* transform = ops.GetColorTransform();
            if (transform == nullptr || transform->IsIdentity()) {
                object->Draw(ops, nullptr, false, {}, {}, kDrawPlain + extra);
            } else {
                // The adapter lives on the stack and refers to the context's transform, so it is
                // valid just for this Draw call.
                TextColorTransform adapter(*transform);
                object->Draw(ops, &adapter, false, {}, {}, kDrawTransformed + extra);
            }
            break;
        }
        }
    }
    ops.SetModelMatrix(saved);
}

void GR_TextLayerRenderer::RenderTextDirect(GR_GraphicOps& ops, GR_TextLayer& text) {
    const VS_Matrix4 saved = ops.GetModelMatrix();
    ops.ConcatModelTransform(text.GetPlacement());
    // Held through the whole render, because the drawing belongs to the text layer and is shared
    // with other threads.
    const std::lock_guard held(textBuildLock());
    if (GR_VectorDrawingObj* drawing = text.GetDrawing(&ops); drawing != nullptr) drawing->Render(ops);
    ops.SetModelMatrix(saved);
}

void GR_TextLayerRenderer::DrawSelection(GR_GraphicOps& ops, const GR_TextLayer& text) {
    std::vector<GR_BoundingBox> boxes;
    const std::unique_ptr<GR_VectorDrawingObj> selected = text.ConvertSelectionToDrawing(&boxes, &ops);
    const GR_Matrix2d& placement = text.GetPlacement();
    if (VS_Canvas* canvas = ops.GetCanvas(); canvas != nullptr && !boxes.empty()) {
        const double pixel = ops.ScreenLengthToWorld(1.0);
        // The boxes are drawn before the placement is concatenated onto the model matrix, so their
        // corners go through it here by hand.
        const auto corner = [&](double x, double y) {
            const GR_Point2d p = placement.TransformPoint({x, y});
            return VS_Vec3{static_cast<float>(p.x), static_cast<float>(p.y), 0.0f};
        };
        for (const GR_BoundingBox& box : boxes) {
            const double x0 = box.GetXMin() - pixel;
            const double y0 = box.GetYMin() - pixel;
            const double x1 = box.GetXMax() + pixel;
            const double y1 = box.GetYMax() + pixel;
            canvas->AddColor(CM_ColorRGBA(0, 0, 0, 255));
            canvas->BeginTriangleFan();
            canvas->AddVertex(corner(x0, y0));
            canvas->AddVertex(corner(x1, y0));
            canvas->AddVertex(corner(x1, y1));
            canvas->AddVertex(corner(x0, y1));
            canvas->EndPrimitive();
        }
    }
    // The boxes above are drawn even when there are no outlines to put on them.
    if (selected == nullptr) return;
    GR_GraphicNormalColorTransform white;
    // Multiplying by 0 and adding 255 turns any channel white: 40 * 0 + 255 = 255.
    white.SetMultipliers({0.0f, 0.0f, 0.0f, 0.0f});
    white.SetOffsets({255.0f, 255.0f, 255.0f, 255.0f});
    // Declared after the transform it points the context to, so it is destroyed first and the
    // context never keeps a pointer to a dead transform.
    GR_ColorTransformScope scope(ops);
    scope.Set(&white);
    const VS_Matrix4 saved = ops.GetModelMatrix();
    ops.ConcatModelTransform(placement);
    selected->Render(ops);
    ops.SetModelMatrix(saved);
}

std::unique_ptr<GR_VectorDrawingObj> GR_TextLayerRenderer::MakeDrawing(const GR_TextLayer& text) {
    GR_GraphicOps context(GR_GetDefaultRendererAdaptor());
    context.ConcatModelTransform(text.GetPlacement());
    return text.ConvertToDrawing(&context);
}
