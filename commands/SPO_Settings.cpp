/*
 * Chooses between custom playback frames and the current scene's exposed range, which is read
 * afresh at each query while the custom range is off.
 */
#include "commands/SPO_Settings.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

std::pair<std::int32_t, std::int32_t> SPO_Settings::GetSceneRange() const {
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order == nullptr) return {0, 0};
    return order->GetFrameRange();
}

std::int32_t SPO_Settings::GetPlaybackStartFrame() const {
    return m_customRange ? m_customStart : GetSceneRange().first;
}

std::int32_t SPO_Settings::GetPlaybackEndFrame() const {
    return m_customRange ? m_customEnd : GetSceneRange().second;
}

void SPO_Settings::SetCustomPlaybackRange(bool on) {
    m_customRange = on;
    // This overwrites both custom frames, so setting particular ones has to come after switching
    // the range on.
    const auto [first, last] = GetSceneRange();
    m_customStart = first;
    m_customEnd = last;
}
