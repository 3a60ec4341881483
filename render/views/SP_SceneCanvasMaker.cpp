/*
 * Decides which object draws a scene view: an installed function is asked first, and a plain
 * picture is made when there is none or it returns null. The function pointer is shared by the
 * whole program, so installing one affects only canvases made afterwards. The plain picture
 * composes and renders the camera view's frame anew on each draw.
 */
#include "render/views/SP_SceneCanvasMaker.h"

#include "canvas/VL_View.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_ComposedFrame.h"
#include "scene/AS_DopeSheetCompositor.h"
#include "scene/AS_DopeSheetRenderer.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

namespace {

SP_SceneCanvasMaker g_sceneCanvasMaker = nullptr;

}  // namespace

void SP_InstallSceneCanvasMaker(SP_SceneCanvasMaker maker) noexcept { g_sceneCanvasMaker = maker; }

std::unique_ptr<SP_SceneCanvasObj> SP_MakeSceneCanvas(const SP_SceneCanvasParts& parts) {
    // A maker may decline by returning null; the fallback below then applies, so the caller never
    // has to handle a missing canvas.
    if (g_sceneCanvasMaker != nullptr)
        if (std::unique_ptr<SP_SceneCanvasObj> made = g_sceneCanvasMaker(parts)) return made;
    return std::make_unique<SP_PlainSceneCanvas>(parts);
}

void SP_PlainSceneCanvas::Draw(GR_GraphicOps& context) {
    if (m_parts.view == nullptr || m_parts.view->GetViewType() != VL_View::kCameraView) return;
    CDopeSheetObj* scene = m_parts.project != nullptr ? m_parts.project->GetCurrentScene() : nullptr;
    // The compositor is given this order below, so a scene without one counts as nothing to draw.
    if (scene == nullptr || scene->GetCompositionOrder() == nullptr) return;
    const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    const std::int32_t frame = cell != nullptr ? cell->GetCurrentFrame() : 0;
    AS_DopeSheetCompositor compositor;
    AS_ComposedFrame composed;
    compositor.ComposeFrame(composed, scene->GetCompositionOrder(), frame, nullptr, scene->GetCurrentCamera(), false,
                            false, false, VL_View::kCameraView);
    AS_DopeSheetRenderer renderer;
    renderer.RenderFrame(context, composed, nullptr);
    CountFrame();
}
