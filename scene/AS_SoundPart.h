#pragma once
#include <cstdint>
#include <vector>

class AS_SoundClip;

// One clip as it plays in a scene: from first frame up to (not including) last frame, starting
// offset frames into the clip, on a track.
struct AS_SoundPart {
    std::int32_t track = 0;
    std::int32_t offset = 0;
    std::int32_t firstFrame = 0;
    std::int32_t lastFrame = 0;
    const AS_SoundClip* clip = nullptr;  // not owned

    // Same clip, and the later-starting part starts before the other's last frame.
    [[nodiscard]] bool Overlaps(const AS_SoundPart& other) const noexcept;
};

// Sound parts ordered by clip (the clip's identity); parts of one clip keep the order they
// were added in.
class AS_SoundPartList {
public:
    void Add(const AS_SoundPart& part);
    // Adds the number to the track of every part.
    void AddToTracks(std::int32_t delta) noexcept;
    [[nodiscard]] const std::vector<AS_SoundPart>& GetParts() const noexcept { return m_parts; }
    [[nodiscard]] std::size_t GetCount() const noexcept { return m_parts.size(); }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_parts.empty(); }

private:
    std::vector<AS_SoundPart> m_parts;
};
