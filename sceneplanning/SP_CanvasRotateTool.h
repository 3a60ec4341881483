#pragma once
#include "sceneplanning/SP_CanvasTool.h"

#include "platform/PL_KeyModifiers.h"

#include <cstdint>
#include <memory>

class AS_DopeSheetLevelObj;
class AS_PegLevelBase;
class DC_InteractiveRotateCommand;

// The rotate tool of the scene views (tool 4). In the camera view it shows the rotation
// handles of the selected peg or element; a drag on a rotation handle turns it, a drag on a
// pivot handle moves the pivot, one undo step per gesture. Alt-click on a level below a
// rotated selection makes that level's peg the pivot of the turn. The rotate command does the
// arithmetic and the drawing; the tool keeps the command while the same level stays selected.
class SP_CanvasRotateTool : public SP_CanvasTool {
public:
    // A handle is hit within this many pixels of its centre.
    static constexpr double kHandleHitPixels = 6.0;

    SP_CanvasRotateTool();
    ~SP_CanvasRotateTool() override;

    // Whether the peg side is turned by at least 10 and at most 350 degrees at the current
    // frame (its rotation there plus its base rotation); false without a peg side.
    [[nodiscard]] static bool IsRotatedAwayFromZero(const AS_PegLevelBase* peg);
    // The same test on an angle in degrees.
    [[nodiscard]] static bool IsAngleAwayFromZero(double degrees);

    // ---- SP_SceneToolInterface.
    [[nodiscard]] int GetCursorId(SP_ToolContext& ctx, UT_Point position) override;
    [[nodiscard]] int GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* picked) override;
    void OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position, float pressure) override;
    void OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) override;
    void OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions, const float* pressures,
                       std::int32_t count) override;
    void OnPointerDoubleClick(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    void OnPointerKind4(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    bool OnKeyPress(SP_ToolContext& /*ctx*/, int /*key*/, bool /*autoRepeat*/) override { return false; }
    void DrawOverlay(GR_GraphicOps& context) override;
    [[nodiscard]] bool IsBusy() override;
    void CancelGesture(SP_ToolContext& ctx) override;

    // ---- Picks.
    void OnPickHandle(std::int32_t handleId) override;
    void OnPickPeg(AS_DopeSheetLevelObj* peg) override;
    void OnPickElement(AS_DopeSheetLevelObj* element) override;
    void OnPickFramePoint(AS_DopeSheetLevelObj* peg, std::int32_t /*frame*/) override { OnPickPeg(peg); }

    // Keeps, replaces or drops the command for the selection (exactly one column selected).
    void EnsureRotateCommand();

    // ---- State, for the tests.
    [[nodiscard]] DC_InteractiveRotateCommand* GetCommand() const noexcept { return m_command.get(); }
    [[nodiscard]] AS_PegLevelBase* GetPivotPeg() const noexcept { return m_pivotPeg; }

protected:
    [[nodiscard]] virtual bool IsAltHeld() const;

private:
    // The command's main handle or pivot under the point, from the handles as last drawn;
    // -1 for none.
    [[nodiscard]] std::int32_t HitHandle(SP_ToolContext& ctx, UT_Point position);
    // Places the command's handles (its handle start and pivot) for the level as it is now.
    void PlaceHandles(GR_GraphicOps& ops);

    std::unique_ptr<DC_InteractiveRotateCommand> m_command;
    AS_PegLevelBase* m_pivotPeg = nullptr;  // not owned
    UT_Point m_pressPoint{0, 0};
    UT_Point m_lastPoint{0, 0};
    PL_KeyModifiers m_lastModifiers;
};
