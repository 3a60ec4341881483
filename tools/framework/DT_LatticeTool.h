#pragma once
#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_BezierPathRecorder.h"
#include "tools/framework/DT_SelectableLatticeManipulator.h"

#include "drawing/render/DT_DrawingSelection.h"

#include <cstdint>
#include <memory>

class GR_DrawingAccess;
class GR_Layer;
class UT_Command;

// Deforms selected strokes through a lattice of four corners. A click, Shift-click, rubber
// rectangle or lasso (Alt) selects; the lattice is put around the selection as the screen
// shows it, and dragging a corner or an edge middle carries every point of the selected
// paths from the lattice as it was set to the dragged one. Each release is one undo step.
// The tool keeps the selected strokes as they were before the first drag (the snapshot) and
// the command that undoes its last apply, so that a later drag deforms the originals again
// instead of deforming a deformation; both are forgotten when the selection changes.
class DT_LatticeTool : public CDrawTool {
public:
    // What a drag is doing.
    enum class DragMode : std::int32_t { kIdle = 0, kMoving = 1, kSpreading = 2, kApplied = 3 };
    // Cursor ids of the cursor table.
    static constexpr std::int32_t kLassoCursor = 48;
    static constexpr std::int32_t kLatticeCursor = 27;
    static constexpr std::int32_t kSpreadCursor = 28;
    static constexpr std::int32_t kMovingCursor = 29;
    static constexpr std::int32_t kHandleCursor = 30;
    // Bounds on a restored state: entries, paths per entry and records per entry.
    static constexpr std::size_t kMaxStateEntries = 1u << 16;
    static constexpr std::size_t kMaxStatePaths = 1u << 20;

    explicit DT_LatticeTool(DT_ToolContext* context);
    ~DT_LatticeTool() override;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void Reset() override;
    bool OnKeyDown(PL_KeyCode key, bool autoRepeat) override;
    void DrawFeedback(GR_GraphicOps& ops) override;
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;
    [[nodiscard]] bool HasSelection() override { return !m_selection.IsEmpty(); }
    void Deselect() override { Reset(); }
    bool SelectAll() override;
    [[nodiscard]] bool Supports(std::uint32_t mask) const override { return HasCapabilities(kEditsSelection, mask); }
    bool WriteSelection(DB_Archive& archive) override;
    // False, and the tool reset, for a state of another drawing.
    bool ReadSelection(DB_Archive& archive) override;

    // Writes the snapshot deformed by the lattice into the drawing as one undo step, first
    // undoing the previous apply when there was one. Nothing without a vector drawing or a
    // selection.
    void Apply();

    [[nodiscard]] DT_SelectableLatticeManipulator& GetManipulator() noexcept { return m_manipulator; }
    [[nodiscard]] const DT_DrawingSelection& GetSelection() const noexcept { return m_selection; }
    [[nodiscard]] DragMode GetDragMode() const noexcept { return m_dragMode; }
    [[nodiscard]] const DT_LayerCopyMap& GetSnapshot() const noexcept { return m_snapshot; }
    [[nodiscard]] bool HasRestoringCommand() const noexcept { return m_kept != nullptr; }

private:
    // The selection changed: the snapshot and the kept command no longer apply.
    void ForgetDeformation();
    void PressOnDrawing(PL_KeyModifiers modifiers, UT_Point point);
    void DragHandle(PL_KeyModifiers modifiers, UT_Point point);
    // Adds what the recorder's closed outline encloses to the selection.
    void SelectEnclosed(const DT_BezierPathRecorder& recorder);
    void SetLatticeFromSelection();
    void Repaint();
    void DeleteLayerSelectionOf(GR_DrawingAccess& access, GR_Layer& layer);
    void WriteSnapshot(DB_Archive& archive) const;
    [[nodiscard]] static DT_LayerCopyMap ReadSnapshot(DB_Archive& archive);

    DT_DrawingSelection m_selection;
    DT_LayerCopyMap m_snapshot;
    std::unique_ptr<UT_Command> m_kept;
    DT_SelectableLatticeManipulator m_manipulator;
    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
    bool m_lasso = false;
    DragMode m_dragMode = DragMode::kIdle;
};
