#pragma once
#include "tools/framework/DT_BaseSelectionTool.h"
#include "tools/framework/DT_SelectionManipulator.h"

#include "platform/UT_Point.h"

#include <memory>

class DT_BezierPathRecorder;
class DT_DrawingSelection;
class DT_Selection;
class DT_VectorPayload;
class DT_VectorToolContext;
class GR_VectorDrawingObj;

// Picks, frames and drags selections of the current drawing's contours, strokes and text
// layers, and edits what is selected: colour and pen thickness, text properties, delete,
// smooth, select all, copy and paste. The selection it edits is the manager's (not owned);
// after every change it refreshes the manager's saved copy. On a locked drawing it selects
// but does not edit.
class DT_SelectTool : public DT_BaseSelectionTool {
public:
    // Cursor id of the lasso.
    static constexpr std::int32_t kLassoCursor = 48;
    // Smoothing: the fitter's tolerance (drawing units) and the averaging passes per piece.
    static constexpr double kSmoothTolerance = 5.0;
    static constexpr int kSmoothPasses = 50;
    // Rounding of the ends of the smoothed pieces, so that neighbours still meet.
    static constexpr double kSmoothEndGrid = 1024.0;

    DT_SelectTool(DT_DrawingSelection* selection, DT_ToolContext* context);
    ~DT_SelectTool() override;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void OnPointerDoubleClick(PL_KeyModifiers modifiers, const UT_Point* points) override;
    void Reset() override;
    void OnActivate() override;
    bool OnKeyDown(PL_KeyCode key, bool autoRepeat) override;
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;
    void SetColorHook(const CPenStyle& penStyle, const OB_PenStyleUpdateData& update) override;
    void CopySelection(DB_Archive& archive) override;
    bool PasteSelection(DB_Archive& archive) override;
    void OnFontPropertiesChanged(const OB_FontPropUpdateData& update) override;
    [[nodiscard]] bool HasSelection() override;
    void Deselect() override;
    bool SelectAll() override;
    void DeleteSelection(const UT_String& undoLabel) override;
    void SmoothSelection() override;
    [[nodiscard]] bool Supports(std::uint32_t mask) const override {
        return HasCapabilities(kDeletes | kSmooths | kClipboard | kEditsSelection | kArranges, mask);
    }
    [[nodiscard]] bool WorksOnLockedDrawing() const override { return true; }
    bool WriteSelection(DB_Archive& archive) override;
    bool ReadSelection(DB_Archive& archive) override;

    [[nodiscard]] bool IsSelectionEmpty() override;
    [[nodiscard]] GR_BoundingBox GetSelectionBox() override;
    void DrawSelection(GR_GraphicOps& ops) override;
    void ApplyTransform(const GR_Matrix2d& matrix, bool move) override;

    [[nodiscard]] DT_DrawingSelection* GetSelection() const noexcept { return m_selection; }
    [[nodiscard]] bool HasRecorder() const noexcept { return m_recorder != nullptr; }

private:
    [[nodiscard]] DT_VectorToolContext* GetVectorContext() const;
    // The manager's selection with its saved copy; null outside a vector context.
    [[nodiscard]] DT_Selection* GetSharedSelection() const;
    void StoreSnapshot();
    // Pen thickness and pen-panel notices after the selection changed.
    void SyncPenStyle();
    // The first selected text's properties become the shared font properties.
    void PublishTextProperties();
    // Press: a hit on a handle or an object (true) starts a drag; otherwise a rubber band.
    [[nodiscard]] bool PickAtPress(PL_KeyModifiers modifiers, UT_Point point, bool lasso);
    // The object picked at the screen point joins the selection (Shift) or replaces it.
    void SelectPicked(PL_KeyModifiers modifiers, const GR_ManipulableObj& picked);
    // A click that did not move, on an object the press left to a drag of the selection,
    // picks that object now.
    void PickAfterClick(PL_KeyModifiers modifiers);
    // Whether a press at the screen point on the pivot mark takes the selection instead.
    [[nodiscard]] bool GrabsSelection(PL_KeyModifiers modifiers, UT_Point point);
    // Whether the screen point lies in the handle box of a selection, grown by the slack in
    // screen pixels.
    [[nodiscard]] bool InsideSelectionBox(UT_Point point, double slack = 0.0);
    void BeginRubberBand(UT_Point point, bool lasso);
    void FinishRubberBand(PL_KeyModifiers modifiers, UT_Point point);
    void FinishDrag(PL_KeyModifiers modifiers, UT_Point point);
    void RecolorSelection(const CPenStyle& penStyle, std::int32_t kind);
    void SmoothPaths(const UT_NodePath& layerPath, const DT_LayerCopy& copy, GR_VectorDrawingObj& drawing);
    void PasteLayers(DT_VectorPayload& payload, GR_Point2d offset);

    DT_DrawingSelection* m_selection = nullptr;
    DT_SelectionManipulator m_picker;
    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
    UT_Point m_pressPoint;
    bool m_moved = false;
    // The press fell on an unselected object inside the selection's box: a drag moves the
    // selection, a click picks the object at release.
    bool m_pickOnClick = false;
    // A pen-panel series (phase 1 ... 3) has an undo step open.
    bool m_penSeriesOpen = false;
};
