#pragma once
#include "timeline/TL_LayersControl.h"
#include "timeline/TL_Listener.h"
#include "timeline/TL_Notifier.h"
#include "timeline/TL_Window.h"

#include <cstdint>
#include <memory>
#include <vector>

class TL_LayerList;

// The left pane of the timeline: the "Frames" label over one header per row. Left and right
// presses reach the headers, and a right click shows their context menu. It re-announces the list's and the headers' changes (code 0) and its
// paints (code 1) to its listeners. The layer list is not owned.
class TL_LayersView : public TL_BasicWindow, public TL_Notifier, public TL_Listener {
public:
    // The label's text size, in points to measure and in pixels to draw.
    static constexpr std::int32_t kLabelSize = 11;
    static constexpr std::int32_t kLabelTop = 5;

    TL_LayersView() = default;
    TL_LayersView(const TL_LayersView&) = delete;
    TL_LayersView& operator=(const TL_LayersView&) = delete;
    ~TL_LayersView() override;

    // Also gives the headers this window, below a ruler's height.
    void SetImplementation(std::unique_ptr<TL_WindowImplementation> implementation) override;
    void SetLayerList(TL_LayerList* list);
    [[nodiscard]] TL_LayerList* GetLayerList() const noexcept { return m_list; }
    // Lays the headers out again; with repaint the current row is repainted.
    void Refresh(bool repaint);
    // The headers scroll with the tracks (the timeline keeps both at one offset, in pixels from
    // the first row); the label above them stays.
    [[nodiscard]] std::int32_t GetVerticalScroll() const noexcept { return m_scroll; }
    void SetVerticalScroll(std::int32_t offset, bool repaint);
    // The current frame kept for the timeline; nothing draws it.
    void SetFrame(std::int32_t frame, bool /*repaint*/) noexcept { m_frame = frame; }
    [[nodiscard]] std::int32_t GetFrame() const noexcept { return m_frame; }
    // Objects a context menu of this window needs until it closes.
    void AddTemporary(std::unique_ptr<TL_Notifier> object) { m_temporaries.push_back(std::move(object)); }
    [[nodiscard]] std::size_t GetTemporaryCount() const noexcept { return m_temporaries.size(); }

    // ---- TL_BasicWindow.
    void OnSize() override;
    void Paint(TL_PaintContext& context, const TL_Rect& rect) override;
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override;
    void OnDragFinished(std::int32_t /*actions*/) override {}
    // A drag from another view (the exposure sheet, the library, files) goes to the headers:
    // its entry, its moves, its leaving and its drop (the release). Plain moves and releases
    // stay the window's own.
    void OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers, TL_VisualControl* capture) override;
    void OnDragLeave(TL_VisualControl* capture) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers, TL_VisualControl* capture) override;
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers, TL_VisualControl* capture) override;
    void OnContextMenu(TL_Menu& menu, std::int32_t x, std::int32_t y) override;
    void OnMenuCommand(std::int32_t id) override;
    void OnMenuClosed() override { m_temporaries.clear(); }

    void OnNotify(TL_Notifier& sender, int code) override;

    [[nodiscard]] TL_LayersControl& GetLayersControl() noexcept { return m_layers; }

private:
    TL_LayersControl m_layers;
    std::vector<std::unique_ptr<TL_Notifier>> m_temporaries;
    std::int32_t m_frame = 0;
    std::int32_t m_scroll = 0;
    TL_LayerList* m_list = nullptr;  // not owned
};
