#include "swf/import/FL_ImportPeg.h"

#include "swf/import/FL_ValueCompactor.h"

#include "swf/FL_DepthTable.h"

#include <cmath>
#include <numbers>

FL_ImportPeg::FL_ImportPeg(const std::vector<std::int32_t>& tracks, const FL_DepthTable& depths)
    : m_tracks(tracks), m_depths(depths), m_rows(tracks.size()) {}

FL_ImportPeg::Values FL_ImportPeg::DecomposeMatrix(const flaMatrix& m, std::int32_t depth,
                                                   const VS_Matrix4& conversion) {
    double tx = 0.0;
    double ty = 0.0;
    conversion.TransformPoint2D(0.0, 0.0, tx, ty);
    double sx = 0.0;
    double unused = 0.0;
    conversion.TransformVector2D(1.0, 0.0, sx, unused);
    double sy = 0.0;
    conversion.TransformVector2D(0.0, 1.0, unused, sy);
    const double a = m.a;
    const double b = m.b;
    const double c = m.c;
    const double d = m.d;
    bool negative = false;
    if (a != 0.0 && d != 0.0) negative = (a > 0.0) != (d > 0.0);
    else negative = (b < 0.0 && c < 0.0) || (b > 0.0 && c > 0.0);
    const double scaleX = std::sqrt(a * a + b * b);
    Values values{};
    values[kX] = tx + sx * static_cast<double>(m.tx);
    values[kY] = ty + sy * static_cast<double>(m.ty);
    values[kZ] = static_cast<double>(depth);
    values[kScaleX] = negative ? -scaleX : scaleX;
    values[kScaleY] = std::sqrt(c * c + d * d);
    // A half turn reads 180 whichever sign the zero term has.
    const double rotation = -std::atan2(c, d) * 180.0 / std::numbers::pi;
    values[kRotation] = rotation <= -180.0 ? 180.0 : rotation;
    return values;
}

void FL_ImportPeg::RecordFrame(const std::vector<FL_PlacementRecord>& placements, int frame,
                               FL_ValueCompactor& compactor, const VS_Matrix4& placementMatrix) {
    if (frame < 0) return;
    const auto at = static_cast<std::size_t>(frame);
    for (auto& rows : m_rows)
        for (std::vector<double>& row : rows) {
            const double previous = row.empty() ? 0.0 : row.back();
            row.resize(at + 1, previous);
        }
    for (const FL_PlacementRecord& placement : placements) {
        const std::optional<int> track = m_depths.TrackIndexAtDepth(placement.depth);
        if (!track || *track < 0 || static_cast<std::size_t>(*track) >= m_rows.size()) continue;
        const Values values = DecomposeMatrix(placement.matrix, placement.depth, placementMatrix);
        auto& rows = m_rows[static_cast<std::size_t>(*track)];
        for (std::size_t r = 0; r < kRowCount; ++r) rows[r][at] = values[r];
    }
    for (auto& rows : m_rows) compactor.Add(rows[kZ][at]);
}

bool FL_ImportPeg::NeedsPeg(std::size_t track) const {
    if (track >= m_rows.size()) return false;
    for (const std::vector<double>& row : m_rows[track]) {
        if (row.size() < 2) continue;
        const auto first = static_cast<float>(row.front());
        for (const double value : row)
            if (static_cast<float>(value) != first) return true;
    }
    return false;
}

double FL_ImportPeg::GetValue(std::size_t track, Row row, int frame) const {
    if (track >= m_rows.size() || row >= kRowCount || frame < 0) return 0.0;
    const std::vector<double>& values = m_rows[track][row];
    const auto at = static_cast<std::size_t>(frame);
    return at < values.size() ? values[at] : 0.0;
}

const std::vector<double>& FL_ImportPeg::GetRow(std::size_t track, Row row) const {
    static const std::vector<double> kNone;
    if (track >= m_rows.size() || row >= kRowCount) return kNone;
    return m_rows[track][row];
}
