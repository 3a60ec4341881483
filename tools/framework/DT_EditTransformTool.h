#pragma once
#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_Picking.h"
#include "tools/framework/DT_TransformManipulator.h"

#include "drawing/render/DT_DrawingSelection.h"

#include "geometry/GR_Matrix2d.h"

#include <cstdint>
#include <memory>
#include <optional>

class GR_Contour;
class GR_ManipulableObj;

// Moves, scales and rotates the texture and gradient mappings of fills: a press on a region
// filled with a texture or a gradient shows the handles of its mapping, a drag of a handle
// previews the new mapping and the release writes it onto the region as one undo step. The
// clipboard carries mappings (a tag, a flag and six doubles). Two manipulators of the fill's
// kind exist together or not at all: the reference one holds the mapping as it stood when the
// drag began (drawn, hit-tested and copied), the working one the mapping being made.
class DT_EditTransformTool : public CDrawTool {
public:
    // The kind of manipulator a fill asks for.
    enum class Kind { kTexture, kLinearGradient, kRadialGradient };
    // Cursor ids of the cursor table.
    static constexpr std::int32_t kArrowCursor = 2;
    static constexpr std::int32_t kMoveCursor = 3;
    static constexpr std::int32_t kRotateCursor = 5;
    static constexpr std::int32_t kSkewCursor = 29;
    // The tag that opens the clipboard payload.
    static constexpr char16_t kPayloadTag[] = u"jyx/texturematrix";

    explicit DT_EditTransformTool(DT_ToolContext* context);
    ~DT_EditTransformTool() override;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void Reset() override;
    bool OnKeyDown(PL_KeyCode key, bool autoRepeat) override;
    void DrawFeedback(GR_GraphicOps& ops) override;
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;
    void CopySelection(DB_Archive& archive) override;
    bool PasteSelection(DB_Archive& archive) override;
    [[nodiscard]] bool HasSelection() override { return m_reference != nullptr; }
    void Deselect() override { Reset(); }
    [[nodiscard]] bool Supports(std::uint32_t mask) const override {
        return HasCapabilities(kClipboard | kEditsSelection, mask);
    }
    [[nodiscard]] UT_String GetClipboardFormat() const override { return u"Marblequiller Texture Mapping 1.0"; }
    // An undo or redo replaced the drawing's regions: the tool lets go of its contour.
    bool ReadSelection(DB_Archive& archive) override;

    // The pick of a picking pass over the drawing and the reference manipulator's handles;
    // the result lives until the tool's next pick or reset of its picking.
    [[nodiscard]] GR_ManipulableObj* PickAt(UT_Point point);
    // Shows the manipulators of the contour's fill; a fill that is not a texture or a
    // gradient detaches the tool.
    void AttachToContour(GR_Contour* contour);
    // Manipulators of the kind for the matrix, kept when the present ones are of that kind
    // already; the contour is forgotten.
    void AttachManipulators(Kind kind, const GR_Matrix2d& matrix);
    // Writes the working matrix onto the contour's fill as one undo step; nothing without a
    // contour or when it equals the reference matrix.
    void Commit();

    // The matrix of a mapping payload; none for a foreign or an empty payload and for a
    // matrix that is not finite or is singular. Truncated data throws the archive's errors.
    [[nodiscard]] static std::optional<GR_Matrix2d> ReadPayload(DB_Archive& archive);

    [[nodiscard]] const DT_TransformManipulator* GetReferenceManipulator() const noexcept { return m_reference.get(); }
    [[nodiscard]] const DT_TransformManipulator* GetWorkingManipulator() const noexcept { return m_working.get(); }
    [[nodiscard]] GR_Contour* GetContour() const noexcept { return m_contour; }
    [[nodiscard]] const DT_DrawingSelection& GetSelection() const noexcept { return m_selection; }
    [[nodiscard]] bool IsDragging() const noexcept { return m_dragging; }

private:
    void Detach();
    // The working matrix of a drag to the point; false when no drag is under way or the
    // pointer has not left the press point.
    bool DragTo(UT_Point point);
    void Repaint();

    DT_Picking m_picking;
    GR_Contour* m_contour = nullptr;  // not owned
    DT_DrawingSelection m_selection;
    std::unique_ptr<DT_TransformManipulator> m_working;
    std::unique_ptr<DT_TransformManipulator> m_reference;
    DT_TransformManipulator::Pickable m_handle;
    Kind m_kind = Kind::kTexture;
    bool m_dragging = false;
};
