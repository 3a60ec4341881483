#pragma once
#include "timeline/TL_Listener.h"
#include "timeline/TL_VisualControl.h"

#include <cstdint>

class TL_Layer;
class TL_LayerList;

// The layers area: one header per row of the layer list, the rows themselves placed as its
// children. Presses select rows, collapse and expand them; dragging the selected rows shows
// where they would go (before, onto or after a row) and moves them at the release. A drag from
// elsewhere shows the same marker where the list would take it and is dropped there.
class TL_LayersControl : public TL_GenericVisualControl, public TL_Listener {
public:
    static constexpr std::int32_t kRowHeight = 19;
    static constexpr std::int32_t kIndentStep = 20;

    // Where in a row a drop lands, from the pointer's height in the row.
    enum DropZone : std::int32_t { kBefore = 0, kOnto = 1, kAfter = 2 };
    [[nodiscard]] static DropZone GetDropZone(std::int32_t yInRow) noexcept;
    // A drag of rows starts once the pointer left the press point by more than 4 pixels
    // horizontally or by 5 vertically.
    [[nodiscard]] static bool IsDragDistance(std::int32_t dx, std::int32_t dy) noexcept;

    explicit TL_LayersControl(TL_VisualControl* parent = nullptr);
    TL_LayersControl(const TL_LayersControl&) = delete;
    TL_LayersControl& operator=(const TL_LayersControl&) = delete;

    void SetSize(std::int32_t width, std::int32_t height) override;
    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* captured) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;
    void OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;
    void OnDragLeave(TL_VisualControl* captured) override;
    void OnContextMenu(TL_Menu& menu, std::int32_t x, std::int32_t y) override;
    void OnMenuCommand(std::int32_t id) override;
    // A drag of the rows ended outside the timeline: after a move the target performed, the
    // dragged elements are deleted.
    void OnDragFinished(std::int32_t actions) override;
    void OnChanged(TL_Notifier& sender) override;

    void SetLayerList(TL_LayerList* list);
    void LayoutRows();
    void UpdateCurrentRow(bool repaint);
    [[nodiscard]] std::int32_t GetTotalHeight() const;
    [[nodiscard]] std::int32_t GetRequiredWidth() const;

    // The drop a zone over a row asks for, after the target is resolved: "after" a row whose
    // next row sits at another depth becomes "before" that next row; "after" the last row
    // becomes the end of the top level (-1, onto).
    void ResolveDropTarget(std::int32_t row, DropZone zone, std::int32_t& target, bool& onto, bool& after) const;

    [[nodiscard]] bool IsDraggingRows() const noexcept { return m_draggingRows; }
    [[nodiscard]] std::int32_t GetInsertionRow() const noexcept { return m_insertionRow; }
    [[nodiscard]] std::int32_t GetMarkerDepth() const noexcept { return m_markerDepth; }
    [[nodiscard]] bool IsMarkerShown() const noexcept { return m_markerShown; }
    [[nodiscard]] bool IsExternalDrag() const noexcept { return m_externalDrag; }

private:
    [[nodiscard]] std::int32_t RowCount() const;
    [[nodiscard]] TL_Layer* Row(std::int32_t position) const;
    void SelectRowAlone(std::int32_t position);
    void HighlightSelection();
    void ResetSeparators(std::int32_t row);
    void ShowDropFeedback(std::int32_t y, const PL_KeyModifiers& modifiers);
    // The drag started in this control: the window holds it as its capture.
    [[nodiscard]] bool IsOwnDrag() const;
    void DropHere(const PL_KeyModifiers& modifiers);

    TL_LayerList* m_list = nullptr;  // not owned
    std::int32_t m_insertionRow = -1;
    std::int32_t m_insertionZone = -1;
    std::int32_t m_markerDepth = 1;
    bool m_markerShown = false;
    bool m_selectionChanged = false;
    bool m_draggingRows = false;
    bool m_externalDrag = false;
    PL_KeyModifiers m_modifiers;
    std::int32_t m_pressX = 0;
    std::int32_t m_pressY = 0;
};
