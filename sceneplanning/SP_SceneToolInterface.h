#pragma once
#include "platform/PL_KeyModifiers.h"
#include "platform/UT_Point.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class GR_GraphicOps;
class SP_PickableObj;
class SP_ToolContext;
class SPO_SettingsMgr;

// What the scene-planning tool manager calls on a scene tool (SP_CanvasTool and the tools
// built on it, made by the maker the scene planning installs); the manager owns them through
// this interface. Positions are canvas-widget pixels; ctx is the manager's one tool context.
class SP_SceneToolInterface {
public:
    // The paste-special options of a control-point paste.
    using PasteOptions = std::array<bool, 10>;

    SP_SceneToolInterface() = default;
    SP_SceneToolInterface(const SP_SceneToolInterface&) = delete;
    SP_SceneToolInterface& operator=(const SP_SceneToolInterface&) = delete;
    virtual ~SP_SceneToolInterface() = default;

    virtual void OnActivate() = 0;
    virtual void OnDeactivate() = 0;
    virtual void OnSuspend() = 0;
    virtual void OnResume() = 0;
    virtual void OnModelChanged(SP_ToolContext& ctx, bool suspended) = 0;
    [[nodiscard]] virtual int GetCursorId(SP_ToolContext& ctx, UT_Point position) = 0;
    // The cursor over a picked object (null: nothing under the pointer).
    [[nodiscard]] virtual int GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* picked) = 0;
    virtual void OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position, float pressure) = 0;
    virtual void OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) = 0;
    virtual void OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions,
                               const float* pressures, std::int32_t count) = 0;
    virtual void OnPointerDoubleClick(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) = 0;
    virtual void OnPointerKind4(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) = 0;
    // Qt key codes; true when the key was used.
    virtual bool OnKeyPress(SP_ToolContext& ctx, int key, bool autoRepeat) = 0;
    virtual bool OnKeyRelease(SP_ToolContext& ctx, int key) = 0;
    virtual void DrawOverlay(GR_GraphicOps& context) = 0;
    virtual void SetSettings(SPO_SettingsMgr* settings) = 0;
    // The picked object calls back the tool's pick operation for its kind.
    virtual void VisitPickable(SP_PickableObj& picked) = 0;
    [[nodiscard]] virtual bool EditsMotionPath() = 0;
    virtual void NotifySelectionChanged() = 0;
    [[nodiscard]] virtual bool IsBusy() = 0;
    virtual void OnPickNothing() = 0;
    // Ends the gesture under way as if the pointer were released.
    virtual void CancelGesture(SP_ToolContext& ctx) = 0;
    virtual void GetPasteSpecialDefaults(PasteOptions& options) = 0;
    [[nodiscard]] virtual bool CanPaste() = 0;
    // Pastes a copied control-point record (SP_SplinePointClip bytes) with the options onto the
    // selected control point; false when nothing was pasted.
    [[nodiscard]] virtual bool PasteSpecial(SP_ToolContext& /*ctx*/, std::span<const std::byte> /*record*/,
                                            const PasteOptions& /*options*/, bool /*fromDialog*/) {
        return false;
    }
    // Deletes the selected motion-path point (never the first or the last); a tool that edits
    // no motion path does nothing.
    virtual void DeleteSelectedPoint(SP_ToolContext& /*ctx*/, bool /*asCut*/) {}
    // Mirrors the tool's selection as one undo step; false when the tool has no flip.
    virtual bool Flip(SP_ToolContext& /*ctx*/, bool /*flipX*/, bool /*flipY*/) { return false; }
};
