/*
 * Renders pictures of a media item's scene or of the project's current scene. A preview takes the
 * short way through MMX_RenderDrawingToCanvas when the scene is a single drawing element, and
 * otherwise goes to MMX_RenderMediaFrame, which borrows the scene's default camera. What is
 * changed for a rendering is held by scope objects, whose destructors undo it on return or on an
 * exception.
 */
#include "render/views/MMX_RenderMediaFrame.h"

#include "render/views/MMX_RenderDrawingToCanvas.h"
#include "render/views/MMX_SceneFrameRenderer.h"
#include "render/views/VL_Views.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_RenderRange.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "canvas/VS_Canvas.h"

namespace {

constexpr std::int32_t kExportDepth = 32;

// Leaves the renderer without a scene when it goes.
class SceneScope {
public:
    SceneScope(MMX_SceneFrameRenderer& renderer, CDopeSheetObj* scene) : m_renderer(renderer) {
        renderer.SetScene(scene);
    }
    // The renderer does not own the scene, so it must not keep the pointer after the rendering;
    // this also drops its copy of the composition order.
    ~SceneScope() { m_renderer.SetScene(nullptr); }
    SceneScope(const SceneScope&) = delete;
    SceneScope& operator=(const SceneScope&) = delete;

private:
    MMX_SceneFrameRenderer& m_renderer;
};

// The only element of the scene when it is a drawing element; null otherwise.
AS_DrawingLevelObj* soleDrawingLevel(const CDopeSheetObj& scene) {
    const AS_CompositionOrder* order = scene.GetCompositionOrder();
    // The count is checked first, so index 0 exists when it is read.
    if (order == nullptr || order->GetCount() != 1) return nullptr;
    return dynamic_cast<AS_DrawingLevelObj*>(order->GetLevelAt(0));
}

}  // namespace

bool MMX_RenderMediaFrame(MMX_SceneFrameRenderer& renderer, AS_MediaObj& media, std::int32_t frame) {
    AS_CellIterator cells;
    if (!media.ResetCellIterator(cells) || cells.GetScene() == nullptr) return false;
    CDopeSheetObj& scene = *cells.GetScene();
    const CAnimationSetObj* project = GetCurrentAnimationSet();
    // Has to come before GetDefaultCamera, which is read from the levels prepared here; without a
    // project the class's default camera size is used.
    scene.CreateDefaultLevels(project != nullptr ? project->GetCameraWidth() : CAnimationSetObj::kDefaultCameraWidth,
                              project != nullptr ? project->GetCameraHeight() : CAnimationSetObj::kDefaultCameraHeight);
    AS_CameraLevelObj* camera = scene.GetDefaultCamera();
    if (camera == nullptr) return false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    renderer.GetCanvasSize(width, height);
    // The camera must be current and sized before RenderFrame, which looks it up in the scene.
    // Destruction runs in reverse: the renderer lets go of the scene first, then the camera gets
    // its size back.
    const MMX_CameraSizeScope cameraScope(scene, *camera, width, height);
    const SceneScope sceneScope(renderer, &scene);
    renderer.RenderFrame(frame);
    return true;
}

bool MMX_RenderMediaPreview(VS_Canvas& canvas, CM_ColorRGBA background, GR_RendererAdaptor* adaptor,
                            MMX_SceneFrameRenderer& renderer, AS_MediaObj& media, std::int32_t frame,
                            bool cameraFraming, bool margin) {
    CDopeSheetObj* scene = media.EnsureLoaded();
    if (scene != nullptr) {
        if (AS_DrawingLevelObj* level = soleDrawingLevel(*scene)) {
            AS_DopeSheetDrawingObj* cell = level->GetDrawingAtFrame(frame);
            // A frame without a cell passes a null drawing and gives the plain background. The
            // result is dropped, so true here tells that this path was taken, not that the canvas
            // frame began.
            const GR_DrawingObj* drawing = cell != nullptr ? cell->GetDrawing() : nullptr;
            (void)MMX_RenderDrawingToCanvas(drawing, scene, canvas, background, adaptor, cameraFraming, margin);
            return true;
        }
    }
    return MMX_RenderMediaFrame(renderer, media, frame);
}

void MMX_RenderCurrentSceneFrame(const AS_RenderRange& range, GR_RendererAdaptor* adaptor, VS_Canvas& canvas) {
    CAnimationSetObj* project = range.GetAnimationSet();
    if (project == nullptr) return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    canvas.GetViewport(x, y, width, height);
    // Declared before the renderer, which only borrows it, so that it outlives the renderer.
    VL_CameraView view;
    MMX_SceneFrameRenderer renderer;
    (void)renderer.Setup(true, width, height, &canvas, &view, adaptor, kExportDepth);
    // Follows Setup because SetScene reads the canvas and the mode. With no current scene,
    // RenderFrame returns at once.
    renderer.SetScene(project->GetCurrentScene());
    renderer.RenderFrame(0);
    renderer.SetScene(nullptr);
}

// The initialisers save the old camera and size before the body changes them. The previous camera
// may be null and is then restored as null.
MMX_CameraSizeScope::MMX_CameraSizeScope(CDopeSheetObj& scene, AS_CameraLevelObj& camera, double width, double height)
    : m_scene(scene), m_camera(camera), m_previous(scene.GetCurrentCamera()), m_width(camera.GetWidth()),
      m_height(camera.GetHeight()) {
    scene.SetCurrentCamera(&camera);
    camera.SetSize(width, height);
}

MMX_CameraSizeScope::~MMX_CameraSizeScope() {
    m_camera.SetSize(m_width, m_height);
    m_scene.SetCurrentCamera(m_previous);
}
