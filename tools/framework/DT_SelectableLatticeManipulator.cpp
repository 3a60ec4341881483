// The lattice maps a point by its bilinear coordinates. The base lattice O0..O3 spans the
// patch P(u, v) = O0 + B u + (A + C u) v with B = O1 - O0, A = O3 - O0 and C = O2 - O3 - B;
// the current lattice Q0..Q3 spans its image. Inverting the base patch for a point p (taken
// relative to O0) means crossing p = B u + (A + C u) v with A + C u, which leaves the quadratic
// (B x C) u^2 + (B x A - p x C) u + (p.y A.x - p.x A.y) = 0 in u alone; v then follows from the
// larger component of A + C u. A rectangle or parallelogram has C = 0 and the quadratic
// degenerates to the linear case; below 1e-6 a coefficient counts as zero. For a convex
// lattice exactly one root lies in [0, 1] for points inside it; outside, the root nearer the
// patch's middle is the continuation of the inside one. Mapped points are rounded to the
// 1/1024 grid that every stored coordinate of a drawing lies on.
#include "tools/framework/DT_SelectableLatticeManipulator.h"

#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BoundingBox.h"
#include "persistence/DB_Archive.h"
#include "render/views/VS_OverlayShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lattice_manipulator {

constexpr CM_ColorRGBA kBlue{64, 128, 255, 255};
constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};
constexpr double kLineWidth = 0.0;
constexpr double kLineFlattening = 1.0;

// The z component of the 3D cross product: zero for parallel vectors, which is how InverseBilinear
// detects that the quadratic term vanishes.
double cross(GR_Point2d a, GR_Point2d b) {
    return a.x * b.y - a.y * b.x;
}

// Rounds to the nearest grid step with halves going up, for negative values too. For 0.3 the
// scaled value is 307.2, floor(307.7) gives 307, and the result is 307 / 1024 = 0.2998046875.
double onGrid(double v) {
    return std::floor(v * DT_SelectableLatticeManipulator::kGrid + 0.5) / DT_SelectableLatticeManipulator::kGrid;
}

GR_Point2d middle(GR_Point2d a, GR_Point2d b) {
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

bool inUnit(double u) {
    return u >= 0.0 && u <= 1.0;
}

}  // namespace lattice_manipulator

// The saved lattice goes as well, so a later SwapPrevious cannot bring back corners from before
// the clear.
void DT_SelectableLatticeManipulator::Clear() {
    m_current.clear();
    m_previous.clear();
    m_base.clear();
    m_picked.clear();
}

void DT_SelectableLatticeManipulator::SelectHandle(std::int32_t handle) {
    m_picked.clear();
    // An unknown handle, 0 included, leaves the picked set empty, and MoveCorners then refuses to
    // move anything.
    if (handle < 1 || handle > static_cast<std::int32_t>(2 * kCornerCount)) return;
    // Odd handles are corners: handle 5 gives (5 - 1) / 2 = corner 2.
    if (handle % 2 == 1) {
        m_picked.push_back({(handle - 1) / 2, {}});
        return;
    }
    // Even handles are edges and pick both ends. Handle 8 is edge 3, whose next corner wraps to 0;
    // min and max then store 0 before 3. MoveCorners relies on this ascending order when it
    // spreads the corners.
    const std::int32_t edge = (handle - 2) / 2;
    const std::int32_t next = (edge + 1) % static_cast<std::int32_t>(kCornerCount);
    m_picked.push_back({std::min(edge, next), {}});
    m_picked.push_back({std::max(edge, next), {}});
}

std::int32_t DT_SelectableLatticeManipulator::PickHandle(UT_Point point, const GR_GraphicOps& ops) const {
    if (m_current.size() != kCornerCount) return 0;
    // The tolerance is converted to drawing units because the hit test runs there; the pick radius
    // on screen thus stays the same at each zoom.
    const double tolerance = ops.ScreenLengthToModel(kPickPixels);
    const GR_Point2d p = ops.ScreenToModel(GR_Point2d(point.x, point.y));
    const auto hit = [&](GR_Point2d q) { return std::hypot(q.x - p.x, q.y - p.y) < tolerance; };
    // The first hit wins, so where handles crowd together the order decides. The tests run 8, 7,
    // 6, 5 and so on down to 1, with handle 8 being the middle between corners 3 and 0.
    for (std::int32_t i = static_cast<std::int32_t>(kCornerCount) - 1; i >= 0; --i) {
        const GR_Point2d corner = m_current[static_cast<std::size_t>(i)];
        if (hit(lattice_manipulator::middle(corner, m_current[static_cast<std::size_t>(i + 1) % kCornerCount])))
            return 2 * i + 2;
        if (hit(corner)) return 2 * i + 1;
    }
    return 0;
}

bool DT_SelectableLatticeManipulator::MoveCorners(GR_Point2d delta, bool spread) {
    if (m_picked.empty() || m_current.size() != kCornerCount) return false;
    // The work is done on copies, and both members are replaced together at the end.
    std::vector<GR_Point2d> lattice = m_current;
    std::vector<PickedCorner> picked = m_picked;
    if (spread && picked.size() > 1) {
        GR_Point2d centre{0.0, 0.0};
        GR_Point2d offsets{0.0, 0.0};
        for (const PickedCorner& p : picked) {
            centre += lattice[static_cast<std::size_t>(p.corner)];
            offsets += p.offset;
        }
        const double n = static_cast<double>(picked.size());
        centre *= 1.0 / n;
        offsets *= 1.0 / n;
        // Plain moves may already have carried the corners part of the way, so only the remainder
        // of the delta sets the radius and direction. After a plain move by (3, 0), a spread with
        // delta (5, 0) has radius 2.
        const GR_Point2d w = delta - offsets;
        const double r = std::hypot(w.x, w.y);
        // With no remainder the radius is 0 and the picked corners all land on the centre, so the
        // angle does not matter.
        const double a = w.x == 0.0 && w.y == 0.0 ? 0.0 : std::atan2(w.y, w.x);
        double k = 0.0;
        // Going backwards puts the highest corner index along w and the others at equal turns
        // after it. For edge 1 and w = (3, 4), corner 2 lands at centre + (3, 4) and corner 1 at
        // centre - (3, 4). Equal spacing keeps the mean in place, so repeated calls do not make
        // the centre drift.
        for (auto it = picked.rbegin(); it != picked.rend(); ++it, k += 1.0) {
            const double angle = a + 2.0 * std::numbers::pi * k / n;
            lattice[static_cast<std::size_t>(it->corner)] = centre + GR_Point2d{std::cos(angle), std::sin(angle)} * r;
        }
    } else {
        for (PickedCorner& p : picked) {
            // The delta counts from the press, not from the last call, so the part already applied
            // is taken off. Deltas of (2, 0) and then (5, 0) move a corner by 2 and then by 3.
            lattice[static_cast<std::size_t>(p.corner)] += delta - p.offset;
            p.offset = delta;
        }
    }
    m_current = std::move(lattice);
    m_picked = std::move(picked);
    return true;
}

void DT_SelectableLatticeManipulator::InitFromSelection(const DT_DrawingSelection& selection,
                                                        const GR_GraphicOps& ops) {
    m_current.clear();
    m_base.clear();
    // The box is formed on the screen and its corners are carried back, so the lattice stands
    // upright for the user even in a turned view.
    const GR_BoundingBox box = ops.ModelBoxToScreenBox(selection.GetBoundingBox());
    const auto model = [&ops](double x, double y) { return ops.ScreenToModel(GR_Point2d(x, y)); };
    m_current = {model(box.GetXMin(), box.GetYMin()), model(box.GetXMin(), box.GetYMax()),
                 model(box.GetXMax(), box.GetYMax()), model(box.GetXMax(), box.GetYMin())};
    // Equal lattices make MapPoint the identity, apart from the grid rounding, until a corner
    // moves.
    m_base = m_current;
}

// Worked example: base (0,0), (2,0), (3,3), (0,2) gives B = (2,0), A = (0,2), C = (1,1). For the
// point (1.25, 1.25) qa = 2, qb = 4 and qc = -2.5, so the roots are 0.5 and -2.5. The first is
// taken, e = (0.5, 2.5), and v = 1.25 / 2.5 = 0.5.
GR_Point2d DT_SelectableLatticeManipulator::InverseBilinear(GR_Point2d point) const {
    using lattice_manipulator::cross;
    if (m_base.size() != kCornerCount) return {0.0, 0.0};
    const GR_Point2d o0 = m_base[0];
    const GR_Point2d b = m_base[1] - o0;
    const GR_Point2d a = m_base[3] - o0;
    const GR_Point2d c = m_base[2] - m_base[3] - b;
    const GR_Point2d p = point - o0;
    const double qa = cross(b, c);
    const double qb = cross(b, a) - cross(p, c);
    const double qc = p.y * a.x - p.x * a.y;
    double u = 0.0;
    if (std::abs(qa) >= kEpsilon) {
        const double d = qb * qb - 4.0 * qa * qc;
        // A negative discriminant, possible for points outside the patch, is treated as zero. Both
        // roots become -qb / (2 qa), and the result stays finite instead of turning into NaN.
        const double r = d > 0.0 ? std::sqrt(d) : 0.0;
        const double u1 = (r - qb) / (2.0 * qa);
        const double u2 = (-qb - r) / (2.0 * qa);
        const bool in1 = lattice_manipulator::inUnit(u1);
        const bool in2 = lattice_manipulator::inUnit(u2);
        if (in1 != in2) u = in1 ? u1 : u2;
        else u = std::abs(u1 - 0.5) < std::abs(u2 - 0.5) ? u1 : u2;
    } else if (std::abs(qb) >= kEpsilon) {
        // Also reached with C not zero when C is parallel to B, as in a trapezoid. If qb is tiny
        // too, u stays 0.
        u = -qc / qb;
    }
    const GR_Point2d e = a + c * u;
    double v = 0.0;
    // Dividing by the larger component keeps the rounding error small; if both are below kEpsilon,
    // v stays 0.
    if (std::abs(e.x) >= kEpsilon && std::abs(e.x) >= std::abs(e.y)) v = (point.x - (b.x * u + o0.x)) / e.x;
    else if (std::abs(e.y) >= kEpsilon) v = (point.y - (b.y * u + o0.y)) / e.y;
    return {u, v};
}

GR_Point2d DT_SelectableLatticeManipulator::Bilinear(GR_Point2d uv) const {
    if (m_current.size() != kCornerCount) return uv;
    const GR_Point2d q0 = m_current[0];
    const GR_Point2d side = m_current[1] - q0;
    const GR_Point2d up = m_current[3] - q0;
    const GR_Point2d twist = m_current[2] - m_current[3] - side;
    // At (1, 1) the terms add up to corner 2, so each corner of the base lattice lands on its
    // counterpart here. Values outside [0, 1] are not clamped and extend the patch beyond its
    // edges.
    return q0 + side * uv.x + (up + twist * uv.x) * uv.y;
}

GR_Point2d DT_SelectableLatticeManipulator::MapPoint(GR_Point2d point) const {
    GR_Point2d result = point;
    if (m_current.size() == kCornerCount && m_base.size() == kCornerCount) result = Bilinear(InverseBilinear(point));
    // The rounding applies even when a lattice is missing and the point is otherwise passed
    // through.
    return {lattice_manipulator::onGrid(result.x), lattice_manipulator::onGrid(result.y)};
}

void DT_SelectableLatticeManipulator::Draw(GR_GraphicOps& ops) const {
    using namespace lattice_manipulator;
    if (ops.GetPickingMode() != GR_GraphicOps::kPickNone || m_current.size() != kCornerCount) return;
    GR_LayerRenderer renderer;
    for (std::size_t i = 0; i < kCornerCount; ++i) {
        GR_BezierPath2d edge;
        edge.AppendLine(m_current[i], m_current[(i + 1) % kCornerCount]);
        renderer.DrawPath(ops, edge, kBlue, false, kLineWidth, kLineFlattening);
    }
    const auto vec = [](GR_Point2d p) { return VS_Vec3{static_cast<float>(p.x), static_cast<float>(p.y), 0.0F}; };
    for (std::size_t i = 0; i < kCornerCount; ++i) {
        VS_DrawRotatedHandle(ops, vec(m_current[i]), 0.0, kBlue, kWhite, kHandlePixels);
        VS_DrawRotatedHandle(ops, vec(middle(m_current[i], m_current[(i + 1) % kCornerCount])), 0.0, kBlue, kWhite,
                             kHandlePixels);
    }
}

// The saved previous lattice and the picked set are not written, so they are empty after
// ReadState. Both counts come before any point because ReadState checks them before it reads
// coordinates.
void DT_SelectableLatticeManipulator::WriteState(DB_Archive& archive) const {
    archive.WriteInt32(static_cast<std::int32_t>(m_current.size()));
    archive.WriteInt32(static_cast<std::int32_t>(m_base.size()));
    for (const std::vector<GR_Point2d>* lattice : {&m_current, &m_base})
        for (const GR_Point2d p : *lattice) archive.WriteDouble(p.x).WriteDouble(p.y);
}

bool DT_SelectableLatticeManipulator::ReadState(DB_Archive& archive) {
    // Clearing first means that a rejected or throwing read leaves no lattice behind, since the
    // members are set only after the last point has passed.
    Clear();
    const std::int32_t currentCount = archive.ReadInt32();
    const std::int32_t baseCount = archive.ReadInt32();
    // The two counts are checked separately, so one lattice may be present without the other;
    // MapPoint then only rounds.
    const auto valid = [](std::int32_t count) { return count == 0 || count == static_cast<std::int32_t>(kCornerCount); };
    if (!valid(currentCount) || !valid(baseCount)) return false;
    std::vector<GR_Point2d> current(static_cast<std::size_t>(currentCount));
    std::vector<GR_Point2d> base(static_cast<std::size_t>(baseCount));
    for (std::vector<GR_Point2d>* lattice : {&current, &base})
        for (GR_Point2d& p : *lattice) {
            p.x = archive.ReadDouble();
            p.y = archive.ReadDouble();
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        }
    m_current = std::move(current);
    m_base = std::move(base);
    return true;
}
