// Spline evaluation from a compact copy of the segments.
//
// Playback evaluates every function at every frame, and the time goes to reading the keys
// (each its own allocation, with handles) rather than to the arithmetic. The segment table
// keeps, per function, the key frames and values side by side and per segment the power-basis
// coefficients of both coordinates with the hold and search flags in one cache line. It is
// built by the first evaluation after an edit and dropped by every edit (CFunctionBase hands
// its keys out read-only for this).
//
// The seven halvings of BracketSegment end at the last of the grid parameters k / 128
// (k = 1 .. 127) whose curve frame is at or below the frame asked, or at 0. Where the frames on
// that grid never fall, that grid point is found from an estimate of the parameter and
// checked against its neighbours, with the curve evaluated by the same expressions, so that
// the value is bit for bit that of the halvings; elsewhere the halvings run as they are.
#include "functions/CSpline.h"

#include "functions/detail/splineGrid.h"
#include "functions/detail/splineKeyPoints.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

using functions_detail::kGridSteps;
// Steps from the estimated grid point before the halvings take over.
constexpr int kMaxWalk = 3;

enum SegmentFlags : std::uint32_t {
    kHold = 1,           // the segment's start key holds its value
    kRisingGrid = 2,     // the frames at the inner grid parameters never fall
};

struct Knot {
    double frame;
    double value;
};

struct alignas(64) Segment {
    double x1, x2, x3;  // frame coefficients c1, c2, c3 (p0 is the start key's frame)
    double y1, y2, y3;  // value coefficients
    double inverseSpan;  // 1 / (end frame - start frame)
    std::uint32_t flags;
};

// BracketSegment's expression for the frame at parameter m.
inline double FrameAt(double p0, const Segment& s, double m) {
    return (p0 + s.x1 * m) + (m * m) * (s.x2 + s.x3 * m);
}

// Cubic::At for the value.
inline double ValueAt(double p0, const Segment& s, double t) {
    return p0 + t * (s.y1 + t * (s.y2 + t * s.y3));
}

}  // namespace

class CSpline::SegmentTable : public CFunctionBase::EvaluationCache {
public:
    explicit SegmentTable(const CFunctionBase::KeyList& keys);

    [[nodiscard]] double Evaluate(double x) const;

private:
    [[nodiscard]] double Interpolate(std::size_t segment, double x) const;

    std::vector<Knot> m_knots;
    std::vector<Segment> m_segments;
    mutable std::atomic<std::uint32_t> m_hint{0};
};

CSpline::SegmentTable::SegmentTable(const CFunctionBase::KeyList& keys) {
    using functions_detail::Cubic;
    m_knots.reserve(keys.size());
    for (const auto& key : keys) m_knots.push_back({key->GetFrame(), key->GetValue()});
    if (keys.size() < 2) return;
    m_segments.resize(keys.size() - 1);
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const CFunctionPoint& ka = *keys[i];
        const CFunctionPoint& kb = *keys[i + 1];
        const C2DPoint p1 = functions_detail::outOf(ka);
        const C2DPoint p2 = functions_detail::inOf(kb);
        const Cubic bx(ka.GetFrame(), p1.x, p2.x, kb.GetFrame());
        const Cubic by(ka.GetValue(), p1.y, p2.y, kb.GetValue());
        Segment& s = m_segments[i];
        s = Segment{bx.c1, bx.c2, bx.c3, by.c1, by.c2, by.c3, 1.0 / (kb.GetFrame() - ka.GetFrame()), 0};
        if (ka.IsHold()) s.flags |= kHold;
        const bool straight = bx.c2 == 0.0 && bx.c3 == 0.0;
        // A straight frame rises with the parameter when c1 does not fall (rounding keeps the
        // order); any other frame is checked on the grid.
        bool rising = straight ? bx.c1 >= 0.0 : true;
        if (!straight) {
            double previous = FrameAt(bx.p0, s, 1.0 / kGridSteps);
            for (int k = 2; k < kGridSteps && rising; ++k) {
                const double f = FrameAt(bx.p0, s, static_cast<double>(k) / kGridSteps);
                rising = previous <= f;
                previous = f;
            }
        }
        if (rising) s.flags |= kRisingGrid;
    }
}

// Inlined into CSpline::Evaluate: playback calls it once per function and frame.
__attribute__((always_inline)) inline double CSpline::SegmentTable::Evaluate(double x) const {
    // CFunctionBase::Evaluate's steps on the copied keys, of which there are at least two
    // (CSpline::Evaluate).
    const std::size_t count = m_knots.size();
    std::size_t lo = m_hint.load(std::memory_order_relaxed);
    std::size_t hi = lo + 1;
    if (hi >= count || !(m_knots[lo].frame < x && x <= m_knots[hi].frame)) {
        if (x <= m_knots.front().frame) return m_knots.front().value;
        if (x >= m_knots.back().frame) return m_knots.back().value;
        lo = 0;
        hi = count - 1;
        while (lo + 1 < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (x > m_knots[mid].frame)
                lo = mid;
            else
                hi = mid;
        }
        m_hint.store(static_cast<std::uint32_t>(lo), std::memory_order_relaxed);
    }
    if (m_knots[hi].frame == x) return m_knots[hi].value;
    if ((m_segments[lo].flags & kHold) != 0) return m_knots[lo].value;
    return Interpolate(lo, x);
}

double CSpline::SegmentTable::Interpolate(std::size_t segment, double x) const {
    // Here x lies inside the segment, or is not a number (which no comparison takes).
    const Segment& s = m_segments[segment];
    const double x0 = m_knots[segment].frame;
    const double x3 = m_knots[segment + 1].frame;
    const double y0 = m_knots[segment].value;
    auto frameAt = [&](int k) { return FrameAt(x0, s, static_cast<double>(k) / kGridSteps); };
    // The bracket's grid index k and frames: the curve's frames at k and k + 1, or the keys'
    // frames at the ends.
    int k = 0;
    double px = x0;
    double qx = x3;
    bool found = false;
    if ((s.flags & kRisingGrid) != 0) {
        // Start from the frame's share of the segment (most segments are nearly straight in the
        // frame) and walk to the last inner grid point at or below x, or 0.
        const double share = (x - x0) * s.inverseSpan * kGridSteps;
        k = share >= 0.0 ? static_cast<int>(std::min(share, kGridSteps - 1.0)) : 0;
        px = k > 0 ? frameAt(k) : x0;
        qx = k + 1 < kGridSteps ? frameAt(k + 1) : x3;
        for (int walked = 0; walked <= kMaxWalk; ++walked) {
            if (k > 0 && !(px <= x)) {
                --k;
                qx = px;
                px = k > 0 ? frameAt(k) : x0;
            } else if (k + 1 < kGridSteps && qx <= x) {
                ++k;
                px = qx;
                qx = k + 1 < kGridSteps ? frameAt(k + 1) : x3;
            } else {
                found = true;
                break;
            }
        }
    }
    if (!found) {
        // The halvings, on grid indices.
        k = 0;
        px = x0;
        qx = x3;
        for (int step = kGridSteps / 2; step >= 1; step /= 2) {
            const double f = frameAt(k + step);
            if (f <= x) {
                k += step;
                px = f;
            } else {
                qx = f;
            }
        }
    }
    const double py = ValueAt(y0, s, static_cast<double>(k) / kGridSteps);
    const double qy = ValueAt(y0, s, static_cast<double>(k + 1) / kGridSteps);
    // CSpline::InterpolateSegment's reading of the bracket.
    if (x > qx) return qy;
    if (x < px) return py;
    if (qx == px) return py;
    return py + (qy - py) * (x - px) / (qx - px);
}

const CSpline::SegmentTable& CSpline::GetSegmentTable() const {
    if (const EvaluationCache* cache = GetEvaluationCache()) return static_cast<const SegmentTable&>(*cache);
    return static_cast<const SegmentTable&>(*PublishEvaluationCache(std::make_unique<SegmentTable>(Keys())));
}

double CSpline::Evaluate(double frame) const {
    // Kinds built on the spline may read their segments differently; edits that evaluate half
    // way through use the keys themselves (no cache is handed out then), and so do functions
    // without a segment (for which no table is built).
    if (typeid(*this) != typeid(CSpline)) return CFunctionBase::Evaluate(frame);
    if (const EvaluationCache* cache = GetEvaluationCache()) [[likely]]
        return static_cast<const SegmentTable&>(*cache).Evaluate(frame);
    if (!EvaluationCacheAllowed() || Keys().size() < 2) return CFunctionBase::Evaluate(frame);
    return GetSegmentTable().Evaluate(frame);
}
