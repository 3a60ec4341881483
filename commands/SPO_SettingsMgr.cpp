/*
 * Answers the playback start and end: the custom frames while that range is on, otherwise 0 and
 * the current scene's last frame, never below 0.
 */
#include "commands/SPO_SettingsMgr.h"

#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <algorithm>

std::int32_t SPO_SettingsMgr::GetPlaybackStartFrame() const { return m_customRange ? m_customStart : 0; }

std::int32_t SPO_SettingsMgr::GetPlaybackEndFrame() const {
    if (m_customRange) return m_customEnd;
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    return scene != nullptr ? std::max(0, scene->GetLastFrame()) : 0;
}
