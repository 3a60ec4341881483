#pragma once
#include "timeline/TL_Bitmap.h"
#include "timeline/TL_Buttons.h"
#include "timeline/TL_Listener.h"
#include "timeline/TL_Notifier.h"
#include "timeline/TL_Rulers.h"
#include "timeline/TL_ScrollControls.h"
#include "timeline/TL_TimelineMapper.h"
#include "timeline/TL_TracksControl.h"
#include "timeline/TL_Window.h"

#include <cstdint>
#include <memory>

class TL_LayerList;

// The right pane of the timeline: the frame ruler (through a horizontally scrolled strip) above
// the rows' tracks (through a scrolled rows area), and the zoom bar in a band below them. It
// re-announces its controls' changes to its own listeners: 0 changed, 1 about to paint, and a
// ruler drag's 9898, 2, 9899. The layer list is not owned.
class TL_TracksView : public TL_BasicWindow, public TL_Notifier, public TL_Listener {
public:
    // The height of the band that holds the zoom bar below the rows area.
    static constexpr std::int32_t kZoomBandHeight = 16;
    // The split button's width, right of the strip.
    static constexpr std::int32_t kSplitButtonWidth = 16;
    // The extra width the tracks control gets beyond the content, so its last column shows whole.
    static constexpr std::int32_t kTracksSlack = 32;

    explicit TL_TracksView(bool split = false);
    TL_TracksView(const TL_TracksView&) = delete;
    TL_TracksView& operator=(const TL_TracksView&) = delete;
    ~TL_TracksView() override;

    // Takes the pane over and gives the controls this window.
    void Initialise(std::unique_ptr<TL_WindowImplementation> implementation);
    void SetLayerList(TL_LayerList* list);
    [[nodiscard]] TL_LayerList* GetLayerList() const noexcept { return m_list; }

    [[nodiscard]] std::int32_t GetCurrentFrame() const noexcept { return m_ruler.GetCurrentFrame(); }
    [[nodiscard]] std::int32_t GetPlaybackStart() const noexcept { return m_ruler.GetStartFrame(); }
    [[nodiscard]] std::int32_t GetPlaybackEnd() const noexcept { return m_ruler.GetEndFrame(); }
    void SetCurrentFrame(std::int32_t frame, bool repaint);
    void SetPlaybackStart(std::int32_t frame, bool repaint);
    void SetPlaybackEnd(std::int32_t frame, bool repaint);
    [[nodiscard]] bool IsPlaybackRangeFree() const noexcept { return m_ruler.IsRangeEditable(); }
    void SetPlaybackRangeFree(bool free, bool repaint);
    void FreePlaybackRange();
    // The range becomes the list's frames, one frame at least, and is no longer editable.
    void FitPlaybackRange();
    // Number dialogs: frames are shown from 1 and kept from 0; a cancelled dialog changes nothing.
    void ChangeCurrentFrame();
    void ChangePlaybackStart();
    void ChangePlaybackEnd();
    [[nodiscard]] std::int32_t GetVerticalScroll() const;
    void SetVerticalScroll(std::int32_t offset, bool repaint);
    [[nodiscard]] bool IsSplitButtonDown() const noexcept;

    // The width the tracks need: at least the ruler's, the visible part's and the tracks', in
    // whole columns plus one, never beyond the maximum frame's column.
    [[nodiscard]] std::int32_t ComputeContentWidth() const;
    // True when the tracks and the ruler took a new content width.
    bool UpdateContentSize();

    // ---- TL_BasicWindow.
    void OnSize() override;
    void Paint(TL_PaintContext& context, const TL_Rect& rect) override;
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* capture) override;
    void OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* capture) override;
    void OnTimer(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers, TL_VisualControl* capture) override;
    void OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* capture) override;
    void OnDragLeave(TL_VisualControl* capture) override;
    void OnDragFinished(std::int32_t actions) override;
    void OnContextMenu(TL_Menu& menu, std::int32_t x, std::int32_t y) override;
    void OnMenuCommand(std::int32_t id) override;

    void OnNotify(TL_Notifier& sender, int code) override;

    [[nodiscard]] TL_TimelineRuler& GetRuler() noexcept { return m_ruler; }
    [[nodiscard]] TL_PortionVisualControl& GetStrip() noexcept { return m_strip; }
    [[nodiscard]] TL_TracksControl& GetTracksControl() noexcept { return m_tracks; }
    [[nodiscard]] TL_ScrollVisualControl& GetRowsArea() noexcept { return m_rows; }
    [[nodiscard]] TL_TimelineBar& GetZoomBar() noexcept { return m_zoomBar; }
    [[nodiscard]] const TL_TimelineMapper& GetMapper() const noexcept { return m_mapper; }

private:
    [[nodiscard]] std::int32_t StripBottom() const { return m_strip.GetY() + m_strip.GetHeight(); }
    [[nodiscard]] std::int32_t StripRight() const { return m_strip.GetX() + m_strip.GetWidth(); }
    [[nodiscard]] bool InZoomBar(std::int32_t x, std::int32_t y) const;
    // The content size given to the tracks control and the ruler, heights unchanged.
    void ApplyContentWidth(std::int32_t width);
    void Rezoom();
    bool AskFrame(const char* titleKey, const char* labelKey, std::int32_t& frame);

    TL_TimelineMapper m_mapper;
    TL_TimelineRuler m_ruler;
    TL_PortionVisualControl m_strip;
    TL_TracksControl m_tracks;
    TL_ScrollVisualControl m_rows;
    TL_TimelineBar m_zoomBar;
    std::unique_ptr<TL_ImageButton> m_splitButton;
    TL_Bitmap m_splitPicture;
    std::int32_t m_verticalScroll = 0;
    TL_LayerList* m_list = nullptr;  // not owned
};
