#pragma once
#include "render/views/SP_SceneCanvasMaker.h"

#include "scene/AS_ComposedFrame.h"
#include "scene/AS_DopeSheetRenderer.h"

#include <cstdint>
#include <memory>

class AS_CellIterator;
class AS_DopeSheetLevelObj;
class SP_CanvasTool;
class SP_ScenePlanningToolManager;

// The scene picture of the camera, top and side views, first canvas object of each: it
// composes the current frame of the current scene (with onion-skin frames in the camera
// view), draws it (the camera view through the scene renderer, the top and side views as
// scene-planning marks per level), highlights the selection of the global cell iterator and
// lets the current scene tool draw its overlay. The same draw serves the view's picking pass,
// in which every mark registers its pickable. Nothing is owned.
class SP_SceneCanvasAdapter : public SP_SceneCanvasObj {
public:
    explicit SP_SceneCanvasAdapter(const SP_SceneCanvasParts& parts);

    void Draw(GR_GraphicOps& context) override;
    [[nodiscard]] VS_Matrix4 GetElementMatrix() const override { return m_currentMatrix; }

    // The maker the scene planning installs for the scene views.
    [[nodiscard]] static std::unique_ptr<SP_SceneCanvasObj> Make(const SP_SceneCanvasParts& parts);

    // What the preferences allowed at the last draw.
    [[nodiscard]] bool IsSmoothPegs() const noexcept { return m_smoothPegs; }
    [[nodiscard]] bool IsSmoothTools() const noexcept { return m_smoothTools; }
    // How many frames the last draw composed (the current one and its onion-skin frames).
    [[nodiscard]] int GetFramesComposed() const noexcept { return m_framesComposed; }

private:
    void ReadPreferences();
    // The frame and, unless playing with the onion-skin-off flag, its onion-skin frames.
    void ComposeFrame(GR_GraphicOps& context, std::int32_t frame, bool picking, bool playing);
    // Whether the camera view shows the scene as its exported movie: while playing, outside a
    // picking pass.
    [[nodiscard]] static bool ShowsMovie(const GR_GraphicOps& context, bool playing);
    // Mode: 1, or while a drawing tool is in use 2 when playing and 0 otherwise.
    void DrawCameraView(GR_GraphicOps& context, AS_DopeSheetLevelObj* currentLevel, bool playing, std::int32_t mode);
    void DrawSideOrTopView(GR_GraphicOps& context, AS_DopeSheetLevelObj* currentLevel,
                           const AS_CellIterator& cells);
    // The camera view's picking pass, before the scene: the area inside the outline of every
    // drawing the renderer picks (all but the one a drawing tool draws over the scene).
    void DrawPickingAreas(GR_GraphicOps& context, const AS_DopeSheetLevelObj* drawnOver);
    void DrawUnderSelectedPegs(GR_GraphicOps& context, const AS_CellIterator& cells, bool cameraView);
    void DrawSelectedLevels(GR_GraphicOps& context, AS_DopeSheetLevelObj* currentLevel, const AS_CellIterator& cells,
                            bool cameraView, std::int32_t mode);
    void DrawBoundObject(GR_GraphicOps& context, AS_DopeSheetLevelObj* currentLevel, bool selectionEmpty,
                         bool picking);
    void DrawToolOverlay(GR_GraphicOps& context, AS_DopeSheetLevelObj* currentLevel, bool picking);

    void DrawLevel(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, bool selected, const VS_Matrix4& matrix,
                   const VS_Matrix4& parentMatrix, AS_ComposedFrame* content);
    void DrawElementBox(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, bool selected, bool insideSelection,
                        const VS_Matrix4& matrix);
    void DrawMediaLinkBox(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, bool selected, bool insideSelection,
                          const VS_Matrix4& matrix, const AS_ComposedFrame* content);
    void DrawBox(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, bool selected, bool insideSelection,
                 const VS_Matrix4& matrix, const std::array<double, 4>& box);
    void DrawPeg(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, bool selected, const VS_Matrix4& matrix);
    void DrawCamera(GR_GraphicOps& context, AS_DopeSheetLevelObj* camera, bool selected, const VS_Matrix4& matrix);
    void DrawEffect(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, AS_ComposedFrame* content);
    void DrawSelectionBox(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, const VS_Matrix4& matrix,
                          bool underSelectedPeg);
    void DrawSelectionOutline(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, const VS_Matrix4& matrix,
                              bool underSelectedPeg);
    void DrawSelectionMark(GR_GraphicOps& context, AS_DopeSheetLevelObj* level, const VS_Matrix4& matrix,
                           bool underSelectedPeg);
    [[nodiscard]] bool IsEntryVisible(const AS_RenderEntry& entry) const;

    SP_CanvasTool* m_currentTool = nullptr;
    SP_SceneCanvasParts m_parts;
    SP_ScenePlanningToolManager* m_tools = nullptr;  // the parts' scene tools, when they are the planning's
    AS_DopeSheetLevelObj* m_viewCamera = nullptr;
    AS_DopeSheetLevelObj* m_defaultCamera = nullptr;
    VS_Matrix4 m_currentMatrix = VS_Matrix4::MakeIdentity();
    VS_Matrix4 m_currentParentMatrix = VS_Matrix4::MakeIdentity();
    AS_ComposedFrame* m_currentContent = nullptr;
    bool m_currentDepthFlag = false;
    bool m_smoothPegs = false;
    bool m_extraOption = false;
    bool m_smoothTools = false;
    bool m_fillCameraFace = false;
    bool m_boxHiliting = false;
    bool m_toolShowsPathPoints = true;
    bool m_cameraViewTool = true;

    // Per draw.
    std::int32_t m_frame = 0;
    int m_framesComposed = 0;
    AS_ComposedFrame m_composed;
    AS_DopeSheetRenderer::ViewMatricesByFrame m_onionMatrices;
    AS_RenderEntry m_boundEntry;
    bool m_hasBoundEntry = false;
};
