#include "swf/import/FL_ImportPeg.h"

#include "swf/import/FL_ValueCompactor.h"

#include "swf/FL_DepthTable.h"

FL_ImportPeg::FL_ImportPeg(const std::vector<std::int32_t>& tracks, const FL_DepthTable& depths)
    : m_tracks(tracks), m_depths(depths), m_depthRows(tracks.size()) {}

void FL_ImportPeg::RecordFrame(const std::vector<FL_PlacementRecord>& placements, int frame,
                               FL_ValueCompactor& compactor, const VS_Matrix4&) {
    if (frame < 0) return;
    const auto at = static_cast<std::size_t>(frame);
    for (std::vector<double>& row : m_depthRows) {
        const double previous = row.empty() ? 0.0 : row.back();
        row.resize(at + 1, previous);
    }
    for (const FL_PlacementRecord& placement : placements) {
        const std::optional<int> track = m_depths.TrackIndexAtDepth(placement.depth);
        if (!track || static_cast<std::size_t>(*track) >= m_depthRows.size()) continue;
        m_depthRows[static_cast<std::size_t>(*track)][at] = static_cast<double>(placement.depth);
    }
    for (std::vector<double>& row : m_depthRows) compactor.Add(row[at]);
}

bool FL_ImportPeg::NeedsPeg(std::size_t) const { return false; }

double FL_ImportPeg::GetDepthValue(std::size_t track, int frame) const {
    if (track >= m_depthRows.size() || frame < 0) return 0.0;
    const std::vector<double>& row = m_depthRows[track];
    const auto at = static_cast<std::size_t>(frame);
    return at < row.size() ? row[at] : 0.0;
}
