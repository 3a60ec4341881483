#pragma once
#include "timeline/TL_Listener.h"
#include "timeline/TL_VisualControl.h"

#include <cstdint>
#include <vector>

class TL_IndexMapper;

// The frame numbers and ticks above the tracks, one column per cell.
class TL_Ruler : public TL_GenericVisualControl {
public:
    static constexpr std::int32_t kHeight = 23;

    explicit TL_Ruler(TL_VisualControl* parent = nullptr);

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;

    void SetCellWidth(std::int32_t width) noexcept { m_cellWidth = width; }
    [[nodiscard]] std::int32_t GetCellWidth() const noexcept { return m_cellWidth; }
    // Not owned; without one a column is a frame.
    void SetMapper(const TL_IndexMapper* mapper) noexcept { m_mapper = mapper; }
    [[nodiscard]] const TL_IndexMapper* GetMapper() const noexcept { return m_mapper; }

private:
    std::int32_t m_cellWidth = 16;
    const TL_IndexMapper* m_mapper = nullptr;
};

// A marker on one column that the user drags along the columns. It sends 9898 when pressed,
// 2 for each column change and 9899 when released.
class TL_DragSelector : public TL_GenericVisualControl {
public:
    using TL_GenericVisualControl::TL_GenericVisualControl;

    void Paint(TL_PaintContext& /*context*/, std::int32_t /*originX*/, std::int32_t /*originY*/,
               std::int32_t /*clipX*/, std::int32_t /*clipY*/, std::int32_t /*clipWidth*/,
               std::int32_t /*clipHeight*/) override {}
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* captured) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;

    // True on the selected column's cell.
    [[nodiscard]] virtual bool HitTest(std::int32_t x, std::int32_t y) const;
    [[nodiscard]] virtual std::int32_t GetIndex() const { return m_index; }
    // With repaint, the old and the new cell are repainted.
    virtual void SetIndex(std::int32_t index, bool repaint);
    virtual void SetCellWidth(std::int32_t width) { m_cellWidth = width; }
    virtual void SetMinimum(std::int32_t index) { m_minimum = index; }
    virtual void SetMaximum(std::int32_t index) { m_maximum = index; }
    [[nodiscard]] virtual std::int32_t GetMinimum() const { return m_minimum; }
    [[nodiscard]] virtual std::int32_t GetMaximum() const { return m_maximum; }
    [[nodiscard]] std::int32_t GetCellWidth() const noexcept { return m_cellWidth; }

protected:
    // Selects the column under x, clamped to the limits; true (and code 2) when it changed.
    bool SelectAt(std::int32_t x);
    void InvalidateCell(std::int32_t index);

private:
    std::int32_t m_index = 0;
    std::int32_t m_cellWidth = 16;
    std::int32_t m_minimum = 0;
    std::int32_t m_maximum = 0;
};

// The current-frame marker: it also reports the column of the press itself and follows the
// repeat timer while dragged.
class TL_CurrentFrameSelector : public TL_DragSelector {
public:
    using TL_DragSelector::TL_DragSelector;

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* captured) override;
    void OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                 TL_VisualControl* captured) override;
};

// The playback range: a band from the start to the end column with a handle at each end. An
// inactive bar shows only its band and ignores presses.
class TL_RangeBar : public TL_GenericVisualControl {
public:
    explicit TL_RangeBar(TL_VisualControl* parent = nullptr);

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* captured) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;

    [[nodiscard]] bool HitTest(std::int32_t x, std::int32_t y) const;
    // min(cell width / 2, 4) pixels either side of a handle.
    [[nodiscard]] std::int32_t GetHandleTolerance() const noexcept;
    void SetCellWidth(std::int32_t width) noexcept { m_cellWidth = width; }
    [[nodiscard]] std::int32_t GetCellWidth() const noexcept { return m_cellWidth; }
    // As dragging does: never past the other end; repaints and sends code 0.
    void SetStart(std::int32_t column);
    void SetEnd(std::int32_t column);
    // Store only.
    void SetStartColumn(std::int32_t column) noexcept { m_start = column; }
    void SetEndColumn(std::int32_t column) noexcept { m_end = column; }
    void SetContentEnd(std::int32_t column) noexcept { m_contentEnd = column; }
    [[nodiscard]] std::int32_t GetStart() const noexcept { return m_start; }
    [[nodiscard]] std::int32_t GetEnd() const noexcept { return m_end; }
    [[nodiscard]] std::int32_t GetContentEnd() const noexcept { return m_contentEnd; }
    void SetInactive(bool inactive) noexcept { m_inactive = inactive; }
    [[nodiscard]] bool IsInactive() const noexcept { return m_inactive; }

private:
    [[nodiscard]] bool HitsHandle(std::int32_t handleX, std::int32_t x, std::int32_t y) const;
    void MoveDraggedHandle(std::int32_t x);

    std::int32_t m_cellWidth = 16;
    std::int32_t m_start = 0;
    std::int32_t m_end = 0;
    std::int32_t m_dragged = 0;  // 0 the start handle, 1 the end handle
    bool m_inactive = true;
    std::int32_t m_contentEnd = 0;
};

// The ruler above the tracks: the range bar, the frame ruler and the current-frame marker on
// one rectangle. It keeps its values as frames and speaks columns to its children.
class TL_TimelineRuler : public TL_GenericVisualControl, public TL_Listener {
public:
    explicit TL_TimelineRuler(TL_VisualControl* parent = nullptr);
    TL_TimelineRuler(const TL_TimelineRuler&) = delete;
    TL_TimelineRuler& operator=(const TL_TimelineRuler&) = delete;

    void SetWindow(TL_Window* window) override;
    void SetSize(std::int32_t width, std::int32_t height) override;
    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* captured) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;
    void OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                 TL_VisualControl* captured) override;
    void OnNotify(TL_Notifier& sender, int code) override;

    void SetCurrentFrame(std::int32_t frame, bool repaint);
    [[nodiscard]] std::int32_t GetCurrentFrame() const noexcept { return m_currentFrame; }
    void SetStartFrame(std::int32_t frame);
    void SetEndFrame(std::int32_t frame);
    [[nodiscard]] std::int32_t GetStartFrame() const noexcept { return m_startFrame; }
    [[nodiscard]] std::int32_t GetEndFrame() const noexcept { return m_endFrame; }
    void SetContentEnd(std::int32_t frame);
    [[nodiscard]] std::int32_t GetContentEnd() const noexcept { return m_contentEnd; }
    void SetRangeEditable(bool editable) noexcept { m_rangeBar.SetInactive(!editable); }
    [[nodiscard]] bool IsRangeEditable() const noexcept { return !m_rangeBar.IsInactive(); }
    void SetMapper(const TL_IndexMapper* mapper) noexcept { m_ruler.SetMapper(mapper); }
    [[nodiscard]] std::int32_t GetCellWidth() const noexcept { return m_ruler.GetCellWidth(); }
    // Resizes to the frame count's columns and passes the width on.
    void SetCellWidth(std::int32_t width);
    void SetFrameCount(std::int32_t count) noexcept { m_frameCount = count; }
    [[nodiscard]] std::int32_t GetFrameCount() const noexcept { return m_frameCount; }
    [[nodiscard]] std::int32_t GetRequiredWidth() const;

    [[nodiscard]] TL_Ruler& GetRuler() noexcept { return m_ruler; }
    [[nodiscard]] TL_CurrentFrameSelector& GetSelector() noexcept { return m_selector; }
    [[nodiscard]] TL_RangeBar& GetRangeBar() noexcept { return m_rangeBar; }

private:
    [[nodiscard]] std::int32_t ToColumn(std::int32_t frame) const;
    [[nodiscard]] std::int32_t ToFirstFrame(std::int32_t column) const;

    TL_Ruler m_ruler;
    TL_CurrentFrameSelector m_selector;
    TL_RangeBar m_rangeBar;
    std::int32_t m_frameCount = 100;
    std::int32_t m_currentFrame = 0;
    std::int32_t m_startFrame = 0;
    std::int32_t m_endFrame = 0;
    std::int32_t m_contentEnd = 0;
};

// The zoom slider: a value between its first and last stop, set by pressing or dragging
// along a 48-pixel track.
class TL_ScaleFactorSelector : public TL_GenericVisualControl {
public:
    static constexpr std::int32_t kTrackLeft = 5;
    static constexpr std::int32_t kTrackLength = 48;

    explicit TL_ScaleFactorSelector(TL_VisualControl* parent = nullptr);

    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* captured) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;

    void SetValue(std::int32_t value) noexcept { m_value = value; }
    [[nodiscard]] std::int32_t GetValue() const noexcept { return m_value; }
    // Below 2 counts as 1.
    void SetStopCount(std::int32_t count) noexcept { m_stopCount = count < 2 ? 1 : count; }
    [[nodiscard]] std::int32_t GetStopCount() const noexcept { return m_stopCount; }
    // Stops are defined in order from 0; defining a stop already defined starts a new list.
    void SetStop(std::int32_t index, std::int32_t value);
    [[nodiscard]] const std::vector<std::int32_t>& GetStops() const noexcept { return m_stops; }
    void SetContinuous(bool continuous) noexcept { m_continuous = continuous; }
    [[nodiscard]] bool IsContinuous() const noexcept { return m_continuous; }

private:
    void SetValueFromPixel(std::int32_t x);
    [[nodiscard]] std::int32_t Stop(std::size_t index) const noexcept;

    std::int32_t m_value = 0;
    bool m_continuous = true;
    std::int32_t m_stopCount = 2;
    std::vector<std::int32_t> m_stops{5, 48};
};

// The zoom bar beside the tracks: a magnifier and the zoom slider, whose value 0 .. 100 gives
// 5 .. 30 pixels per column.
class TL_TimelineBar : public TL_GenericVisualControl, public TL_Listener {
public:
    static constexpr std::int32_t kSelectorLeft = 21;

    explicit TL_TimelineBar(TL_VisualControl* parent = nullptr);
    TL_TimelineBar(const TL_TimelineBar&) = delete;
    TL_TimelineBar& operator=(const TL_TimelineBar&) = delete;

    void SetWindow(TL_Window* window) override;
    void SetSize(std::int32_t width, std::int32_t height) override;
    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* captured) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* captured) override;
    void OnChanged(TL_Notifier& sender) override;

    [[nodiscard]] std::int32_t GetCellWidth() const noexcept;
    void SetCellWidth(std::int32_t width) noexcept;
    [[nodiscard]] std::int32_t GetFramesPerColumn() const noexcept { return 1; }
    [[nodiscard]] std::int32_t GetStopCount() const noexcept;
    [[nodiscard]] TL_ScaleFactorSelector& GetSelector() noexcept { return m_selector; }

private:
    TL_ScaleFactorSelector m_selector;
};
