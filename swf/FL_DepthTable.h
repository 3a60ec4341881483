#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class flaMovie;

// One drawing placement of a frame as the depth table sees it: the character id it bears in
// the movie and its depth in the frame's stacking order.
struct FL_DepthObject {
    std::int32_t characterId = 0;
    std::int32_t depth = 0;

    bool operator==(const FL_DepthObject&) const = default;
};

// What the depth table asks of a movie's frames: the drawing placements of a frame, listed in
// increasing depth, and their number. Frames count from 0.
class FL_FrameDepthObjects {
public:
    virtual ~FL_FrameDepthObjects() = default;
    virtual void ListDepthObjects(int frame, std::vector<FL_DepthObject>& objects) = 0;
    [[nodiscard]] virtual int CountDepthObjects(int frame) = 0;
};

// Decides which track (drawing element of an import) each placement depth of a frame goes to.
// The reference order is the character sequence of the full frames (those with one placement
// per track) that agrees most with the others; a sparser frame leaves out the tracks whose
// characters the reference order puts later than the ones it shows. The track list belongs to
// the import and must outlive the table.
class FL_DepthTable {
public:
    explicit FL_DepthTable(const std::vector<std::int32_t>& tracks) : m_tracks(tracks) {}

    // The highest-scoring list of the full frames' character ids (earliest on a tie); empty
    // when no frame is full.
    void ChooseReferenceOrder(const flaMovie& movie, FL_FrameDepthObjects& frames);
    // Maps the frame's depths to tracks. Placements beyond the last track get none; their
    // number is returned (0 when the frame fits, as the import sees to).
    int MapFrame(int frame, FL_FrameDepthObjects& frames);

    // The level id of the track the depth maps to in the frame last mapped; none for a depth
    // the frame map does not hold.
    [[nodiscard]] std::optional<std::int32_t> LevelIdAtDepth(std::int32_t depth) const;
    // The position of that track in the track list; none likewise.
    [[nodiscard]] std::optional<int> TrackIndexAtDepth(std::int32_t depth) const;

    [[nodiscard]] const std::vector<std::int32_t>& GetReferenceOrder() const noexcept { return m_reference; }

private:
    const std::vector<std::int32_t>& m_tracks;
    std::vector<std::int32_t> m_reference;
    std::map<std::int32_t, int> m_frameMap;  // depth -> track index, for the frame last mapped
};
