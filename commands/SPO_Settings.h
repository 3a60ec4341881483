#pragma once
#include <cstdint>
#include <utility>

class CAnimationSetObj;

// The playback range of one project's scene views: a custom first and last frame, or the
// exposed range of the current scene while the custom range is off.
class SPO_Settings {
public:
    explicit SPO_Settings(CAnimationSetObj* project) noexcept : m_project(project) {}
    SPO_Settings(const SPO_Settings&) = delete;
    SPO_Settings& operator=(const SPO_Settings&) = delete;
    virtual ~SPO_Settings() = default;

    [[nodiscard]] std::int32_t GetPlaybackStartFrame() const;
    [[nodiscard]] std::int32_t GetPlaybackEndFrame() const;
    void SetPlaybackStartFrame(std::int32_t frame) noexcept { m_customStart = frame; }
    void SetPlaybackEndFrame(std::int32_t frame) noexcept { m_customEnd = frame; }
    [[nodiscard]] bool IsCustomPlaybackRange() const noexcept { return m_customRange; }
    // Either way the custom frames restart from the scene's exposed range.
    void SetCustomPlaybackRange(bool on);
    // The current scene's (first, last) exposed frame: (-1, -1) when nothing is exposed, and
    // (0, 0) without a project or a current scene.
    [[nodiscard]] std::pair<std::int32_t, std::int32_t> GetSceneRange() const;

private:
    CAnimationSetObj* m_project;
    std::int32_t m_customStart = 0;
    std::int32_t m_customEnd = 0;
    bool m_customRange = false;
};
