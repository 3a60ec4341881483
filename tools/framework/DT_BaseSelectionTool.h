#pragma once
#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_SelectableObjectManipulator.h"

#include "drawing/render/CCanvasObj.h"

#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Matrix2d.h"

#include <cstdint>

// Base of the tools that move, copy, scale and rotate a selection of the current vector
// drawing with a box of handles. While a drag goes on nothing in the drawing changes: the
// selection is drawn through the gesture's matrix over the view's saved picture, and the
// concrete tool commits the matrix once (on release or a nudge) through ApplyTransform. The
// concrete tool says whether anything is selected, where it lies and how it is drawn.
class DT_BaseSelectionTool : public CDrawTool {
public:
    // Cursor ids of the cursor table this tool answers.
    static constexpr std::int32_t kNoCursor = 0;
    static constexpr std::int32_t kSelectCursor = 2;
    static constexpr std::int32_t kMoveCursor = 3;
    static constexpr std::int32_t kCopyCursor = 4;
    static constexpr std::int32_t kRotateCursor = 5;
    static constexpr std::int32_t kSizeFallingDiagonalCursor = 6;
    static constexpr std::int32_t kSizeHorizontalCursor = 7;
    static constexpr std::int32_t kSizeRisingDiagonalCursor = 8;
    static constexpr std::int32_t kSizeVerticalCursor = 9;
    // A nudge by an arrow key, in screen pixels: plain (the smallest step a user sees) and
    // with Shift.
    static constexpr double kNudgePixels = 1.0;
    static constexpr double kShiftNudgePixels = 5.0;
    // The configuration flag that keeps the pointer inside the view while moving.
    static constexpr std::int32_t kClampMoveFlag = 36;

    // The handle box of a manipulator around a selection box, as a canvas object (for the
    // picking pass of a press that missed every handle). The manipulator is not owned.
    class DrawManipulator : public CCanvasObj {
    public:
        DrawManipulator(DT_SelectableObjectManipulator* manipulator, const GR_BoundingBox& box)
            : m_manipulator(manipulator), m_box(box) {}
        void Draw(GR_GraphicOps& context) override {
            if (m_manipulator != nullptr) m_manipulator->DrawHandles(context, m_box);
        }

    private:
        DT_SelectableObjectManipulator* m_manipulator = nullptr;
        GR_BoundingBox m_box;
    };

    explicit DT_BaseSelectionTool(DT_ToolContext* context) : CDrawTool(context) {}
    ~DT_BaseSelectionTool() override { m_manipulator.Reset(); }

    [[nodiscard]] virtual bool IsSelectionEmpty() = 0;
    // The selection's bounds in drawing units.
    [[nodiscard]] virtual GR_BoundingBox GetSelectionBox() = 0;
    // Draws the selected objects' outlines in the context (through its model matrix).
    virtual void DrawSelection(GR_GraphicOps& ops) = 0;
    // Commits the matrix to the selection under the manipulator's undo label; move false
    // leaves the selected objects in place and adds transformed copies.
    virtual void ApplyTransform(const GR_Matrix2d& matrix, bool move) = 0;

    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void Reset() override;
    bool OnKeyUp(PL_KeyCode key) override;
    bool OnKeyDown(PL_KeyCode key, bool autoRepeat) override;
    void DrawFeedback(GR_GraphicOps& ops) override;
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;

    [[nodiscard]] DT_SelectableObjectManipulator& GetManipulator() noexcept { return m_manipulator; }
    [[nodiscard]] std::int32_t GetCurrentCursorId() const noexcept { return m_cursorId; }

protected:
    // The commit the select and reposition-all tools share: nothing for an empty selection, a
    // locked drawing or a context that is not a vector context; otherwise one undo step under
    // the manipulator's label, transforming the manager's selection.
    void CommitTransform(const GR_Matrix2d& matrix, bool move);
    // The cursor id for the hit handle, or none.
    [[nodiscard]] static std::int32_t CursorOfHandle(std::int32_t handle) noexcept;
    void SetCurrentCursorId(std::int32_t id) noexcept { m_cursorId = id; }

private:
    void DrawDragOverlay(GR_GraphicOps& ops);
    [[nodiscard]] bool HasGesture() const noexcept;
    void Nudge(GR_Point2d screenStep);

    DT_SelectableObjectManipulator m_manipulator;
    std::int32_t m_cursorId = kNoCursor;
};
