#pragma once
#include "timeline/TL_Listener.h"
#include "timeline/TL_VisualControl.h"

#include <cstdint>

class TL_DDDragObject;
class TL_IndexMapper;
class TL_Layer;
class TL_LayerList;

// The tracks area: one track per row of the layer list, the frame grid and the current-frame
// line. Presses select rows and cells and move the current frame; a press near a resizable
// bar end or a loop handle drags it, the layer list showing the feedback and making the change
// at the release. Dragging the selection starts a drag and drop of it; whatever is dragged over
// the tracks shows where it would land, and is dropped at the frame and row under the pointer.
class TL_TracksControl : public TL_GenericVisualControl, public TL_Listener {
public:
    static constexpr std::int32_t kRowHeight = 19;
    // Pixels either side of a bar end or loop handle that still grab it.
    static constexpr std::int32_t kHandleReach = 2;

    explicit TL_TracksControl(std::int32_t cellWidth, TL_VisualControl* parent = nullptr);
    TL_TracksControl(const TL_TracksControl&) = delete;
    TL_TracksControl& operator=(const TL_TracksControl&) = delete;

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* captured) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;
    void OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;
    void OnDragLeave(TL_VisualControl* captured) override;
    void OnContextMenu(TL_Menu& menu, std::int32_t x, std::int32_t y) override;
    void OnMenuCommand(std::int32_t id) override;
    // A drag of the selection ended outside the timeline: after a move the target performed,
    // the source cells are removed.
    void OnDragFinished(std::int32_t actions) override;
    void OnChanged(TL_Notifier& sender) override;

    void SetLayerList(TL_LayerList* list);
    [[nodiscard]] TL_LayerList* GetLayerList() const noexcept { return m_list; }
    void SetMapper(const TL_IndexMapper* mapper) noexcept { m_mapper = mapper; }
    void SetCellWidth(std::int32_t width);
    [[nodiscard]] std::int32_t GetCellWidth() const noexcept { return m_cellWidth; }
    // With repaint, the old and the new current column are repainted.
    void SetCurrentFrame(std::int32_t frame, bool repaint);
    [[nodiscard]] std::int32_t GetCurrentFrame() const noexcept { return m_currentFrame; }
    [[nodiscard]] std::int32_t GetTotalHeight() const;
    [[nodiscard]] std::int32_t GetRequiredWidth() const;
    // Repaints the columns of the frames in that row.
    void RepaintCells(std::int32_t row, std::int32_t firstFrame, std::int32_t lastFrame);

    [[nodiscard]] bool IsResizing() const noexcept { return m_resizing; }
    [[nodiscard]] bool IsSelectingCells() const noexcept { return m_selecting; }
    [[nodiscard]] bool IsDragOver() const noexcept { return m_dragOver; }

private:
    [[nodiscard]] std::int32_t ToColumn(std::int32_t frame) const;
    [[nodiscard]] std::int32_t ToFirstFrame(std::int32_t column) const;
    [[nodiscard]] std::int32_t RowCount() const;
    [[nodiscard]] TL_Layer* Row(std::int32_t position) const;
    // The pixel edges of a row's bar: its first column's left and its last column's right.
    void BarEdges(const TL_Layer& row, std::int32_t& begin, std::int32_t& end) const;
    [[nodiscard]] std::int32_t LoopHandleX(const TL_Layer& row) const;
    [[nodiscard]] bool NearBarEnd(const TL_Layer& row, std::int32_t x) const;
    [[nodiscard]] bool NearBarBegin(const TL_Layer& row, std::int32_t x) const;
    void RepaintColumn(std::int32_t column);
    // Unhighlights every row, selects the one row (or nothing for -1) and commits.
    void SelectRowAlone(std::int32_t position);
    void HighlightSelection();
    void SelectOneCell(std::int32_t row, std::int32_t frame, std::int32_t column);
    void ExtendCells(std::int32_t x);
    void CaptureMouse();
    // The drag started in this control: the window holds it as its capture.
    [[nodiscard]] bool IsOwnDrag() const;
    void DragOver(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers);
    void DropOver(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers);
    void StartSelectionDrag();

    std::int32_t m_currentFrame = 0;
    std::int32_t m_cellWidth;
    TL_LayerList* m_list = nullptr;            // not owned
    const TL_IndexMapper* m_mapper = nullptr;  // not owned
    std::int32_t m_anchorRow = -1;
    std::int32_t m_anchorColumn = -1;
    std::int32_t m_lastRow = -1;
    std::int32_t m_lastColumn = -1;
    std::int32_t m_frameOffset = 0;
    std::int32_t m_rowOffset = 0;
    PL_KeyModifiers m_resizeModifiers;
    bool m_resizing = false;
    bool m_resizingStart = false;
    bool m_resizingLoop = false;
    bool m_selecting = false;
    bool m_rangeSelected = false;
    bool m_dragOver = false;
    std::int32_t m_pressedFrame = 0;
};
