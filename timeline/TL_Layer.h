#pragma once
#include "timeline/TL_Buttons.h"
#include "timeline/TL_CellsSelection.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_PictureId.h"
#include "timeline/TL_RowState.h"
#include "timeline/TL_Track.h"
#include "timeline/TL_VisualControl.h"

#include "platform/UT_String.h"

#include <QtCore/QPointer>

#include <cstdint>
#include <memory>

class CAnimationSetObj;
class GUT_RenameLineEdit;
class TL_Bitmap;
class TL_IndexMapper;
class TL_RowPicture;

// The height of every row, track row and header, and the indent of one nesting level.
[[nodiscard]] std::int32_t TL_GetRowHeight() noexcept;
[[nodiscard]] std::int32_t TL_GetIndentStep() noexcept;

// The feedback colours of drags: orange for moves and ends, navy for loops, green for the
// loop-changing variants.
inline constexpr TL_Colour kTL_FeedbackOrange = TL_MakeColour(221, 148, 0);
inline constexpr TL_Colour kTL_FeedbackNavy = TL_MakeColour(0, 0, 128);
inline constexpr TL_Colour kTL_FeedbackGreen = TL_MakeColour(0, 128, 0);
inline constexpr TL_Colour kTL_LockedNameColour = TL_MakeColour(255, 64, 64);
inline constexpr TL_Colour kTL_DescendantHighlight = TL_MakeColour(156, 224, 165);

// The shared picture of a timeline picture id, loaded on first use and kept for the process.
[[nodiscard]] const TL_Bitmap& TL_GetLayerPicture(TL_PictureId id);

// One row of the timeline: one element of the current scene. The header (name, visibility
// box, collapse control, annotation mark, rename field) paints through Paint; the track row
// through PaintTrack. The row never edits the scene's timing: drag hooks only record and draw
// the feedback range, the layer list makes the edit when the drag ends.
class TL_Layer : public TL_GenericVisualControl {
public:
    TL_Layer(TL_VisualControl* parent, const TL_RowState& state);
    TL_Layer(const TL_Layer&) = delete;
    TL_Layer& operator=(const TL_Layer&) = delete;
    ~TL_Layer() override;

    void SetWindow(TL_Window* window) override;
    void SetSize(std::int32_t width, std::int32_t height) override;
    void Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY, std::int32_t clipX,
               std::int32_t clipY, std::int32_t clipWidth, std::int32_t clipHeight) override;
    // A press on the visibility box shows or hides the element (one undo step) when the row
    // knows its element's place; otherwise nothing. Never takes the mouse.
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    // On the name: opens the rename field; on the annotation mark: the annotation action.
    void OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;

    // The track row at (x, y): what DrawTrack paints, from the row's kept picture where the
    // context can keep one and the row paints the same as when it was kept.
    void PaintTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                    std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                    std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper);
    [[nodiscard]] virtual const TL_Bitmap& GetIcon() const = 0;
    [[nodiscard]] virtual bool CanAdoptChildren() const = 0;
    [[nodiscard]] virtual bool CanBeAttached() const = 0;
    [[nodiscard]] virtual bool CanBeReordered() const { return true; }
    [[nodiscard]] virtual bool BlocksDropBefore() const { return false; }
    [[nodiscard]] virtual bool BlocksDropAfter() const { return false; }
    void ShowMoveFeedback(std::int32_t offset, std::int32_t frame, TL_CellsSelection cells,
                          const PL_KeyModifiers& modifiers);
    std::int32_t HideMoveFeedback(std::int32_t offset, std::int32_t frame, TL_CellsSelection cells,
                                  const PL_KeyModifiers& modifiers);
    virtual void ShowBeginFeedback(std::int32_t delta, const PL_KeyModifiers& modifiers);
    virtual void ShowEndFeedback(std::int32_t lastOffset, const PL_KeyModifiers& modifiers);
    virtual void ApplyBegin(std::int32_t delta, const PL_KeyModifiers& modifiers);
    virtual void ApplyEnd(std::int32_t lastOffset, const PL_KeyModifiers& modifiers);
    [[nodiscard]] virtual bool CanResizeBegin() const { return false; }
    [[nodiscard]] virtual bool CanResizeEnd() const { return false; }
    void SetFeedback(std::int32_t start, std::int32_t count);
    std::int32_t ResetFeedback();
    void ShowLoopFeedback(std::int32_t lastOffset, const PL_KeyModifiers& modifiers);
    virtual void ApplyLoop(std::int32_t lastOffset, const PL_KeyModifiers& modifiers);
    [[nodiscard]] virtual std::int32_t GetMinimumLength() const { return 1; }
    virtual bool GetToolTip(std::int32_t frame, UT_String& text) const;
    // start + length - 1; with the feedback, the later of that and the feedback's last frame.
    [[nodiscard]] std::int32_t GetLastFrame(bool withFeedback) const;
    std::int32_t EndFeedback();
    // -1: the row has no loop handle.
    [[nodiscard]] virtual std::int32_t GetLoopLength() const { return -1; }
    [[nodiscard]] bool CanSelectCells() const { return true; }
    virtual void PaintBars(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                           std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells,
                           std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper);
    [[nodiscard]] bool DrawsTopSelectionEdge() const { return true; }
    [[nodiscard]] virtual bool DrawsBottomSelectionEdge() const { return true; }

    [[nodiscard]] TL_Track& GetTrack() noexcept { return m_track; }
    [[nodiscard]] const TL_Track& GetTrack() const noexcept { return m_track; }
    void SetName(const UT_String& name) { m_name = name; }
    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    void SetDepth(std::int32_t depth) noexcept { m_depth = depth; }
    [[nodiscard]] std::int32_t GetDepth() const noexcept { return m_depth; }
    void SetVisible(bool visible) noexcept { m_toggle.SetChecked(visible); }
    [[nodiscard]] bool IsVisible() const noexcept { return m_toggle.IsOn(); }
    void SetHierarchyState(bool hasChildren, bool collapsed);
    [[nodiscard]] bool HasChildren() const noexcept { return m_collapse.GetState() != 0; }
    [[nodiscard]] bool IsCollapsed() const noexcept { return m_collapse.GetState() == 2; }
    void SetCollapsed(bool collapsed) noexcept { m_collapse.SetState(collapsed ? 2 : 1); }
    [[nodiscard]] bool HitCollapseControl(std::int32_t x, std::int32_t y) const noexcept;
    void SetSelected(bool selected) noexcept { m_selected = selected; }
    [[nodiscard]] bool IsSelected() const noexcept { return m_selected; }
    // Also lights the visibility box while the preference "selectionAlwaysVisible" is set.
    void SetCurrent(bool current);
    [[nodiscard]] bool IsCurrent() const noexcept { return m_current; }
    void SetDescendantHighlight(bool on) noexcept { m_descendantHighlight = on; }
    [[nodiscard]] bool HasDescendantHighlight() const noexcept { return m_descendantHighlight; }
    void SetSeparatorMode(std::int32_t mode) noexcept { m_separatorMode = mode; }
    [[nodiscard]] std::int32_t GetSeparatorMode() const noexcept { return m_separatorMode; }
    void SetAnnotation(const UT_String& text) { m_annotation = text; }
    [[nodiscard]] const UT_String& GetAnnotation() const noexcept { return m_annotation; }
    void SetFeedbackColour(TL_Colour colour) noexcept { m_feedbackColour = colour; }
    [[nodiscard]] TL_Colour GetFeedbackColour() const noexcept { return m_feedbackColour; }
    [[nodiscard]] std::int32_t GetFeedbackStart() const noexcept { return m_feedbackStart; }
    [[nodiscard]] std::int32_t GetFeedbackCount() const noexcept { return m_feedbackCount; }
    void SetItalic(bool on) noexcept { m_italic = on; }
    [[nodiscard]] bool IsItalic() const noexcept { return m_italic; }
    void SetInactive(bool on) noexcept { m_inactive = on; }
    [[nodiscard]] bool IsInactive() const noexcept { return m_inactive; }
    void SetLocked(bool on) noexcept { m_locked = on; }
    [[nodiscard]] bool IsLocked() const noexcept { return m_locked; }
    void SetHeaderMode(std::int32_t mode) noexcept { m_headerMode = mode; }
    [[nodiscard]] std::int32_t GetHeaderMode() const noexcept { return m_headerMode; }
    [[nodiscard]] std::int32_t GetPreferredHeaderWidth() const;
    [[nodiscard]] std::int32_t GetNameOffset() const noexcept { return m_toggle.GetWidth() + 16; }
    [[nodiscard]] const TL_RadioButton& GetVisibilityToggle() const noexcept { return m_toggle; }
    [[nodiscard]] const TL_CollapseExpandControl& GetCollapseControl() const noexcept { return m_collapse; }
    [[nodiscard]] GUT_RenameLineEdit* GetRenameField() const;
    // Where the row's element sits, for the visibility box: the project, the scene number and
    // the entry index in the scene's composition order (-1: the box changes nothing).
    void SetElementEntry(CAnimationSetObj* project, std::int32_t sceneNumber, std::int32_t entryIndex) noexcept {
        m_project = project;
        m_sceneNumber = sceneNumber;
        m_entryIndex = entryIndex;
    }

    // Header colours as painted: the background and the name colour.
    [[nodiscard]] TL_Colour GetHeaderBackground(const TL_PaintContext& context) const;
    [[nodiscard]] TL_Colour GetHeaderTextColour(const TL_PaintContext& context) const;

protected:
    // Paints the track row; PaintTrack calls it.
    virtual void DrawTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                           std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                           std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper);
    // The selected cells of a row (shared by every kind).
    static void PaintSelectedCells(TL_PaintContext& context, std::int32_t x, std::int32_t y, std::int32_t frameWidth,
                                   TL_CellsSelection cells, const TL_IndexMapper& mapper);
    // The frame symbols of the visible columns.
    void PaintFrameSymbols(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                           std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells,
                           std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper);
    void PaintFeedback(TL_PaintContext& context, std::int32_t x, std::int32_t y, std::int32_t frameWidth,
                       const TL_IndexMapper& mapper);
    // The thin bar of a row and its descendants, clipped to the visible columns.
    void PaintSpanBar(TL_PaintContext& context, std::int32_t x, std::int32_t y, std::int32_t frameWidth,
                      std::int32_t spanStart, std::int32_t spanLength, std::int32_t firstColumn,
                      std::int32_t columnCount, const TL_IndexMapper& mapper) const;

private:
    void PlaceChildren();

    UT_String m_name;
    std::int32_t m_depth;
    bool m_locked;
    std::int32_t m_headerMode = 1;
    TL_Track m_track;
    TL_RadioButton m_toggle;
    TL_CollapseExpandControl m_collapse;
    bool m_selected = false;
    std::int32_t m_separatorMode = 1;
    bool m_current = false;
    bool m_descendantHighlight = false;
    std::int32_t m_feedbackStart = 0;
    std::int32_t m_feedbackCount = 0;
    TL_Colour m_feedbackColour = kTL_FeedbackOrange;
    std::int32_t m_paintOriginX = 0;
    std::int32_t m_paintOriginY = 0;
    UT_String m_annotation;
    bool m_italic;
    bool m_inactive;
    // Owned; once placed in the window its widget may delete it first.
    QPointer<GUT_RenameLineEdit> m_renameField;
    CAnimationSetObj* m_project = nullptr;
    std::int32_t m_sceneNumber = -1;
    std::int32_t m_entryIndex = -1;
    std::unique_ptr<TL_RowPicture> m_trackPicture;  // made at the first paint that can keep it
};
