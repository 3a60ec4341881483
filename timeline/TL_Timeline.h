#pragma once
#include "timeline/TL_LayersView.h"
#include "timeline/TL_Listener.h"
#include "timeline/TL_TracksView.h"
#include "timeline/TL_Window.h"

#include <cstdint>
#include <memory>

class TL_LayerList;

// The timeline window: the layers pane (0), a second tracks pane (1, always hidden) and the
// main tracks pane (2) side by side in a splitter, kept in step through their notifications
// and shown over one layer list, which is not owned. The concrete timeline binds it to the
// scene and owns the list.
class TL_Timeline : public TL_SplitterWindow, public TL_Listener {
public:
    // The lowest user level at which the layers pane, the element names beside the tracks, shows.
    static constexpr int kLayersUserLevel = 2;

    // Takes the splitter implementation over and makes the three panes in it; below the layers'
    // user level the layers pane is made hidden.
    TL_Timeline(std::unique_ptr<TL_SplitterWindowImplementation> splitter, int userLevel);
    TL_Timeline(const TL_Timeline&) = delete;
    TL_Timeline& operator=(const TL_Timeline&) = delete;
    ~TL_Timeline() override;

    // Each sets the value in the tracks views whose value differs.
    virtual void SetPlaybackStartFrame(std::int32_t frame, bool repaint);
    virtual void SetPlaybackEndFrame(std::int32_t frame, bool repaint);
    virtual void SetCustomPlaybackRange(bool on, bool repaint);
    // Reads the range from wherever the concrete timeline keeps it.
    virtual void RefreshPlaybackRange(bool repaint) = 0;
    // Moves the current-frame marks of the three views; the flag is the derived timeline's.
    virtual void SetCurrentFrame(std::int32_t frame, bool flag);
    // A drag of the current-frame selector begins, respectively ends.
    virtual void StartScrubSound() {}
    virtual void StopScrubSound() {}

    void OnNotify(TL_Notifier& sender, int code) override;

    [[nodiscard]] TL_LayersView& GetLayersView() noexcept { return m_layersView; }
    [[nodiscard]] TL_TracksView& GetTracksView() noexcept { return m_tracksView; }
    [[nodiscard]] TL_TracksView& GetSecondTracksView() noexcept { return m_secondTracksView; }
    [[nodiscard]] TL_LayerList* GetLayerList() const noexcept { return m_layerList; }
    [[nodiscard]] bool IsSecondViewShown() const noexcept { return m_secondViewShown; }
    // Listens to the list (once) and hands it to the three views; null leaves them without one.
    void SetLayerList(TL_LayerList* list);
    // Lays the three views out again and repaints them (the second only while shown).
    void RefreshViews();

private:
    // Repaints the main tracks view, and the second while it is shown.
    void Finish();

    TL_LayersView m_layersView;
    TL_TracksView m_tracksView;
    TL_TracksView m_secondTracksView;
    bool m_secondViewShown = false;
    TL_LayerList* m_layerList = nullptr;  // not owned
};
