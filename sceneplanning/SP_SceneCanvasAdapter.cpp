/*
 * Draws one frame of a scene view, for display or for picking, by composing the scene into
 * m_composed and walking its entries. Draw runs the whole: it resets the per-frame members,
 * composes, draws either the camera view or the side or top view, then adds the selection marks,
 * the view's own camera and the tool's overlay. The steps talk through members: the level walk
 * leaves the current level's matrices and content and the view camera's entry for the later steps,
 * so their order matters. The composed frame and the onion-skin matrices last for one Draw.
 */
#include "sceneplanning/SP_SceneCanvasAdapter.h"

#include "sceneplanning/SP_CanvasTool.h"
#include "sceneplanning/SP_ElementDrawingObj.h"
#include "sceneplanning/SP_PegDrawingObj.h"
#include "sceneplanning/SP_PickableBaseLevelObj.h"
#include "sceneplanning/SP_PickableCameraLevelObj.h"
#include "sceneplanning/SP_RenderingImpl.h"

#include "render/views/CToolManagerInterface.h"
#include "render/views/JyxAppServices.h"
#include "render/views/MMX_SceneFrameRenderer.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VS_OverlayShapes.h"

#include "commands/SPO_SettingsMgr.h"
#include "drawing/GR_DrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsHiliteColorTransform.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "canvas/VL_View.h"
#include "canvas/VS_Canvas.h"
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetCompositor.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_SPCompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/SP_CameraDrawingObj.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"

#include <algorithm>
#include <set>

namespace sp_scene_canvas {

// The renderer whose anti-aliasing rules out smoothed pegs and tools.
constexpr std::int32_t kFullSceneAntiAliasRenderer = 14;
// The configuration flag that keeps onion skin and overlays off during playback.
constexpr std::int32_t kNoOnionWhilePlayingFlag = 22;
constexpr CM_ColorRGBA kAxesColor(192, 192, 192, 0);
constexpr CM_ColorRGBA kSelectionOutlineColor(0, 0, 255, 255);
constexpr float kSelectedHilite = 0.6F;
constexpr float kInsideSelectionHilite = 0.8F;

// Null gives false, here by the test and in IsElement by the cast, so callers need no check of
// their own.
bool IsDrawingKind(const AS_DopeSheetLevelObj* level) {
    return level != nullptr && (level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing ||
                                level->GetKind() == AS_DopeSheetLevelObj::kBitmapDrawing);
}

bool IsElement(const AS_DopeSheetLevelObj* level) {
    return dynamic_cast<const AS_BaseLevelElement*>(level) != nullptr;
}

// Off does not disable the test but lets everything pass, so later drawing covers earlier. On
// passes what is nearer or equally near, so at equal depth the later drawing still wins.
void SetDepth(VS_Canvas& canvas, bool on) {
    canvas.SetDepthTest(true, on);
    canvas.SetDepthFunc(on ? VS_Canvas::kDepthLessOrEqual : VS_Canvas::kDepthAlways);
}

// The order is x minimum, y minimum, x maximum, y maximum. An empty box becomes four zeros, so its
// limits do not reach the drawing code.
std::array<double, 4> BoxOf(const GR_BoundingBox& box) {
    if (box.IsEmpty()) return {0.0, 0.0, 0.0, 0.0};
    return {box.GetXMin(), box.GetYMin(), box.GetXMax(), box.GetYMax()};
}

// A null level or one that is not an element gives the same four zeros as an empty drawing.
std::array<double, 4> LevelBox(AS_DopeSheetLevelObj* level, std::int32_t frame) {
    const auto* element = dynamic_cast<const AS_BaseLevelElement*>(level);
    return element != nullptr ? BoxOf(element->GetDrawingBox(frame)) : std::array<double, 4>{};
}

// Draws every colour of a drawing in one colour: the strokes of a selection outline.
class OneColorTransform final : public GR_GraphicOpsColorTransform {
public:
    explicit OneColorTransform(CM_ColorRGBA color) noexcept : m_color(color) {}
    CM_ColorRGBA TransformRgb(CM_ColorRGBA /*rgba*/) override { return m_color; }
    CM_ColorRGBA TransformColorRecord(const CM_FoundColor& /*record*/) override { return m_color; }
    CM_ColorRGBA TransformWithColorId(const UT_UniqueId& /*colorId*/, CM_ColorRGBA /*rgba*/) override {
        return m_color;
    }
    // Writes one colour for each input, so out needs room for last - first entries. The input
    // colours are not read, which lets out be the same array as first.
    void TransformColors(const CM_ColorRGBA* first, const CM_ColorRGBA* last, CM_ColorRGBA* out) override {
        for (; first != last; ++first) *out++ = m_color;
    }
    CM_ColorRGBA Transform(CM_ColorRGBA /*rgba*/) override { return m_color; }
    [[nodiscard]] bool ChangesColors() const override { return true; }

private:
    CM_ColorRGBA m_color;
};

// Forces the context's quality flag on for a scope.
class QualityOn {
public:
    // The old flag is read in the initialiser list, before the body changes it.
    explicit QualityOn(GR_GraphicOps& context) : m_context(context), m_saved(context.IsHighQuality()) {
        context.SetHighQuality(true);
    }
    // Runs on every way out of the scope, so an early return cannot leave the flag on.
    ~QualityOn() { m_context.SetHighQuality(m_saved); }
    // A copy would restore the flag a second time, possibly over a value set in between.
    QualityOn(const QualityOn&) = delete;
    QualityOn& operator=(const QualityOn&) = delete;

private:
    GR_GraphicOps& m_context;
    bool m_saved;
};

}  // namespace sp_scene_canvas

// m_tools is the scene tool manager seen as its derived type. It is null when there is none or it
// has another type, so it is tested before use.
SP_SceneCanvasAdapter::SP_SceneCanvasAdapter(const SP_SceneCanvasParts& parts)
    : m_parts(parts), m_tools(dynamic_cast<SP_ScenePlanningToolManager*>(parts.sceneTools)) {}

std::unique_ptr<SP_SceneCanvasObj> SP_SceneCanvasAdapter::Make(const SP_SceneCanvasParts& parts) {
    return std::make_unique<SP_SceneCanvasAdapter>(parts);
}

// Draw calls this for each frame, so a changed preference shows at the next drawing.
void SP_SceneCanvasAdapter::ReadPreferences() {
    const PR_Preferences& preferences = PR_Preferences::Instance();
    // It takes both conditions to forbid smoothing: that renderer without anti-aliasing, or
    // anti-aliasing with another renderer, leaves the two smoothing preferences in charge.
    const bool forbidden = preferences.GetRendererTypeInEffect() == sp_scene_canvas::kFullSceneAntiAliasRenderer &&
                           preferences.IsAntiAliasingInEffect();
    m_smoothPegs = !forbidden && preferences.IsSmoothPegs();
    m_smoothTools = !forbidden && preferences.IsSmoothTools();
    m_extraOption = false;
    m_fillCameraFace = true;
    m_boxHiliting = preferences.GetUseBoxHiliting();
}

void SP_SceneCanvasAdapter::ComposeFrame(GR_GraphicOps& context, std::int32_t frame, bool picking, bool playing) {
    // Not tested for null here: Draw has returned already when there is no view.
    VL_View& view = *m_parts.view;
    // The viewport is two corners, so the size is a difference: {100, 50, 900, 650} gives 800 by
    // 600 and a ratio of 1.333. An empty viewport leaves the view's ratio as it was and avoids
    // dividing by zero.
    const auto viewport = context.GetViewport();
    const std::int32_t width = viewport[2] - viewport[0];
    const std::int32_t height = viewport[3] - viewport[1];
    if (width > 0 && height > 0) view.SetAspectRatio(static_cast<double>(width) / height);

    SP_ScenePlanningToolManager* tools = m_tools;
    // Looked up anew for each frame. An inactive manager, or a current tool that is not a canvas
    // tool, counts as no tool, and the overlay is then left out.
    m_currentTool = tools != nullptr && tools->IsActive() ? dynamic_cast<SP_CanvasTool*>(tools->GetCurrentTool())
                                                          : nullptr;

    CDopeSheetObj* scene = m_parts.project != nullptr ? m_parts.project->GetCurrentScene() : nullptr;
    AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    const std::int32_t viewType = view.GetViewType();
    const bool showAllPegs = m_parts.settings != nullptr && m_parts.settings->IsShowAllPegs();
    const bool effectsOff = m_parts.settings != nullptr && m_parts.settings->IsDisableAllEffects();
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    // -1 stands for no current level; the compositor then gets a null pointer instead of the
    // number.
    const std::int32_t currentId = cells != nullptr ? cells->GetCurrentLevelId() : -1;

    context.SetModelMatrix(VS_Matrix4::MakeIdentity());
    AS_DopeSheetCompositor compositor;
    compositor.ComposeFrame(m_composed, order, frame, currentId >= 0 ? &currentId : nullptr, view.GetCameraElement(),
                            true, showAllPegs, effectsOff, viewType);
    m_framesComposed = 1;
    C3DBoundingBox bounds = m_composed.GetBounds();

    const bool noOnion = playing && UT_Config::FlagOr(sp_scene_canvas::kNoOnionWhilePlayingFlag, false);
    // Onion skin is for display in the camera view. Leaving it out of a picking pass keeps a press
    // from hitting a level of a neighbouring frame.
    const bool onion = viewType == VL_View::kCameraView && m_parts.onionFlag != 0 && !picking && !noOnion;
    const std::int32_t previous = onion ? g_AppRenderInterface->GetOnionSkinPrevious() : 0;
    const std::int32_t next = onion ? g_AppRenderInterface->GetOnionSkinNext() : 0;
    const std::int32_t entries = order != nullptr ? order->GetCount() : 0;
    // Composes one neighbouring frame and merges it into m_composed, widening the bounds to hold
    // it. It passes no current level, and false where the main frame passes true and the
    // show-all-pegs setting.
    const auto addOnion = [&](std::int32_t onionFrame) {
        AS_ComposedFrame other;
        compositor.ComposeFrame(other, order, onionFrame, nullptr, view.GetCameraElement(), false, false, effectsOff,
                                viewType);
        // An empty neighbour has no corners to add.
        if (!other.GetBounds().IsEmpty()) bounds.AddPoints(other.GetBounds().GetMin(), other.GetBounds().GetMax());
        // The second argument grows by the order's count with each merge: with 10 entries the
        // first neighbour gets 10 and the second 20. The count of frames must therefore go up
        // after the merge, not before.
        m_composed.Merge(other, entries * m_framesComposed);
        ++m_framesComposed;
    };
    // Earlier frames run back from the nearest and stop at frame 0, while later ones have no upper
    // limit here. At frame 2 with 3 previous and 1 next the order is 1, 0, 3.
    for (std::int32_t f = frame - 1; f >= frame - previous && f >= 0; --f) addOnion(f);
    for (std::int32_t f = frame + 1; f <= frame + next; ++f) addOnion(f);

    // The view must have the bounds, neighbours included, and the order before it sets up the
    // context from them.
    view.SetSceneBounds(bounds);
    view.SetCompositionOrder(order);
    view.SetupRenderContext(context, frame);

    if (onion) {
        // Each frame needs its own matrices because the camera can move between frames. The
        // current frame is included, so at frame 2 with 3 previous and 1 next the keys are 0 to 3.
        // Even with no neighbours asked for the map gets an entry, and a map that is not empty
        // sends DrawCameraView to the renderer's ghost method.
        for (std::int32_t f = std::max(frame - previous, 0); f <= frame + next; ++f) {
            AS_DopeSheetRenderer::ViewMatrices& matrices = m_onionMatrices[f];
            view.GetProjectionMatrix(matrices.projection, f);
            view.GetModelViewMatrix(matrices.camera, f);
        }
    }
}

bool SP_SceneCanvasAdapter::IsEntryVisible(const AS_RenderEntry& entry) const {
    if (PR_Preferences::Instance().GetSelectionAlwaysVisible()) return true;
    const AS_CompositionOrder* order = m_parts.view != nullptr ? m_parts.view->GetCompositionOrder() : nullptr;
    const std::int32_t index = entry.compositionIndex;
    // What cannot be looked up counts as visible: no order, a negative index or one past the end.
    // With 10 entries, -1 and 10 both give true, and 9 asks the order.
    return order == nullptr || index < 0 || index >= order->GetCount() || order->IsVisibleAt(index);
}

void SP_SceneCanvasAdapter::Draw(GR_GraphicOps& context) {
    VS_Canvas* canvas = context.GetCanvas();
    if (m_parts.view == nullptr || canvas == nullptr || m_parts.project == nullptr ||
        m_parts.project->GetCurrentScene() == nullptr)
        return;
    const AS_CellIterator& global = AS_CellIteratorObservable::GetGlobal();
    AS_DopeSheetLevelObj* currentLevel = global.GetCurrentLevel();
    const bool selectionEmpty = global.IsSelectionEmpty();
    const bool picking = context.GetPickingMode() != GR_GraphicOps::kPickNone;
    const bool playing = g_AppRenderInterface->IsPlaying();
    // Read once, so that composing, drawing and marking all work on the same frame.
    m_frame = global.GetCurrentFrame();
    const VS_Matrix4 savedModel = context.GetModelMatrix();
    ReadPreferences();
    // The walk sets these only when it meets the current level or the view's camera. Without the
    // reset, a level that has gone would leave its old matrix to the overlay and a pointer to
    // content of the frame composed last time.
    m_currentMatrix = VS_Matrix4::MakeIdentity();
    m_currentParentMatrix = VS_Matrix4::MakeIdentity();
    m_currentContent = nullptr;
    m_hasBoundEntry = false;
    // Must precede the view type branch: it fills m_composed, picks m_currentTool and sets up the
    // view's projection, which the steps below rely on.
    ComposeFrame(context, m_frame, picking, playing);
    CountFrame();
    const std::int32_t viewType = m_parts.view->GetViewType();
    const bool cameraView = viewType == VL_View::kCameraView;
    canvas->PushState();
    m_toolShowsPathPoints = m_currentTool != nullptr && m_currentTool->EditsMotionPath();
    if (!cameraView) VS_DrawOriginCross(context, sp_scene_canvas::kAxesColor);
    m_viewCamera = m_parts.view->GetCameraElement();
    m_defaultCamera = m_parts.project->GetCurrentScene()->GetDefaultCamera();
    // Mode 1 is the ordinary case. In the camera view with a drawing tool active it becomes 0, or
    // 2 while playing, and DrawSelectedLevels then adds nothing.
    std::int32_t mode = 1;
    const CToolManagerInterface* drawing = m_parts.drawingTools;
    if (cameraView && drawing != nullptr && drawing->IsActiveWithTool()) mode = playing ? 2 : 0;
    if (cameraView)
        DrawCameraView(context, currentLevel, playing, mode);
    else
        DrawSideOrTopView(context, currentLevel, global);
    canvas->PopState();
    // The selection marks are drawn on a copy: the walk moves its current cell.
    const AS_CellIterator cells(global);
    // Marks are for looking at: in a picking pass they would cover what they surround, and
    // playback shows none.
    if (!picking && !playing) {
        DrawUnderSelectedPegs(context, cells, cameraView);
        DrawSelectedLevels(context, currentLevel, cells, cameraView, mode);
    }
    // The walk of a side or top view leaves out selected levels, so a selected current level gets
    // its pickable here. Being drawn after the others, it also wins a press where levels overlap.
    if (picking && !cameraView && currentLevel != nullptr && m_currentContent != nullptr)
        DrawLevel(context, currentLevel, true, m_currentMatrix, m_currentParentMatrix, m_currentContent);
    // From here on things lie over the scene whatever their depth, in the order they are drawn.
    canvas->SetDepthTest(false, false);
    if (!(cameraView && ShowsMovie(context, playing))) DrawBoundObject(context, currentLevel, selectionEmpty, picking);
    // Drawn in a picking pass as well, so that the tool's handles can be hit.
    if (!playing) DrawToolOverlay(context, currentLevel, picking);
    // DrawCameraView takes a map with entries as a sign of onion skin, so matrices left from this
    // frame would switch ghosts on in the next.
    m_onionMatrices.clear();
    m_composed.Clear();
    context.SetModelMatrix(savedModel);
}

// Playback alone is not enough: a picking pass made while playing still goes through the scene
// renderer, which registers pickables.
bool SP_SceneCanvasAdapter::ShowsMovie(const GR_GraphicOps& context, bool playing) {
    return playing && context.GetPickingMode() == GR_GraphicOps::kPickNone;
}

void SP_SceneCanvasAdapter::DrawCameraView(GR_GraphicOps& context, AS_DopeSheetLevelObj* currentLevel, bool playing,
                                           std::int32_t mode) {
    VS_Canvas& canvas = *context.GetCanvas();
    // The second argument and the depth function follow the same canvas flag, the pairing that
    // SetDepth uses.
    canvas.SetDepthTest(true, canvas.IsDepthFuncEnabled());
    canvas.SetDepthFunc(canvas.IsDepthFuncEnabled() ? VS_Canvas::kDepthLessOrEqual : VS_Canvas::kDepthAlways);
    const SPO_SettingsMgr* settings = m_parts.settings;
    AS_DopeSheetRenderer renderer;
    renderer.SetViewCamera(m_viewCamera);
    // Asks the renderer to keep the entry of the view's camera, which is read back after the
    // rendering to fill m_boundEntry.
    renderer.SetCapturedCamera(m_viewCamera);
    // Without settings the frame marks are shown, and the pivot path and ghosts are not. DrawPeg
    // uses the same defaults, so pegs look alike in the other views.
    renderer.SetPegOptions({settings == nullptr || settings->IsShowFrames(),
                            settings != nullptr && settings->IsShowPivotPath(),
                            settings != nullptr && settings->IsShowPegGhosts(), m_toolShowsPathPoints});
    renderer.SetPegBlending(m_smoothPegs);
    renderer.SetSelectedLevel(currentLevel);
    // While a drawing tool edits a vector drawing the view draws it over the scene itself.
    const CToolManagerInterface* drawing = m_parts.drawingTools;
    const bool drawnOver = drawing != nullptr && drawing->IsActiveWithTool() && !playing && currentLevel != nullptr &&
                           currentLevel->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing;
    renderer.SetSelectedLevelMode(drawnOver ? 0 : 1);
    // The renderer gets its address and can change it. The movie branch does not pass it, so it is
    // still the identity there.
    VS_Matrix4 matrix = VS_Matrix4::MakeIdentity();
    SP_RenderingImpl& hook = SP_RenderingImpl::Instance();
    // The hook draws pegs and cameras just for the renderer set here. That renderer is a local, so
    // the hook must be set back to null before this method returns, or it would keep a dangling
    // pointer.
    hook.SetSceneViewRenderer(&renderer);
    hook.SetDefaultCamera(m_defaultCamera);
    SP_ScenePlanningToolManager* tools = m_tools;
    if (tools != nullptr) tools->SetCameraViewFlag(mode == 2);
    // Must come before the rendering, because the areas have to lie below it. The level that the
    // view draws over the scene itself gets no area.
    if (context.GetPickingMode() == GR_GraphicOps::kPickElements)
        DrawPickingAreas(context, drawnOver ? currentLevel : nullptr);
    if (ShowsMovie(context, playing)) {
        // Playback shows what the exported movie shows at the frame, through the view's
        // projection: no peg, camera or path marks.
        hook.SetSceneViewRenderer(nullptr);
        const CDopeSheetObj* scene = m_parts.project->GetCurrentScene();
        if (const AS_CompositionOrder* order = scene->GetCompositionOrder())
            MMX_SceneFrameRenderer::DrawMovieFrame(context, *MMX_SceneFrameRenderer::MakeMovieOrder(*order), m_frame,
                                                   dynamic_cast<AS_CameraLevelObj*>(m_viewCamera));
    } else if (m_onionMatrices.empty())
        renderer.RenderFrame(context, m_composed, &matrix);
    else
        renderer.RenderFrameWithGhosts(context, m_composed, m_onionMatrices, &matrix);
    hook.SetSceneViewRenderer(nullptr);
    if (tools != nullptr) tools->SetCameraViewFlag(mode != 2);
    // Becomes the model matrix of the tool overlay, which Draw adds later.
    m_currentMatrix = matrix;
    // The entry counts only when the captured camera is still the view's and the entry names that
    // same level. Otherwise m_hasBoundEntry stays false and DrawBoundObject uses its fallback.
    if (m_viewCamera != nullptr && renderer.GetCapturedCamera() == m_viewCamera &&
        renderer.GetCameraEntry().level == m_viewCamera) {
        m_boundEntry = renderer.GetCameraEntry();
        m_hasBoundEntry = true;
    }
}

// The picking canvas keeps no depth: what is drawn last wins. Drawn first, the areas give way
// to every stroke and fill of the scene, so a press on what the view shows finds what it
// shows, and a press on an empty spot inside an element's outline finds that element (the
// later entry of overlapping ones, as the renderer draws them).
void SP_SceneCanvasAdapter::DrawPickingAreas(GR_GraphicOps& context, const AS_DopeSheetLevelObj* drawnOver) {
    for (const AS_RenderEntry& entry : m_composed.GetDrawables()) {
        AS_DopeSheetLevelObj* level = entry.level;
        // The renderer picks no locked level, and the view camera's own level is not drawn.
        if (entry.frame != m_frame || !sp_scene_canvas::IsDrawingKind(level) || level->IsLocked() ||
            level == drawnOver || level == m_viewCamera)
            continue;
        context.SetModelMatrix(entry.matrix);
        SP_ElementDrawingObj drawable(level, sp_scene_canvas::LevelBox(level, m_frame));
        drawable.SetPickMode(true);
        drawable.DrawPickingArea(context, m_frame);
    }
    // The loop leaves the matrix of the last area in the context; the rendering that follows
    // starts from the identity.
    context.SetModelMatrix(VS_Matrix4::MakeIdentity());
}

void SP_SceneCanvasAdapter::DrawSideOrTopView(GR_GraphicOps& context, AS_DopeSheetLevelObj* currentLevel,
                                              const AS_CellIterator& cells) {
    VS_Canvas& canvas = *context.GetCanvas();
    // depthState means something only once depthSet is true, so the first level sets the depth
    // whatever its flag. After that it changes only between unlike neighbours: element, element,
    // peg sets it off at the first and on at the third.
    bool depthState = false;
    bool depthSet = false;
    for (const AS_RenderEntry& entry : m_composed.GetDrawables()) {
        if (entry.level == nullptr) continue;
        // Held back for DrawBoundObject, which draws the view's own camera over the other levels.
        if (entry.level == m_viewCamera) {
            m_boundEntry = entry;
            m_hasBoundEntry = true;
            continue;
        }
        // Elements and effects are drawn without depth, one over another in list order; pegs,
        // cameras and the like are tested by depth.
        const bool depthFlag = !sp_scene_canvas::IsElement(entry.level) && entry.level->GetKind() != AS_DopeSheetLevelObj::kEffect;
        if (!depthSet || depthFlag != depthState) {
            sp_scene_canvas::SetDepth(canvas, depthFlag);
            depthState = depthFlag;
            depthSet = true;
        }
        const bool current = entry.level == currentLevel;
        // Stored even when the level is selected and so not drawn below, because the overlay and
        // the picking redraw need its place.
        if (current) {
            m_currentDepthFlag = depthFlag;
            m_currentMatrix = entry.matrix;
            m_currentParentMatrix = entry.pegMatrix;
            m_currentContent = entry.subFrame;
        }
        // Selected levels wait for DrawSelectedLevels, which puts them on top. A current level
        // outside the selection is drawn here, still in the selected look.
        if (!cells.IsLevelSelected(entry.level->GetId()))
            DrawLevel(context, entry.level, current, entry.matrix, entry.pegMatrix, entry.subFrame);
    }
}

void SP_SceneCanvasAdapter::DrawUnderSelectedPegs(GR_GraphicOps& context, const AS_CellIterator& cells,
                                                  bool cameraView) {
    const AS_CompositionOrder* order = m_parts.view->GetCompositionOrder();
    if (order == nullptr || cells.IsSelectionEmpty()) return;
    AS_CellIterator walk(cells);
    // A peg the walk meets again is passed over, so its elements are not marked twice on its
    // account.
    std::set<const AS_DopeSheetLevelObj*> seen;
    if (!walk.FirstSelectedColumn()) return;
    do {
        AS_DopeSheetLevelObj* peg = walk.GetCurrentLevel();
        // The insertion is tested last, so only pegs enter the set. In this loop continue jumps to
        // the condition below, so the walk still moves on.
        if (peg == nullptr || AS_GetPegSide(peg) == nullptr || !seen.insert(peg).second) continue;
        const std::int32_t pegIndex = order->FindLevelIndex(peg->GetId());
        for (const AS_RenderEntry& entry : m_composed.GetDrawables()) {
            // With onion skin the list also holds neighbouring frames; the frame test keeps their
            // ghosts unmarked.
            if (entry.frame != m_frame || entry.level == nullptr || entry.level == peg || !sp_scene_canvas::IsElement(entry.level))
                continue;
            // Both levels are turned into positions in the order, where the tree of pegs and
            // children is kept. An element below two selected pegs is marked once for each.
            if (!order->IsAncestor(pegIndex, order->FindLevelIndex(entry.level->GetId()))) continue;
            if (cameraView || m_currentContent == nullptr) {
                DrawSelectionMark(context, entry.level, entry.matrix, true);
            } else {
                // The depth test goes off so that the mark shows even where another level lies in
                // front.
                context.GetCanvas()->SetDepthTest(false, m_currentDepthFlag);
                if (sp_scene_canvas::IsDrawingKind(entry.level))
                    DrawElementBox(context, entry.level, false, true, entry.matrix);
                else if (entry.level->GetKind() == AS_DopeSheetLevelObj::kMediaLink)
                    DrawMediaLinkBox(context, entry.level, false, true, entry.matrix, entry.subFrame);
            }
        }
    } while (walk.NextSelectedColumn());
}

void SP_SceneCanvasAdapter::DrawSelectedLevels(GR_GraphicOps& context, AS_DopeSheetLevelObj* currentLevel,
                                               const AS_CellIterator& cells, bool cameraView, std::int32_t mode) {
    // In the other modes a drawing tool is at work in the camera view, and no selection marks are
    // added.
    if (mode != 1) return;
    for (const AS_RenderEntry& entry : m_composed.GetDrawables()) {
        // Besides levels outside the selection this skips onion-skin ghosts, entries without
        // content and levels that are hidden, unless a preference keeps selections visible.
        if (entry.frame != m_frame || entry.level == nullptr || entry.subFrame == nullptr || !IsEntryVisible(entry) ||
            !cells.IsLevelSelected(entry.level->GetId()))
            continue;
        if (cameraView) {
            // The renderer has drawn the level already, so only a mark is added. In the other
            // views the level itself is still missing and is drawn whole below.
            if (m_boxHiliting && sp_scene_canvas::IsElement(entry.level)) DrawSelectionMark(context, entry.level, entry.matrix, false);
        } else if (entry.level != m_viewCamera) {
            context.GetCanvas()->SetDepthTest(false, false);
            DrawLevel(context, entry.level, true, entry.matrix, entry.pegMatrix, entry.subFrame);
        }
    }
    (void)currentLevel;
}

void SP_SceneCanvasAdapter::DrawBoundObject(GR_GraphicOps& context, AS_DopeSheetLevelObj* currentLevel,
                                            bool selectionEmpty, bool picking) {
    AS_DopeSheetLevelObj* level = nullptr;
    VS_Matrix4 matrix = VS_Matrix4::MakeIdentity();
    // The composed entry brings its own matrix. Without one, a view that looks through the default
    // camera still shows it, placed by the identity matrix, but not in a picking pass, where it
    // would register a pickable.
    if (m_hasBoundEntry) {
        level = m_boundEntry.level;
        matrix = m_boundEntry.matrix;
    } else if (m_viewCamera != nullptr && m_viewCamera == m_defaultCamera && !picking) {
        level = m_viewCamera;
    }
    if (level == nullptr) return;
    // The current level can lie outside the selection, so an empty selection overrides it here.
    const bool selected = level == currentLevel && !selectionEmpty;
    // The view's camera element need not be a camera, so the kind decides again as in DrawLevel.
    // Here a peg gets the entry's own matrix, where DrawLevel gives it the parent's.
    if (sp_scene_canvas::IsDrawingKind(level))
        DrawElementBox(context, level, selected, false, matrix);
    else if (level->GetKind() == AS_DopeSheetLevelObj::kPeg)
        DrawPeg(context, level, selected, matrix);
    else if (level->GetKind() == AS_DopeSheetLevelObj::kCamera)
        DrawCamera(context, level, selected, matrix);
    else if (level->GetKind() == AS_DopeSheetLevelObj::kEffect)
        DrawEffect(context, level, m_hasBoundEntry ? m_boundEntry.subFrame : nullptr);
}

void SP_SceneCanvasAdapter::DrawToolOverlay(GR_GraphicOps& context, AS_DopeSheetLevelObj* currentLevel, bool picking) {
    if (m_currentTool == nullptr) return;
    SP_ScenePlanningToolManager* tools = m_tools;
    const std::int32_t id = tools != nullptr ? tools->GetCurrentToolId() : 0;
    // These tools draw an overlay even with no current level; the others need a level to draw on.
    const bool toolAlways = id == SP_ScenePlanningToolManager::kSceneZoomTool ||
                            id == SP_ScenePlanningToolManager::kTransformTool ||
                            id == SP_ScenePlanningToolManager::kStaticTransformTool;
    if (currentLevel == nullptr && !toolAlways) return;
    VS_Canvas& canvas = *context.GetCanvas();
    canvas.PushState();
    if (m_smoothTools && !picking) canvas.SetBlending(true);
    // The overlay is drawn in the space of the current level, or in the identity when the walk did
    // not find one.
    context.SetModelMatrix(m_currentMatrix);
    // The settings and the camera depth go in before DrawOverlay on each frame, since the tool
    // draws with what it was last given.
    m_currentTool->SetSettings(m_parts.settings);
    const auto* camera = dynamic_cast<const AS_CameraLevelObj*>(m_viewCamera);
    // 0 stands in when the view has no camera or looks through a level of another type.
    m_currentTool->SetCameraDepth(camera != nullptr ? static_cast<float>(camera->GetFrontBack()) : 0.0F);
    m_currentTool->DrawOverlay(context);
    canvas.PopState();
}

// ---- Levels.

void SP_SceneCanvasAdapter::DrawLevel(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, bool selected,
                                      const VS_Matrix4& matrix, const VS_Matrix4& parentMatrix,
                                      AS_ComposedFrame* content) {
    // A peg gets the parent matrix and the others their own. An effect gets neither, as the
    // entries of its content carry theirs. A media link without content is left out, and so is a
    // kind not listed.
    switch (level->GetKind()) {
        case AS_DopeSheetLevelObj::kVectorDrawing:
        case AS_DopeSheetLevelObj::kBitmapDrawing: DrawElementBox(context, level, selected, false, matrix); break;
        case AS_DopeSheetLevelObj::kPeg: DrawPeg(context, level, selected, parentMatrix); break;
        case AS_DopeSheetLevelObj::kCamera: DrawCamera(context, level, selected, matrix); break;
        case AS_DopeSheetLevelObj::kMediaLink:
            if (content != nullptr) DrawMediaLinkBox(context, level, selected, false, matrix, content);
            break;
        case AS_DopeSheetLevelObj::kEffect: DrawEffect(context, level, content); break;
        default: break;
    }
}

void SP_SceneCanvasAdapter::DrawBox(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, bool selected,
                                    bool insideSelection, const VS_Matrix4& matrix, const std::array<double, 4>& box) {
    // Both transforms live on this stack frame, so the context must have its old one back before
    // the method returns.
    GR_GraphicOpsHiliteColorTransform selectedHilite(sp_scene_canvas::kSelectedHilite);
    GR_GraphicOpsHiliteColorTransform insideHilite(sp_scene_canvas::kInsideSelectionHilite);
    const sp_scene_canvas::QualityOn quality(context);
    context.SetModelMatrix(matrix);
    const bool picking = context.GetPickingMode() != GR_GraphicOps::kPickNone;
    GR_PickingColorTransform* pickingTransform = picking ? context.GetPickingColorTransform() : nullptr;
    CM_ColorRGBA previousPick(0, 0, 0, 255);
    GR_GraphicOpsColorTransform* previous = nullptr;
    bool transformed = false;
    // A picking pass registers the level and uses no highlight, as changed colours would no longer
    // name the pickable. For display the selected look wins when both flags are set.
    if (pickingTransform != nullptr) {
        previousPick = pickingTransform->RegisterPickable(std::make_unique<SP_PickableBaseLevelObj>(level));
    } else if (!picking && (selected || insideSelection)) {
        previous = context.SetColorTransform(selected ? &selectedHilite : &insideHilite);
        transformed = true;
    }
    SP_ElementDrawingObj drawable(level, box);
    drawable.SetPickMode(picking);
    if (m_parts.view->GetViewType() == VL_View::kSideView)
        drawable.DrawInSideView(m_parts.project, context, m_frame);
    else
        drawable.DrawInTopView(m_parts.project, context, m_frame);
    if (pickingTransform != nullptr) pickingTransform->SetCurrentColor(previousPick);
    // The flag is needed because the previous transform may itself be null: testing the pointer
    // would then leave the local one in place.
    if (transformed) context.SetColorTransform(previous);
}

void SP_SceneCanvasAdapter::DrawElementBox(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, bool selected,
                                           bool insideSelection, const VS_Matrix4& matrix) {
    DrawBox(context, level, selected, insideSelection, matrix, sp_scene_canvas::LevelBox(level, m_frame));
}

void SP_SceneCanvasAdapter::DrawMediaLinkBox(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, bool selected,
                                             bool insideSelection, const VS_Matrix4& matrix,
                                             const AS_ComposedFrame* content) {
    // The box comes from the bounds of the linked content, with z dropped: corners (1, 2, 5) and
    // (4, 6, 9) give {1, 2, 4, 6}. Missing or empty content gives four zeros.
    std::array<double, 4> box{};
    if (content != nullptr && !content->GetBounds().IsEmpty()) {
        const C3DBoundingBox& bounds = content->GetBounds();
        box = {bounds.GetMin().x, bounds.GetMin().y, bounds.GetMax().x, bounds.GetMax().y};
    }
    DrawBox(context, level, selected, insideSelection, matrix, box);
}

void SP_SceneCanvasAdapter::DrawPeg(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, bool selected,
                                    const VS_Matrix4& matrix) {
    if (AS_GetPegSide(level) == nullptr) return;
    context.SetModelMatrix(matrix);
    const std::int32_t mask = AS_CellIteratorObservable::GetGlobal().GetSelectedKinds();
    // When the selection is path points alone, the peg's path is drawn in its plain look.
    if (mask == AS_CellIterator::kPathPointMask || mask == AS_CellIterator::kPickedPathPointMask) selected = false;
    const bool picking = context.GetPickingMode() != GR_GraphicOps::kPickNone;
    VS_Canvas& canvas = *context.GetCanvas();
    canvas.PushState();
    if (m_smoothPegs && !picking) canvas.SetBlending(true);
    // Set after the push, so PopState takes the depth and blending changes back together.
    sp_scene_canvas::SetDepth(canvas, true);
    SP_PegDrawingObj drawable(level);
    drawable.SetPickMode(picking);
    const SPO_SettingsMgr* settings = m_parts.settings;
    drawable.Draw(context, settings != nullptr && settings->IsShowPivotPath(),
                  settings != nullptr && settings->IsShowPegGhosts(), settings == nullptr || settings->IsShowFrames(),
                  m_frame, m_toolShowsPathPoints, selected);
    canvas.PopState();
}

void SP_SceneCanvasAdapter::DrawCamera(GR_GraphicOps& context, AS_DopeSheetLevelObj* camera, bool selected,
                                       const VS_Matrix4& matrix) {
    auto* level = dynamic_cast<AS_CameraLevelObj*>(camera);
    if (level == nullptr) return;
    const bool isViewCamera = camera == m_viewCamera;
    const bool isDefaultCamera = camera == m_defaultCamera;
    context.SetModelMatrix(matrix);
    const bool picking = context.GetPickingMode() != GR_GraphicOps::kPickNone;
    GR_PickingColorTransform* pickingTransform = picking ? context.GetPickingColorTransform() : nullptr;
    CM_ColorRGBA previousPick(0, 0, 0, 255);
    // The pickable must be registered before the drawable runs, so that its strokes take the
    // camera's colour; the colour before it returns afterwards, for the levels that follow.
    if (pickingTransform != nullptr)
        previousPick = pickingTransform->RegisterPickable(std::make_unique<SP_PickableCameraLevelObj>(level));
    VS_Canvas& canvas = *context.GetCanvas();
    canvas.PushState();
    // The view's own camera is blended only when its face is filled, other cameras in any case,
    // and none in a picking pass.
    if ((!isViewCamera && !picking) || (m_fillCameraFace && !picking)) canvas.SetBlending(true);
    SP_CameraDrawingObj drawable(level, dynamic_cast<AS_CameraLevelObj*>(m_viewCamera));
    drawable.SetPickMode(picking);
    drawable.Draw(context, m_frame, selected, isViewCamera, isDefaultCamera, m_fillCameraFace);
    if (pickingTransform != nullptr) pickingTransform->SetCurrentColor(previousPick);
    canvas.PopState();
}

void SP_SceneCanvasAdapter::DrawEffect(GR_GraphicOps& context, AS_DopeSheetLevelObj* /*level*/,
                                       AS_ComposedFrame* content) {
    if (content == nullptr) return;
    const AS_DopeSheetLevelObj* currentLevel = AS_CellIteratorObservable::GetGlobal().GetCurrentLevel();
    VS_Canvas& canvas = *context.GetCanvas();
    canvas.PushState();
    // An effect inside this one comes back here through DrawLevel with its own content; the
    // recursion ends where an effect has none.
    for (const AS_RenderEntry& entry : content->GetDrawables()) {
        if (entry.level == nullptr || entry.level->GetKind() == AS_DopeSheetLevelObj::kCamera) continue;
        const bool current = entry.level == currentLevel;
        DrawLevel(context, entry.level, current, entry.matrix, entry.pegMatrix, entry.subFrame);
        // The outer walk sees just the effect, so a current level inside it is recorded here.
        // Without this the overlay would be drawn in the wrong space.
        if (current) {
            m_currentDepthFlag = !sp_scene_canvas::IsElement(entry.level) && entry.level->GetKind() != AS_DopeSheetLevelObj::kEffect;
            m_currentMatrix = entry.matrix;
            m_currentParentMatrix = entry.pegMatrix;
            m_currentContent = entry.subFrame;
        }
    }
    canvas.PopState();
}

// ---- Camera-view selection marks.

void SP_SceneCanvasAdapter::DrawSelectionMark(GR_GraphicOps& context, AS_DopeSheetLevelObj* level,
                                              const VS_Matrix4& matrix, bool underSelectedPeg) {
    if (PR_Preferences::Instance().GetOutlineOnSelection())
        DrawSelectionOutline(context, level, matrix, underSelectedPeg);
    else
        DrawSelectionBox(context, level, matrix, underSelectedPeg);
}

void SP_SceneCanvasAdapter::DrawSelectionBox(GR_GraphicOps& context, AS_DopeSheetLevelObj* level,
                                             const VS_Matrix4& matrix, bool underSelectedPeg) {
    const sp_scene_canvas::QualityOn quality(context);
    context.SetModelMatrix(matrix);
    const SP_ElementDrawingObj drawable(level, sp_scene_canvas::LevelBox(level, m_frame));
    drawable.DrawInCameraView(context, m_frame, underSelectedPeg);
}

void SP_SceneCanvasAdapter::DrawSelectionOutline(GR_GraphicOps& context, AS_DopeSheetLevelObj* level,
                                                 const VS_Matrix4& matrix, bool underSelectedPeg) {
    const auto* drawingLevel = dynamic_cast<const AS_DrawingLevelObj*>(level);
    // Only a vector drawing has strokes to recolour. A bitmap, a media clip or a frame without a
    // drawing leaves this null or without a drawing, and the box is used instead.
    AS_DopeSheetDrawingObj* cell =
        drawingLevel != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing
            ? drawingLevel->GetDrawingAtFrame(m_frame)
            : nullptr;
    const GR_DrawingObj* drawing = cell != nullptr ? cell->GetDrawing() : nullptr;
    if (drawing == nullptr) {
        // The under-peg flag matters only here: the outline itself looks the same for both cases.
        DrawSelectionBox(context, level, matrix, underSelectedPeg);
        return;
    }
    const sp_scene_canvas::QualityOn quality(context);
    context.SetModelMatrix(matrix);
    sp_scene_canvas::OneColorTransform blue(sp_scene_canvas::kSelectionOutlineColor);
    // The transform is a local, so the one before it must go back after the drawing is rendered,
    // even if that is null.
    GR_GraphicOpsColorTransform* previous = context.SetColorTransform(&blue);
    drawing->Render(context);
    context.SetColorTransform(previous);
}
