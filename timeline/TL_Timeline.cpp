/*
 * Builds three views over one layer list, the layers and two tracks views, and keeps their scroll
 * position, current frame and playback range in step. A change made in one view arrives in
 * OnNotify, which finds what differs from the other views and passes it to the setters that bring
 * them level. Once the values agree, a further notice finds no difference to copy, which ends the
 * exchange. The second tracks view starts hidden; it receives the values all the same, but is
 * repainted only while shown.
 */
#include "timeline/TL_Timeline.h"

#include "timeline/TL_LayerList.h"

TL_Timeline::TL_Timeline(std::unique_ptr<TL_SplitterWindowImplementation> splitter, int userLevel) {
    // Taken before the move, which leaves the unique pointer empty; the panes are added through it
    // afterwards.
    TL_SplitterWindowImplementation* panes = splitter.get();
    SetImplementation(std::move(splitter));
    // Without a splitter the views stay without windows, links and listeners.
    if (panes == nullptr) return;
    std::unique_ptr<TL_BasicWindowImplementation> layersPane = panes->AddPane();
    // Below this user level the layers pane is hidden but still created, so the panes keep their
    // order and the view its window.
    if (userLevel < kLayersUserLevel) layersPane->SetHidden(true);
    m_layersView.SetImplementation(std::move(layersPane));
    m_secondTracksView.Initialise(panes->AddPane());
    m_tracksView.Initialise(panes->AddPane());
    m_tracksView.AddLinkedWindow(&m_layersView);
    m_tracksView.AddLinkedWindow(&m_secondTracksView);
    m_secondTracksView.AddLinkedWindow(&m_layersView);
    m_secondTracksView.AddLinkedWindow(&m_tracksView);
    // Listening starts only after all three views have their windows and links.
    m_layersView.AddListener(this);
    m_secondTracksView.AddListener(this);
    m_tracksView.AddListener(this);
    if (TL_BasicWindowImplementation* second = m_secondTracksView.GetBasicImplementation()) second->SetHidden(true);
}

TL_Timeline::~TL_Timeline() = default;

void TL_Timeline::SetLayerList(TL_LayerList* list) {
    m_layerList = list;
    // A null list is passed on to the views as well, which detaches them from the old one.
    if (list != nullptr) list->AddListener(this);
    m_layersView.SetLayerList(list);
    m_tracksView.SetLayerList(list);
    m_secondTracksView.SetLayerList(list);
}

void TL_Timeline::RefreshViews() {
    // All three views are sized before the first is invalidated, the hidden one included, so that
    // it is right when it is shown.
    m_layersView.OnSize();
    m_tracksView.OnSize();
    m_secondTracksView.OnSize();
    m_layersView.Invalidate();
    m_tracksView.Invalidate();
    if (m_secondViewShown) m_secondTracksView.Invalidate();
}

void TL_Timeline::SetPlaybackStartFrame(std::int32_t frame, bool repaint) {
    if (m_tracksView.GetPlaybackStart() != frame) m_tracksView.SetPlaybackStart(frame, repaint);
    // Set even while hidden: OnNotify recognises a new start frame by comparing the two tracks
    // views, so the second must not fall behind.
    if (m_secondTracksView.GetPlaybackStart() != frame)
        m_secondTracksView.SetPlaybackStart(frame, repaint && m_secondViewShown);
}

void TL_Timeline::SetPlaybackEndFrame(std::int32_t frame, bool repaint) {
    if (m_tracksView.GetPlaybackEnd() != frame) m_tracksView.SetPlaybackEnd(frame, repaint);
    if (m_secondTracksView.GetPlaybackEnd() != frame)
        m_secondTracksView.SetPlaybackEnd(frame, repaint && m_secondViewShown);
}

void TL_Timeline::SetCustomPlaybackRange(bool on, bool repaint) {
    if (m_tracksView.IsPlaybackRangeFree() != on) m_tracksView.SetPlaybackRangeFree(on, repaint);
    // Kept level while hidden for the same reason as the two ends of the range.
    if (m_secondTracksView.IsPlaybackRangeFree() != on)
        m_secondTracksView.SetPlaybackRangeFree(on, repaint && m_secondViewShown);
}

// The flag has no effect at this level; it is there for overriding classes.
void TL_Timeline::SetCurrentFrame(std::int32_t frame, bool /*flag*/) {
    if (m_layersView.GetFrame() != frame) m_layersView.SetFrame(frame, true);
    m_tracksView.SetCurrentFrame(frame, true);
    m_secondTracksView.SetCurrentFrame(frame, m_secondViewShown);
}

// Called once the values have been copied, to bring the tracks views up to date; a hidden second
// view is left out.
void TL_Timeline::Finish() {
    m_tracksView.Update();
    if (m_secondViewShown) m_secondTracksView.Update();
}

void TL_Timeline::OnNotify(TL_Notifier& sender, int code) {
    // These three codes are handled the same way whoever sends them; the others depend on the
    // sender.
    switch (code) {
    case static_cast<int>(TL_NotifyCode::DragBegin):
        StartScrubSound();
        return;
    case static_cast<int>(TL_NotifyCode::DragEnd):
        StopScrubSound();
        return;
    case static_cast<int>(TL_NotifyCode::BeforePaint):
        // Brings the rows up to date just before they are drawn.
        if (m_layerList != nullptr) m_layerList->Rebuild(false);
        return;
    default:
        break;
    }
    TL_TracksView& main = m_tracksView;
    TL_TracksView& second = m_secondTracksView;
    if (&sender == static_cast<TL_Notifier*>(&m_layersView)) {
        const std::int32_t scroll = m_layersView.GetVerticalScroll();
        // Stops the exchange: when the main view already has this scroll position, the notice was
        // an echo or about something else.
        if (main.GetVerticalScroll() == scroll) return;
        main.SetVerticalScroll(scroll, true);
        second.SetVerticalScroll(scroll, m_secondViewShown);
        m_layersView.Update();
        Finish();
    } else if (&sender == static_cast<TL_Notifier*>(&main)) {
        // While the selector is dragged only the frame matters. The setter is virtual, so an
        // overriding class can move its current cell too.
        if (code == static_cast<int>(TL_NotifyCode::Tracking)) {
            SetCurrentFrame(main.GetCurrentFrame(), true);
            return;
        }
        // The notice does not say what changed, so the values are compared in turn and the first
        // difference found is the one handled.
        if (main.GetVerticalScroll() != m_layersView.GetVerticalScroll()) {
            m_layersView.SetVerticalScroll(main.GetVerticalScroll(), true);
            second.SetVerticalScroll(main.GetVerticalScroll(), m_secondViewShown);
            m_layersView.Update();
            Finish();
        } else if (second.IsPlaybackRangeFree() != main.IsPlaybackRangeFree()) {
            SetCustomPlaybackRange(main.IsPlaybackRangeFree(), true);
            // Switching between free and fixed range may change which frames apply, so both ends
            // are fetched again.
            RefreshPlaybackRange(true);
        } else if (second.GetPlaybackStart() != main.GetPlaybackStart()) {
            // With the main view at 5 and the second at 1, the setter skips the main view, which
            // has 5 already, and moves the second to 5.
            SetPlaybackStartFrame(main.GetPlaybackStart(), true);
            Finish();
        } else if (second.GetPlaybackEnd() != main.GetPlaybackEnd()) {
            SetPlaybackEndFrame(main.GetPlaybackEnd(), true);
            Finish();
        } else {
            (void)second.UpdateContentSize();
            // No shared value differs, so the content itself is taken to have changed, and the
            // second view is measured again and redrawn if shown.
            if (m_secondViewShown) second.Invalidate();
            Finish();
        }
    } else if (&sender == static_cast<TL_Notifier*>(&second)) {
        // The mirror image of the branch above, with the second view as the source and the main
        // view as the one to bring level.
        if (code == static_cast<int>(TL_NotifyCode::Tracking)) {
            SetCurrentFrame(second.GetCurrentFrame(), true);
            return;
        }
        if (second.GetVerticalScroll() != m_layersView.GetVerticalScroll()) {
            m_layersView.SetVerticalScroll(second.GetVerticalScroll(), true);
            main.SetVerticalScroll(second.GetVerticalScroll(), true);
            m_layersView.Update();
            main.Update();
            second.Update();
        } else if (second.GetCurrentFrame() != main.GetCurrentFrame()) {
            // Unlike the main view's branch, this one also picks up a differing frame from a
            // notice that is not a drag.
            SetCurrentFrame(second.GetCurrentFrame(), true);
            m_layersView.Update();
            Finish();
        } else if (second.IsPlaybackRangeFree() != main.IsPlaybackRangeFree()) {
            SetCustomPlaybackRange(second.IsPlaybackRangeFree(), true);
            RefreshPlaybackRange(true);
        } else if (second.GetPlaybackStart() != main.GetPlaybackStart()) {
            SetPlaybackStartFrame(second.GetPlaybackStart(), true);
            Finish();
        } else if (second.GetPlaybackEnd() != main.GetPlaybackEnd()) {
            SetPlaybackEndFrame(second.GetPlaybackEnd(), true);
            Finish();
        } else {
            (void)main.UpdateContentSize();
            main.Invalidate();
            second.Update();
            main.Update();
        }
    } else if (m_layerList != nullptr && &sender == static_cast<TL_Notifier*>(m_layerList)) {
        // The list's rows may have changed, so the views are given it again before they are sized
        // and redrawn; a free playback range is kept.
        SetLayerList(m_layerList);
        if (!main.IsPlaybackRangeFree()) RefreshPlaybackRange(true);
        RefreshViews();
    }
}
