/*
 * Turns the placement matrices of each frame into per-track rows of position, depth, scale,
 * rotation and skew, and makes the peg levels meant to replay them. RecordFrame sends each
 * placement on a known track through DecomposeMatrix and stores the result in m_rows, whose first
 * index matches the track list. After the last frame, NeedsPeg reads those rows to tell whether a
 * track moves or is transformed. CreatePeg makes and places a level without asking NeedsPeg or
 * loading values. The two free functions at the end turn rows into keys of a path or function.
 */
#include "swf/import/FL_ImportPeg.h"

#include "swf/import/FL_ValueCompactor.h"

#include "swf/FL_DepthTable.h"

#include "commands/DC_CreateLevelCommand.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/CDopeSheetObj.h"

#include "functions/CCatmullCurve.h"
#include "functions/CFunctionBase.h"

#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace {
constexpr char kPegStringTable[] = "FL_Strings";

// Radians as degrees in (-180, 180]: a half turn reads 180 whichever sign its zero term has.
[[nodiscard]] double halfTurnDegrees(double radians) {
    // The remainder lies in [-180, 180], so only -180 itself needs moving: 270 gives -90, and -180
    // becomes 180.
    double degrees = std::remainder(radians * 180.0 / std::numbers::pi, 360.0);
    if (degrees <= -180.0) degrees += 360.0;
    return degrees;
}

// The values of a placement that neither scales, turns nor skews.
[[nodiscard]] bool isIdentityValue(std::size_t row, float value) {
    switch (row) {
        case FL_ImportPeg::kScaleX:
        case FL_ImportPeg::kScaleY: return value == 1.0f;
        case FL_ImportPeg::kRotation:
        case FL_ImportPeg::kSkew: return value == 0.0f;
        // Position and depth have no neutral value; a constant offset alone does not call for a
        // peg.
        default: return true;
    }
}
}  // namespace

// Leaves m_scene null, which makes CreatePeg return -1. The rows are sized once here, so tracks
// added to the list later are not recorded.
FL_ImportPeg::FL_ImportPeg(const std::vector<std::int32_t>& tracks, const FL_DepthTable& depths)
    : m_tracks(tracks), m_depths(depths), m_rows(tracks.size()) {}

FL_ImportPeg::FL_ImportPeg(CDopeSheetObj& scene, const UT_String& baseName, int frameCount,
                           const std::vector<std::int32_t>& tracks, const FL_DepthTable& depths)
    : m_scene(&scene), m_baseName(baseName), m_frameCount(std::max(frameCount, 0)), m_tracks(tracks),
      m_depths(depths), m_rows(tracks.size()) {}

FL_ImportPeg::~FL_ImportPeg() = default;

FL_ImportPeg::Values FL_ImportPeg::DecomposeMatrix(const flaMatrix& m, std::int32_t depth,
                                                   const VS_Matrix4& conversion) {
    double tx = 0.0;
    double ty = 0.0;
    // The image of the origin is the translation; the two unit vectors below give the scales, and
    // their cross terms are dropped.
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
    // A quarter turn (a=0, b=1, c=-1, d=0) has b and c of opposite signs, so it does not count as
    // mirrored.
    if (a != 0.0 && d != 0.0) negative = (a > 0.0) != (d > 0.0);
    else negative = (b < 0.0 && c < 0.0) || (b > 0.0 && c > 0.0);
    const double scaleX = std::sqrt(a * a + b * b);
    Values values{};
    values[kX] = tx + sx * static_cast<double>(m.tx);
    values[kY] = ty + sy * static_cast<double>(m.ty);
    values[kZ] = static_cast<double>(depth);
    values[kScaleX] = negative ? -scaleX : scaleX;
    values[kScaleY] = std::sqrt(c * c + d * d);
    const double sign = negative ? -1.0 : 1.0;
    // For a mirrored matrix both terms change sign: a=-1, d=1 gives scale -1 and rotation 0
    // instead of 180. With a zero x axis the angle comes from the y axis, which makes the skew 0.
    const double rotation = scaleX == 0.0 ? -std::atan2(c, d) : std::atan2(sign * b, sign * a);
    values[kRotation] = halfTurnDegrees(rotation);
    // The difference can leave the half-turn range: a=d=-1 with b=c=0 gives -180 - 180 = -360,
    // which wraps to 0.
    values[kSkew] = values[kScaleY] == 0.0 ? 0.0 : halfTurnDegrees(-std::atan2(c, d) - rotation);
    return values;
}

void FL_ImportPeg::RecordFrame(const std::vector<FL_PlacementRecord>& placements, int frame,
                               FL_ValueCompactor& compactor, const VS_Matrix4& placementMatrix) {
    if (frame < 0) return;
    const auto at = static_cast<std::size_t>(frame);
    // Extends every track before any placement is written, so absent tracks and skipped frames
    // hold the last value. Going back to an earlier frame would cut off the values after it.
    for (auto& rows : m_rows)
        for (std::vector<double>& row : rows) {
            const double previous = row.empty() ? 0.0 : row.back();
            row.resize(at + 1, previous);
        }
    for (const FL_PlacementRecord& placement : placements) {
        const std::optional<int> track = m_depths.TrackIndexAtDepth(placement.depth);
        // Depths without a track are ignored. If two placements map to one track, the later one in
        // the list wins.
        if (!track || *track < 0 || static_cast<std::size_t>(*track) >= m_rows.size()) continue;
        const Values values = DecomposeMatrix(placement.matrix, placement.depth, placementMatrix);
        auto& rows = m_rows[static_cast<std::size_t>(*track)];
        for (std::size_t r = 0; r < kRowCount; ++r) rows[r][at] = values[r];
    }
    // Every track adds a depth, including carried ones and the 0 of a track not yet met.
    for (auto& rows : m_rows) compactor.Add(rows[kZ][at]);
}

bool FL_ImportPeg::NeedsPeg(std::size_t track) const {
    if (track >= m_rows.size()) return false;
    for (std::size_t r = 0; r < kRowCount; ++r) {
        const std::vector<double>& row = m_rows[track][r];
        if (row.empty()) continue;
        const auto first = static_cast<float>(row.front());
        // Testing the first value is enough, since any later departure from it is caught below. A
        // track missing from frame 0 starts with scale 0, not 1, and so needs a peg.
        if (!isIdentityValue(r, first)) return true;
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
    // Shared empty row, so the returned reference stays valid for an unknown track too.
    static const std::vector<double> kNone;
    if (track >= m_rows.size() || row >= kRowCount) return kNone;
    return m_rows[track][row];
}

std::int32_t FL_ImportPeg::CreatePeg(std::size_t track) {
    if (m_scene == nullptr || track >= m_tracks.size()) return -1;
    const UT_String name =
        m_scene->MakeUniqueLevelName(m_baseName + UT_GetLocalizedString("IDS_FL_PEG", kPegStringTable));
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> contentIds;
    // Frame counts 0, 1 and 2 all give length 2; 3 gives 3.
    const std::int32_t length = m_frameCount < 3 ? 2 : m_frameCount;
    if (DC_CreateLevels(*m_scene, 1, name, kDC_PegLevelKind, length, ids, contentIds) == nullptr || ids.size() != 1)
        return -1;
    const std::int32_t pegId = ids.front();
    // Listed before it is arranged, so the id is kept even when there is no composition order.
    m_pegIds.push_back(pegId);
    if (AS_CompositionOrder* order = m_scene->GetCompositionOrder()) {
        const std::int32_t pegIndex = order->FindLevelIndex(pegId);
        if (pegIndex >= 0) {
            order->SetVisibleAt(pegIndex, false);
            order->SetExpandedAt(pegIndex, true);
            // The peg takes the element's place, then the element goes under it.
            const std::int32_t elementIndex = order->FindLevelIndex(m_tracks[track]);
            if (elementIndex >= 0) {
                const std::int32_t parentIndex = order->GetParentIndex(elementIndex);
                const std::int32_t parentId = parentIndex >= 0 ? order->GetLevelIdAt(parentIndex) : -1;
                // Without a parent the peg stays where it was created. Levels are looked up again
                // by id for each move, because reparenting can change their indices.
                if (parentId >= 0) (void)order->Reparent(pegIndex, order->FindLevelIndex(parentId));
                (void)order->Reparent(order->FindLevelIndex(m_tracks[track]), order->FindLevelIndex(pegId));
            }
        }
    }
    return pegId;
}

void FL_SetPathPoints(C3DFunction& path, const std::vector<double>& x, const std::vector<double>& y,
                      const std::vector<double>& z, const std::unique_ptr<CFunctionBase>* velocity) {
    auto* curve = dynamic_cast<CCatmullCurve*>(&path);
    if (curve == nullptr) return;
    // Rows of unequal length are cut to the shortest, so every point has all three coordinates.
    const std::size_t count = std::min({x.size(), y.size(), z.size()});
    static thread_local std::vector<C3DPoint> points;  // reused: one buffer for every track
    points.clear();
    points.reserve(std::max<std::size_t>(count, 2));
    for (std::size_t i = 0; i < count; ++i) {
        C3DPoint point;
        point.SetX(static_cast<float>(x[i]));
        point.SetY(static_cast<float>(y[i]));
        point.SetZ(static_cast<float>(z[i]));
        points.push_back(point);
    }
    // No points leave the curve as it was.
    if (points.empty()) return;
    if (points.size() == 1) points.push_back(points.front());
    curve->SetFromPositions(points, 0, velocity);
}

void FL_SetFunctionValues(CFunctionBase& function, const std::vector<double>& row) {
    if (row.empty()) return;
    // Works on a copy because a lone value must be doubled: 5 becomes 5, 5.
    std::vector<double> values = row;
    if (values.size() == 1) values.push_back(values.front());
    function.BuildFromValues(std::span<const double>(values.data(), values.size()), 0, true);
    function.SetAllSegmentShapes(0);
}
