/*
 * Composes the current frame of the current scene into a local record and renders it into the
 * given context, for a camera view only. The constructor just stores its pointers, and of these
 * Draw reads only the project and the projection. Scene, cell and camera are looked up again on
 * every draw, so no composed picture is kept between calls.
 */
#include "render/views/SP_SceneCanvasAdapter.h"

#include "render/canvas/VL_View.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_ComposedFrame.h"
#include "scene/AS_DopeSheetCompositor.h"
#include "scene/AS_DopeSheetRenderer.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

SP_SceneCanvasAdapter::SP_SceneCanvasAdapter(CAnimationSetObj* project, CToolManagerInterface* sceneManager,
                                             CToolManagerInterface* drawingManager, SPO_SettingsMgr* settings,
                                             VL_View* projection, COnionSkinControl* onionSkin)
    : m_project(project),
      m_sceneManager(sceneManager),
      m_drawingManager(drawingManager),
      m_settings(settings),
      m_projection(projection),
      m_onionSkin(onionSkin) {}

void SP_SceneCanvasAdapter::Draw(GR_GraphicOps& context) {
    if (m_projection == nullptr || m_projection->GetViewType() != VL_View::kCameraView) return;
    CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    if (scene == nullptr || scene->GetCompositionOrder() == nullptr) return;
    const AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    // Without a global cell the picture falls back to frame 0 instead of being skipped.
    const std::int32_t frame = cell != nullptr ? cell->GetCurrentFrame() : 0;
    AS_DopeSheetCompositor compositor;
    AS_ComposedFrame composed;
    compositor.ComposeFrame(composed, scene->GetCompositionOrder(), frame, nullptr, scene->GetCurrentCamera(), false,
                            false, false, VL_View::kCameraView);
    AS_DopeSheetRenderer renderer;
    renderer.RenderFrame(context, composed, nullptr);
    // Early returns never get here, so the count tells a real render from a draw that had nothing
    // to show.
    ++m_framesDrawn;
}
