/*
 * Matches the objects a movie frame shows at its depths to a fixed list of tracks.
 * ChooseReferenceOrder looks at the frames with exactly one object per track and keeps the most
 * typical order of character ids in m_reference. MapFrame then pairs one frame's objects, sorted
 * by depth, with track indices, and uses that order to leave gaps where objects are missing, so
 * the choice has to come first. The lookups read m_frameMap, which holds only the frame mapped
 * last.
 */
#include "swf/FL_DepthTable.h"

#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include <algorithm>

namespace {

// Stable, so objects of equal depth keep the order they were listed in.
void sortByDepth(std::vector<FL_DepthObject>& objects) {
    std::stable_sort(objects.begin(), objects.end(),
                     [](const FL_DepthObject& a, const FL_DepthObject& b) { return a.depth < b.depth; });
}

}  // namespace

// The score of a list is the number of (list, position) pairs over all full frames whose
// character equals the list's at that position; it is summed per position from counts, so the
// choice costs frames × tracks rather than frames² × tracks.
void FL_DepthTable::ChooseReferenceOrder(const flaMovie& movie, FL_FrameDepthObjects& frames) {
    m_reference.clear();
    const std::size_t trackCount = m_tracks.size();
    if (trackCount == 0) return;
    std::vector<std::vector<std::int32_t>> lists;
    std::vector<std::map<std::int32_t, std::int64_t>> counts(trackCount);
    std::vector<FL_DepthObject> objects;
    for (int frame = 0; frame < movie.GetFrameCount(); ++frame) {
        if (frames.CountDepthObjects(frame) != static_cast<int>(trackCount)) continue;
        objects.clear();
        frames.ListDepthObjects(frame, objects);
        if (objects.size() != trackCount) continue;
        sortByDepth(objects);
        std::vector<std::int32_t> ids;
        ids.reserve(trackCount);
        for (std::size_t p = 0; p < trackCount; ++p) {
            ids.push_back(objects[p].characterId);
            ++counts[p][objects[p].characterId];
        }
        lists.push_back(std::move(ids));
    }
    std::int64_t bestScore = -1;
    const std::vector<std::int32_t>* best = nullptr;
    for (const std::vector<std::int32_t>& list : lists) {
        std::int64_t score = 0;
        for (std::size_t p = 0; p < trackCount; ++p) score += counts[p][list[p]];
        // A tie keeps the earliest frame. Full frames 5 7, 5 7 and 5 9 score 3 + 2, 3 + 2 and 3 +
        // 1, so the reference becomes 5 7.
        if (score > bestScore) {
            bestScore = score;
            best = &list;
        }
    }
    if (best != nullptr) m_reference = *best;
}

int FL_DepthTable::MapFrame(int frame, FL_FrameDepthObjects& frames) {
    m_frameMap.clear();
    std::vector<FL_DepthObject> objects;
    frames.ListDepthObjects(frame, objects);
    sortByDepth(objects);
    const std::size_t trackCount = m_tracks.size();
    std::size_t missing = objects.size() < trackCount ? trackCount - objects.size() : 0;
    std::size_t offset = 0;
    int unmapped = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        std::size_t index = i + offset;
        // With reference 5 7 9 and a frame showing only 5 and 9, missing is 1: 5 takes track 0,
        // and 9, at i = 1 with k = 2, skips one and takes track 2.
        if (missing > 0) {
            const auto found = std::find(m_reference.begin(), m_reference.end(), objects[i].characterId);
            if (found != m_reference.end()) {
                const auto k = static_cast<std::size_t>(found - m_reference.begin());
                if (i < k) {
                    const std::size_t skip = std::min(k - i, missing);
                    offset += skip;
                    missing -= skip;
                    index += skip;
                }
            }
        }
        // Skips never exceed the tracks left over, so this happens only when objects outnumber
        // tracks.
        if (index >= trackCount) {
            ++unmapped;
            continue;
        }
        m_frameMap.emplace(objects[i].depth, static_cast<int>(index));
    }
    return unmapped;
}

std::optional<std::int32_t> FL_DepthTable::LevelIdAtDepth(std::int32_t depth) const {
    const std::optional<int> index = TrackIndexAtDepth(depth);
    if (!index) return std::nullopt;
    return m_tracks[static_cast<std::size_t>(*index)];
}

std::optional<int> FL_DepthTable::TrackIndexAtDepth(std::int32_t depth) const {
    const auto found = m_frameMap.find(depth);
    // The index is checked against the present m_tracks, in case the list became shorter after
    // mapping.
    if (found == m_frameMap.end() || static_cast<std::size_t>(found->second) >= m_tracks.size()) return std::nullopt;
    return found->second;
}
