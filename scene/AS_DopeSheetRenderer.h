#pragma once
#include "scene/AS_RenderEntry.h"

#include "drawing/render/GR_GraphicNormalColorTransform.h"

#include "canvas/VS_Matrix4.h"

#include "platform/CM_ColorRGBA.h"

#include <array>
#include <cstdint>
#include <map>

class AS_ComposedFrame;
class AS_DopeSheetLevelObj;
class GR_CanvasObjList;
class GR_GraphicOps;
class GR_GraphicOpsColorTransform;

// Draws a composed scene frame into a rendering context: every entry in its order with its
// matrix and colour transform, drawing levels through their own render operation, pegs and
// cameras through the scene-planning drawing interface, effect groups and embedded media
// scenes through their child frames. It also serves element picking, highlights selected
// elements, reports the matrix of one chosen level and draws washed-out ghosts of
// neighbouring frames. Made on the caller's stack for one or a few render calls; it owns
// nothing, and after every render call its nested state, group depth and shadow flags are
// back at their defaults and the context's colour transform, model matrix, render pass,
// palette pair and canvas state are as they were.
class AS_DopeSheetRenderer {
public:
    // How the scene renderer reaches the scene-planning drawing of pegs, cameras and picking
    // colours. The scene-planning views install theirs; without one a default answers opaque
    // black and draws nothing.
    class SPRendering {
    public:
        SPRendering() = default;
        SPRendering(const SPRendering&) = delete;
        SPRendering& operator=(const SPRendering&) = delete;
        virtual ~SPRendering();
        // Registers the level as a pickable object of the context's picking colour transform
        // and gives its picking colour.
        virtual void GetPickingColor(CM_ColorRGBA& out, GR_GraphicOps& context, AS_DopeSheetLevelObj* level);
        virtual void DrawPeg(AS_DopeSheetRenderer& renderer, const AS_RenderEntry& entry);
        virtual void DrawCamera(AS_DopeSheetRenderer& renderer, const AS_RenderEntry& entry);
    };

    // The view's projection and camera matrices at one frame (ghost drawing).
    struct ViewMatrices {
        VS_Matrix4 projection = VS_Matrix4::MakeIdentity();
        VS_Matrix4 camera = VS_Matrix4::MakeIdentity();
    };
    using ViewMatricesByFrame = std::map<std::int32_t, ViewMatrices>;

    AS_DopeSheetRenderer() = default;
    AS_DopeSheetRenderer(const AS_DopeSheetRenderer&) = delete;
    AS_DopeSheetRenderer& operator=(const AS_DopeSheetRenderer&) = delete;
    virtual ~AS_DopeSheetRenderer();

    // The current scene-planning interface: the installed one, else a default made on first
    // use. Installing null goes back to the default; the installed object is not owned.
    [[nodiscard]] static SPRendering& GetSPRendering();
    static void SetSPRendering(SPRendering* rendering) noexcept;

    // Draws the frame. With matrixOut, it receives the matrix of the last entry of the
    // selected level that was met.
    void RenderFrame(GR_GraphicOps& context, const AS_ComposedFrame& frame, VS_Matrix4* matrixOut);
    // Draws a frame merged from several frames: entries of other frames than its own are
    // ghosts, washed out by their distance, each under the view matrices of its frame.
    void RenderFrameWithGhosts(GR_GraphicOps& context, const AS_ComposedFrame& frame,
                               const ViewMatricesByFrame& viewMatrices, VS_Matrix4* matrixOut);

    void DrawEntry(const AS_RenderEntry& entry, VS_Matrix4* matrixOut, bool ghost);
    void DrawDrawingEntry(const AS_RenderEntry& entry);
    void DrawMediaEntry(const AS_RenderEntry& entry, VS_Matrix4* matrixOut);
    void DrawFlattenGroup(const AS_RenderEntry& entry, VS_Matrix4* matrixOut);
    void DrawClipGroup(const AS_RenderEntry& entry, VS_Matrix4* matrixOut);
    void DrawShadowGroup(const AS_RenderEntry& entry, VS_Matrix4* matrixOut);
    void DrawShadowCopy(const AS_RenderEntry& entry, AS_DopeSheetLevelObj* effect, VS_Matrix4* matrixOut);

    // ---- Settings.
    [[nodiscard]] GR_GraphicOps* GetContext() const noexcept { return m_context; }
    // Read by the scene-planning peg drawing only.
    [[nodiscard]] const std::array<bool, 4>& GetPegOptions() const noexcept { return m_pegOptions; }
    void SetPegOptions(const std::array<bool, 4>& options) noexcept { m_pegOptions = options; }
    // Entries of the captured camera are not drawn; the last one met is kept.
    void SetCapturedCamera(AS_DopeSheetLevelObj* camera) noexcept { m_capturedCamera = camera; }
    [[nodiscard]] AS_DopeSheetLevelObj* GetCapturedCamera() const noexcept { return m_capturedCamera; }
    [[nodiscard]] const AS_RenderEntry& GetCameraEntry() const noexcept { return m_cameraEntry; }
    void SetViewCamera(AS_DopeSheetLevelObj* camera) noexcept { m_viewCamera = camera; }
    [[nodiscard]] AS_DopeSheetLevelObj* GetViewCamera() const noexcept { return m_viewCamera; }
    void SetSelectedLevel(AS_DopeSheetLevelObj* level) noexcept { m_selectedLevel = level; }
    [[nodiscard]] AS_DopeSheetLevelObj* GetSelectedLevel() const noexcept { return m_selectedLevel; }
    void SetPegBlending(bool on) noexcept { m_pegBlending = on; }
    [[nodiscard]] bool GetPegBlending() const noexcept { return m_pegBlending; }
    void SetSmoothDrawings(bool on) noexcept { m_smoothDrawings = on; }
    void SetBlendDrawings(bool on) noexcept { m_blendDrawings = on; }
    void SetHighlightOff(bool on) noexcept { m_highlightOff = on; }
    // 1 draws the selected level, 2 the overlay list in its place, others leave it out.
    void SetSelectedLevelMode(std::int32_t mode) noexcept { m_selectedLevelMode = mode; }
    void SetOverlayList(GR_CanvasObjList* overlay) noexcept { m_overlay = overlay; }
    void SetDrawSelectedLevel(bool on) noexcept { m_drawSelectedLevel = on; }
    [[nodiscard]] bool IsNested() const noexcept { return m_nested; }
    [[nodiscard]] bool IsShadowPass() const noexcept { return m_shadowPass; }

private:
    // Element picking: the context's picking mode 1.
    [[nodiscard]] bool IsElementPicking() const;
    // Whether the level's column is in the application's cell selection.
    [[nodiscard]] static bool IsInCellSelection(const AS_DopeSheetLevelObj* level);
    // Entries of a group's frame: the captured camera is kept, pegs are skipped (drawn after
    // the group), the others drawn; the selected level reports its matrix.
    void DrawGroupContent(const AS_ComposedFrame& frame, VS_Matrix4* matrixOut, bool reverse, bool shadowCopies,
                          AS_DopeSheetLevelObj* effect);
    void DrawGroupPegs(const AS_ComposedFrame& frame, VS_Matrix4* matrixOut);
    // The picking colour of the level made current; the previous one is returned.
    CM_ColorRGBA MakePickingColorCurrent(AS_DopeSheetLevelObj* level);
    void RestorePickingColor(CM_ColorRGBA previous);
    // Draws one entry of RenderFrame's loop; ghosts is true in the ghost variant.
    void RenderEntryAt(const AS_RenderEntry& entry, VS_Matrix4* matrixOut, bool ghosts, std::int32_t ownFrame,
                       bool& depthCleared, bool& depthState);
    void BeginRender(GR_GraphicOps& context, bool& depthState);
    void EndRender();
    // The effect drawn by an effect entry's group.
    void DrawEffectEntry(const AS_RenderEntry& entry, VS_Matrix4* matrixOut);
    // The drop shadow's tint of the current shadow pass: multipliers 0, offsets the colour.
    void GetShadowColor(std::array<float, 4>& multipliers, std::array<float, 4>& offsets) const;

    GR_GraphicOps* m_context = nullptr;
    std::array<bool, 4> m_pegOptions{true, false, false, true};
    AS_DopeSheetLevelObj* m_capturedCamera = nullptr;
    AS_DopeSheetLevelObj* m_viewCamera = nullptr;
    AS_RenderEntry m_cameraEntry;
    AS_DopeSheetLevelObj* m_selectedLevel = nullptr;
    bool m_pegBlending = true;
    bool m_smoothDrawings = false;
    bool m_blendDrawings = true;
    bool m_highlightOff = true;
    bool m_nested = false;
    VS_Matrix4 m_nestedMatrix = VS_Matrix4::MakeIdentity();
    std::array<float, 4> m_nestedOffsets{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 4> m_nestedMultipliers{1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t m_selectedLevelMode = 1;
    GR_CanvasObjList* m_overlay = nullptr;  // the view's objects drawn in place of the selected level; not owned
    bool m_drawSelectedLevel = true;
    std::int32_t m_groupDepth = 0;
    bool m_pickAsEffect = false;
    AS_DopeSheetLevelObj* m_shadowEffectLevel = nullptr;
    bool m_shadowPass = false;
    // The colour of the entry being drawn, over the installed normal transform.
    GR_GraphicNormalColorTransform m_entryTransform;
};
