#pragma once
#include "tools/framework/DT_Cursor.h"

#include "drawing/CPenStyle.h"

#include "geometry/GR_Point2d.h"
#include "platform/PL_KeyCode.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/UT_Point.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"

#include <cstdint>

class DB_Archive;
class DT_OverlayWindow;
class DT_ToolContext;
class GR_DrawingAccess;
class GR_GraphicOps;
class GR_Layer;
class VS_Canvas;
struct OB_FontPropUpdateData;
struct OB_PenStyleUpdateData;

// Base of every tool the drawing tool manager owns. The manager reaches the current tool only
// through these virtual operations; what a tool takes part in (delete, smooth, clipboard,
// selection editing, grouping, view tool) it declares through Supports. A tool keeps one
// cursor object for its life and a working copy of the pen style; its context is not owned.
// Points are canvas-widget pixels.
class CDrawTool {
public:
    // Capability bits of Supports.
    static constexpr std::uint32_t kDeletes = 1;
    static constexpr std::uint32_t kSmooths = 2;
    static constexpr std::uint32_t kClipboard = 4;
    static constexpr std::uint32_t kEditsSelection = 8;
    static constexpr std::uint32_t kArranges = 16;
    static constexpr std::uint32_t kViewTool = 32;
    // A pointer that moved this many pixels along x or y has left the last point.
    static constexpr std::int32_t kDragThreshold = 3;
    // Angle snapping steps, in degrees.
    static constexpr double kSnapDegrees = 15.0;

    explicit CDrawTool(DT_ToolContext* context) : m_context(context) {}
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;
    virtual ~CDrawTool() = default;

    virtual void OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point /*point*/, float /*pressure*/) {}
    virtual void OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point /*point*/) {}
    virtual void OnPointerDrag(PL_KeyModifiers /*modifiers*/, const UT_Point* /*points*/, const float* /*pressures*/,
                               std::int32_t /*count*/) {}
    virtual void OnPointerDoubleClick(PL_KeyModifiers /*modifiers*/, const UT_Point* /*points*/) {}
    // Cancels the gesture under way.
    virtual void Reset() = 0;
    virtual void OnActivate() {}
    // Copies the context's pen style into the tool's.
    virtual void ReloadPenStyle();
    // Whether the key was used.
    virtual bool OnKeyUp(PL_KeyCode /*key*/) { return false; }
    virtual bool OnKeyDown(PL_KeyCode /*key*/, bool /*autoRepeat*/) { return false; }
    virtual void DrawFeedback(GR_GraphicOps& ops) = 0;
    // Whether something was drawn.
    virtual bool DrawOverlay(GR_GraphicOps& /*ops*/) { return false; }
    // The tool's one cursor object, carrying the id GetCursorId gives for the point.
    virtual UT_SharePtr<DT_Cursor> GetCursor(UT_Point point);
    [[nodiscard]] virtual std::int32_t GetCursorId(UT_Point /*point*/) { return 1; }
    virtual void SetColorHook(const CPenStyle& /*penStyle*/, const OB_PenStyleUpdateData& /*update*/) {}
    virtual void CopySelection(DB_Archive& /*archive*/) {}
    // False: the paste was refused.
    virtual bool PasteSelection(DB_Archive& /*archive*/) { return false; }
    virtual void OnFontPropertiesChanged(const OB_FontPropUpdateData& /*update*/) {}
    [[nodiscard]] virtual bool HasSelection() { return false; }
    virtual void Deselect() {}
    virtual bool SelectAll() { return false; }
    virtual void DeleteSelection(const UT_String& /*undoLabel*/) {}
    virtual void SmoothSelection() {}
    // Whether the tool has every capability bit of the mask (mask 0 always).
    [[nodiscard]] virtual bool Supports(std::uint32_t mask) const { return mask == 0; }
    [[nodiscard]] virtual UT_String GetClipboardFormat() const;
    [[nodiscard]] virtual bool WorksOnLockedDrawing() const { return false; }
    virtual bool WriteSelection(DB_Archive& /*archive*/) { return false; }
    virtual bool ReadSelection(DB_Archive& /*archive*/) { return false; }

    [[nodiscard]] DT_ToolContext* GetToolContext() const noexcept { return m_context; }
    [[nodiscard]] GR_GraphicOps& GetCanvasContext() const;
    // The drawing access of the vector tool context, re-pointed at its current drawing; the
    // context must be a vector tool context.
    [[nodiscard]] GR_DrawingAccess& GetDrawingAccess() const;
    // The context's canvas; throws DT_InvalidCanvasError when it has none.
    [[nodiscard]] VS_Canvas* GetCanvas() const;
    [[nodiscard]] const CPenStyle& GetPenStyle() const noexcept { return m_penStyle; }
    [[nodiscard]] UT_Point GetLastPoint() const noexcept { return m_lastPoint; }
    void SetLastPoint(UT_Point point) noexcept { m_lastPoint = point; }

    // The point is kDragThreshold or more pixels from the last point along x or y.
    [[nodiscard]] bool HasMovedFromLastPoint(UT_Point point) const noexcept;
    // The target turned about the origin to the nearest multiple of 15 degrees, its distance
    // kept, each component truncated toward zero.
    [[nodiscard]] static UT_Point SnapAngle(UT_Point origin, UT_Point target);
    // The move from the last point to the point in drawing units; with Shift held now, the
    // direction is snapped as by SnapAngle (without truncation).
    [[nodiscard]] GR_Point2d GetWorldDelta(UT_Point point) const;
    // The modifier keys held now, as the context's manager reads the keyboard (the
    // keyboard itself without a manager).
    [[nodiscard]] PL_KeyModifiers ReadModifiers() const;
    // Live feedback of a layer being drawn (the line tool's): drawn over the canvas objects,
    // or through the top layer when drawing on top with a colour that is not opaque.
    void DrawLayerFeedback(GR_Layer* layer);
    // After a commit added the layer on top of the current drawing: applies the new-layer
    // options of the vector context to it and redraws the view. Nothing for null.
    void ShowNewLayer(GR_Layer* layer);

protected:
    // Where the active canvas view shows drag feedback; null when it offers none.
    [[nodiscard]] DT_OverlayWindow* GetFeedbackOverlay() const;
    // For Supports: whether the tool's capability set holds every bit of the mask.
    [[nodiscard]] static bool HasCapabilities(std::uint32_t set, std::uint32_t mask) noexcept {
        return (mask & ~set) == 0;
    }

private:
    CPenStyle m_penStyle;
    UT_SharePtr<DT_Cursor> m_cursor;
    DT_ToolContext* m_context = nullptr;
    UT_Point m_lastPoint;
};
