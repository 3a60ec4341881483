// Spline functions: evaluation, key insertion that keeps the curve's shape, and removal.
//
// A segment is the cubic Bezier curve B(t) = P0 + c1 t + c2 t^2 + c3 t^3 through the start
// key P0, its out-handle P1, the end key's in-handle P2 and the end key P3, with
// c1 = 3 (P1 - P0), c2 = 3 (P2 - P1) - c1, c3 = P3 - P0 - c1 - c2 per coordinate. A frame is
// turned into a value by seven halvings of the parameter on the frame coordinate (the frame
// must not run backwards along the segment for the halving to be meaningful; handles are not
// clamped for it) and a straight read between the two curve points that bracket the frame.
// Inserting a key solves the frame cubic for t exactly and splits the curve there
// (de Casteljau), so that the curve keeps its shape.
#include "functions/CSpline.h"

#include "functions/CSplinePoint.h"
#include "functions/CSplineTable.h"
#include "functions/detail/splineGrid.h"
#include "functions/detail/splineKeyPoints.h"

#include "platform/UT_Assert.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <typeinfo>

namespace {

// Rounding can put the root of a segment end just outside [0, 1].
constexpr double kRootTolerance = 1e-9;

using functions_detail::Cubic;
using functions_detail::inOf;
using functions_detail::outOf;
using functions_detail::pointOf;
using functions_detail::setIn;
using functions_detail::setOut;

// a when the condition holds, else b, through bit masks: a compiler turns a plain
// conditional on doubles into a branch, and these conditions are coin tosses.
double choose(bool condition, double a, double b) {
    const std::uint64_t mask = std::uint64_t{0} - static_cast<std::uint64_t>(condition);
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & mask) | (std::bit_cast<std::uint64_t>(b) & ~mask));
}

}  // namespace

CSpline::CSpline(float defaultValue, std::int16_t frame, double value) : CFunctionBase(defaultValue) {
    auto key = std::make_unique<CSplinePoint>();
    key->SetFrame(frame);
    key->SetValue(value);
    key->FlattenHandles();
    key->SetInHandleId(0);
    key->SetOutHandleId(1);
    EditKeys().push_back(std::move(key));
}

CSpline::CSpline(float defaultValue, int frame1, double value1, int frame2, double value2, bool linear)
    : CFunctionBase(defaultValue) {
    const int f1 = static_cast<std::int16_t>(frame1);
    const int f2 = static_cast<std::int16_t>(frame2);
    const int h = linear ? 0 : (f2 - f1) / 3;
    auto first = std::make_unique<CSplinePoint>();
    first->SetFrame(f1);
    first->SetValue(value1);
    first->GetInHandle()->Set(f1 - h, value1);
    first->GetOutHandle()->Set(f1 + h, value1);
    auto second = std::make_unique<CSplinePoint>();
    second->SetFrame(f2);
    second->SetValue(value2);
    second->GetInHandle()->Set(f2 - h, value2);
    second->GetOutHandle()->Set(f2 + h, value2);
    EditKeys().push_back(std::move(first));
    EditKeys().push_back(std::move(second));
    RenumberKeys();
}

std::pair<C2DPoint, C2DPoint> CSpline::BracketSegment(int a, int b, double x) const {
    const int count = static_cast<int>(Keys().size());
    if (count == 0) return {C2DPoint(x, GetDefaultValue()), C2DPoint(x, GetDefaultValue())};
    if (count == 1) {
        const double v = x >= Keys().front()->GetFrame() ? Keys().front()->GetValue() : GetDefaultValue();
        return {C2DPoint(x, v), C2DPoint(x, v)};
    }
    if (!UT_ASSERT(a >= 0 && b >= 0 && a < count && b < count))
        return {C2DPoint(x, GetDefaultValue()), C2DPoint(x, GetDefaultValue())};
    const CFunctionPoint& ka = *Keys()[static_cast<std::size_t>(a)];
    const CFunctionPoint& kb = *Keys()[static_cast<std::size_t>(b)];
    const C2DPoint p1 = outOf(ka);
    const C2DPoint p2 = inOf(kb);
    const Cubic bx(ka.GetFrame(), p1.x, p2.x, kb.GetFrame());
    // The parameter interval halves each step, so its start moves by exact powers of two and
    // every midpoint is exact. The comparison cannot be predicted, so steps are taken without
    // branches (choose), two at a time: the frames at both possible midpoints of the second step are
    // evaluated beside the first step's, which halves the chain of dependent operations. The
    // frame is evaluated in two independent halves, (p0 + c1 m) + m^2 (c2 + c3 m).
    auto frameAt = [&bx](double m) { return (bx.p0 + bx.c1 * m) + (m * m) * (bx.c2 + bx.c3 * m); };
    double lo = 0.0;
    double step = 0.5;
    double xlo = ka.GetFrame();
    double xhi = kb.GetFrame();
    auto take = [&](double m, double xm) {
        const bool below = xm <= x;
        lo = choose(below, m, lo);
        xlo = choose(below, xm, xlo);
        xhi = choose(below, xhi, xm);
        step *= 0.5;
    };
    int steps = kBracketSteps;
    for (; steps >= 2; steps -= 2) {
        const double xm = frameAt(lo + step);
        const double xLower = frameAt(lo + 0.5 * step);
        const double xUpper = frameAt(lo + 1.5 * step);
        take(lo + step, xm);
        take(lo + step, choose(xm <= x, xUpper, xLower));
    }
    if (steps == 1) take(lo + step, frameAt(lo + step));
    const double hi = lo + 2.0 * step;
    const Cubic by(ka.GetValue(), p1.y, p2.y, kb.GetValue());
    return {C2DPoint(xlo, by.At(lo)), C2DPoint(xhi, by.At(hi))};
}

namespace {

using functions_detail::kGridSteps;
constexpr std::size_t kGridSize = kGridSteps + 1;

}  // namespace

CSplineTable::CSplineTable(const CSpline& spline) : m_defaultValue(spline.GetDefaultValue()) {
    const CFunctionBase::KeyView keys = spline.GetKeys();
    m_frames.reserve(keys.size());
    m_values.reserve(keys.size());
    m_hold.reserve(keys.size());
    for (const auto& key : keys) {
        m_frames.push_back(key->GetFrame());
        m_values.push_back(key->GetValue());
        m_hold.push_back(key->IsHold() ? 1 : 0);
    }
    if (keys.size() < 2) return;
    const std::size_t segments = keys.size() - 1;
    m_gridFrames.resize(segments * kGridSize);
    m_gridValues.resize(segments * kGridSize);
    m_gridRising.resize(segments);
    for (std::size_t s = 0; s < segments; ++s) {
        const CFunctionPoint& ka = *keys[s];
        const CFunctionPoint& kb = *keys[s + 1];
        const C2DPoint p1 = outOf(ka);
        const C2DPoint p2 = inOf(kb);
        // The same polynomials, in the same form, as BracketSegment evaluates.
        const Cubic bx(ka.GetFrame(), p1.x, p2.x, kb.GetFrame());
        const Cubic by(ka.GetValue(), p1.y, p2.y, kb.GetValue());
        auto frameAt = [&bx](double m) { return (bx.p0 + bx.c1 * m) + (m * m) * (bx.c2 + bx.c3 * m); };
        double* frames = &m_gridFrames[s * kGridSize];
        double* values = &m_gridValues[s * kGridSize];
        for (int k = 0; k <= kGridSteps; ++k) {
            const double m = static_cast<double>(k) / kGridSteps;
            frames[k] = frameAt(m);
            values[k] = by.At(m);
        }
        // The halvings test the inner grid points 1 .. 127 only.
        bool rising = true;
        for (int k = 1; k + 1 < kGridSteps; ++k) rising = rising && frames[k] <= frames[k + 1];
        m_gridRising[s] = rising ? 1 : 0;
    }
}

std::optional<CSplineTable> CSplineTable::For(const CFunctionBase& function) {
    if (typeid(function) != typeid(CSpline) || function.GetKeys().size() > kMaxSegments + 1) return std::nullopt;
    return CSplineTable(static_cast<const CSpline&>(function));
}

double CSplineTable::Evaluate(double x) const {
    // CFunctionBase::Evaluate's steps, on the copied keys.
    const std::size_t count = m_frames.size();
    if (count == 0) return m_defaultValue;
    std::size_t lo = m_hint;
    std::size_t hi = lo + 1;
    if (hi >= count || !(m_frames[lo] < x && x <= m_frames[hi])) {
        if (x <= m_frames.front()) return m_values.front();
        if (x >= m_frames.back()) return m_values.back();
        lo = 0;
        hi = count - 1;
        while (lo + 1 < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (x > m_frames[mid])
                lo = mid;
            else
                hi = mid;
        }
        m_hint = lo;
    }
    if (m_frames[hi] == x) return m_values[hi];
    if (m_hold[lo] != 0) return m_values[lo];
    return Interpolate(lo, x);
}

double CSplineTable::Interpolate(std::size_t segment, double x) const {
    // BracketSegment's halvings read from the grid: the same comparisons on the same frames.
    const double* frames = &m_gridFrames[segment * kGridSize];
    const double* values = &m_gridValues[segment * kGridSize];
    int lo = 0;
    double xlo = m_frames[segment];
    double xhi = m_frames[segment + 1];
    if (m_gridRising[segment] != 0 && !std::isnan(x)) {
        // Grid frames that never fall make the halvings a search for the last inner grid point
        // at or below x (0 when there is none), whose neighbours are the bracket: found by a
        // walk from the last answer, since the frames asked mostly rise in small steps.
        lo = std::clamp(m_gridHint, 0, kGridSteps - 1);
        while (lo + 1 < kGridSteps && frames[lo + 1] <= x) ++lo;
        while (lo > 0 && !(frames[lo] <= x)) --lo;
        m_gridHint = lo;
        if (lo > 0) xlo = frames[lo];
        if (lo + 1 < kGridSteps) xhi = frames[lo + 1];
    } else {
        for (int step = kGridSteps / 2; step >= 1; step /= 2) {
            const int m = lo + step;
            const double xm = frames[m];
            const bool below = xm <= x;
            lo = below ? m : lo;
            xlo = choose(below, xm, xlo);
            xhi = choose(below, xhi, xm);
        }
    }
    const C2DPoint p(xlo, values[lo]);
    const C2DPoint q(xhi, values[lo + 1]);
    // CSpline::InterpolateSegment's reading of the bracket.
    if (x > q.x) return q.y;
    if (x < p.x) return p.y;
    if (q.x == p.x) return p.y;
    return p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
}

double CSpline::InterpolateSegment(int a, int b, double x) const {
    if (b != a + 1) return 0.0;
    if (Keys().empty() || a < 0 || x < Keys().front()->GetFrame()) return GetDefaultValue();
    if (a >= static_cast<int>(Keys().size()) - 1) return Keys().back()->GetValue();
    const auto [p, q] = BracketSegment(a, b, x);
    if (x > q.x) return q.y;
    if (x < p.x) return p.y;
    // A segment whose frame does not advance here: the bracket's start.
    if (q.x == p.x) return p.y;
    return p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
}

C2DPoint CSpline::GetTangent(int a, int b, double x) const {
    if (a < 0 || b < 0 || b >= static_cast<int>(Keys().size()) || b != a + 1) return {};
    const auto [p, q] = BracketSegment(a, b, x);
    if (!(p.x <= x && x <= q.x) || p == q) return {};
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    return {dx / length, dy / length};
}

std::array<double, 2> CSpline::SolveQuadratic(double a, double b, double c) {
    const double root = std::sqrt(b * b - 4.0 * a * c);
    const double q = b >= 0.0 ? -(b - root) / 2.0 : -(b + root) / 2.0;
    return {q / a, c / q};
}

int CSpline::SolveCubic(double a, double b, double c, double d, std::array<double, 3>& roots) {
    const double pa = b / a;
    const double pb = c / a;
    const double pc = d / a;
    const double q = (pa * pa - 3.0 * pb) / 9.0;
    const double r = (2.0 * pa * pa * pa - 9.0 * pa * pb + 27.0 * pc) / 54.0;
    const double q3 = q * q * q;
    if (r * r < q3) {
        const double theta = std::acos(std::clamp(r / std::sqrt(q3), -1.0, 1.0));
        const double s = -2.0 * std::sqrt(q);
        roots[0] = s * std::cos(theta / 3.0) - pa / 3.0;
        roots[1] = s * std::cos((theta + 2.0 * std::numbers::pi) / 3.0) - pa / 3.0;
        roots[2] = s * std::cos((theta - 2.0 * std::numbers::pi) / 3.0) - pa / 3.0;
        return 3;
    }
    double s = std::cbrt(std::sqrt(r * r - q3) + std::abs(r));
    if (r >= 0.0) s = -s;
    const double t = s == 0.0 ? 0.0 : q / s;
    roots[0] = s + t - pa / 3.0;
    return 1;
}

double CSpline::SolveSegmentParameter(const CFunctionPoint& a, const CFunctionPoint& b, double x) {
    const double p0 = a.GetFrame();
    const double p1 = outOf(a).x;
    const double p2 = inOf(b).x;
    const double p3 = b.GetFrame();
    const double k3 = 3.0 * (p1 - p2) + p3 - p0;
    const double k2 = 3.0 * (p0 - 2.0 * p1 + p2);
    const double k1 = 3.0 * (p1 - p0);
    const double k0 = p0 - x;
    std::array<double, 3> roots{};
    int count = 0;
    if (k3 != 0.0) {
        count = SolveCubic(k3, k2, k1, k0, roots);
    } else if (k2 == 0.0) {
        // Handles on their keys over a segment of no length: the segment's start.
        if (k1 == 0.0) return 0.0;
        roots[0] = -k0 / k1;
        count = 1;
    } else {
        const std::array<double, 2> two = SolveQuadratic(k2, k1, k0);
        roots[0] = two[0];
        roots[1] = two[1];
        count = 2;
    }
    for (int i = 0; i < count; ++i)
        if (roots[i] >= 0.0 && roots[i] <= 1.0) return roots[i];
    for (int i = 0; i < count; ++i)
        if (roots[i] >= -kRootTolerance && roots[i] <= 1.0 + kRootTolerance) return std::clamp(roots[i], 0.0, 1.0);
    // No root on the segment (handles that make the frame run backwards): the frame's share
    // of the segment's span.
    if (p3 != p0) {
        const double share = (x - p0) / (p3 - p0);
        if (std::isfinite(share)) return std::clamp(share, 0.0, 1.0);
    }
    return 0.0;
}

void CSpline::SplitSegment(double t, CFunctionPoint& a, CFunctionPoint& k, CFunctionPoint& b, bool keepShape) {
    const C2DPoint p0 = pointOf(a);
    const C2DPoint p1 = outOf(a);
    const C2DPoint p2 = inOf(b);
    const C2DPoint p3 = pointOf(b);
    const C2DPoint q0 = C2DPoint::Lerp(p0, p1, t);
    const C2DPoint q1 = C2DPoint::Lerp(p1, p2, t);
    const C2DPoint q2 = C2DPoint::Lerp(p2, p3, t);
    setIn(k, C2DPoint::Lerp(q0, q1, t));
    setOut(k, C2DPoint::Lerp(q1, q2, t));
    if (keepShape) {
        setOut(a, q0);
        setIn(b, q2);
    }
}

void CSpline::AddKey(bool linear, bool hold, double frame, double value, bool keepShape) {
    if (!std::isfinite(frame) || IsKeyFrame(frame) || EditKeys().size() >= kMaxKeys) return;
    const std::size_t next = UpperBound(frame);
    auto key = std::make_unique<CSplinePoint>();
    key->SetFrame(frame);
    key->SetValue(value);
    key->SetHold(hold);
    CFunctionPoint* previous = next > 0 ? EditKeys()[next - 1].get() : nullptr;
    CFunctionPoint* following = next < EditKeys().size() ? EditKeys()[next].get() : nullptr;
    if (linear || (previous == nullptr && following == nullptr)) {
        key->FlattenHandles();
    } else if (previous != nullptr && following != nullptr) {
        SplitSegment(SolveSegmentParameter(*previous, *following, frame), *previous, *key, *following, keepShape);
    } else if (previous != nullptr) {
        const double e = (frame - previous->GetFrame()) / 3.0;
        const double f = (value - previous->GetValue()) / 3.0;
        key->GetInHandle()->Set(frame - e, value - f);
        setOut(*previous, C2DPoint(previous->GetFrame() + e, previous->GetValue() + f));
    } else {
        const double e = (following->GetFrame() - frame) / 3.0;
        const double f = (following->GetValue() - value) / 3.0;
        key->GetOutHandle()->Set(frame + e, value + f);
        setIn(*following, C2DPoint(following->GetFrame() - e, following->GetValue() - f));
    }
    InsertAt(next, std::move(key));
    RenumberKeys();
}

void CSpline::RemoveKey(std::int16_t index) {
    if (EditKeys().empty() || index < EditKeys().front()->GetIndex() || index > EditKeys().back()->GetIndex()) return;
    const auto it = std::find_if(EditKeys().begin(), EditKeys().end(), [index](const auto& k) { return k->GetIndex() == index; });
    if (it == EditKeys().end()) return;
    const std::size_t at = static_cast<std::size_t>(it - EditKeys().begin());
    EraseAt(at);
    for (std::size_t k = at; k < EditKeys().size(); ++k) {
        CFunctionPoint& key = *EditKeys()[k];
        key.SetIndex(static_cast<std::int16_t>(key.GetIndex() - 1));
        key.SetInHandleId(static_cast<std::int16_t>(key.GetInHandleId() - 2));
        key.SetOutHandleId(static_cast<std::int16_t>(key.GetInHandleId() + 1));
    }
}

std::unique_ptr<CFunctionBase> CSpline::Clone(bool copyKeys) const {
    auto copy = std::make_unique<CSpline>(0.0f);
    copy->CopyFrom(*this, copyKeys);
    return copy;
}

void CSpline::CopyFrom(const CFunctionBase& source, bool copyKeys) {
    if (!BeginCopyFrom(source, copyKeys)) return;
    for (const auto& key : source.GetKeys()) {
        auto copy = std::make_unique<CSplinePoint>();
        copy->Assign(*key);
        const CUIControlPoint* in = key->GetInHandle();
        const CUIControlPoint* out = key->GetOutHandle();
        if (in != nullptr && out != nullptr) {
            *copy->GetInHandle() = *in;
            *copy->GetOutHandle() = *out;
        } else {
            copy->FlattenHandles();
        }
        EditKeys().push_back(std::move(copy));
    }
    SetDefaultValue(source.GetDefaultValue());
}

std::optional<double> CSpline::SetKeyValue(std::int16_t index, double value) {
    for (const auto& key : EditKeys()) {
        if (key->GetIndex() != index) continue;
        const double delta = value - key->GetValue();
        if (CUIControlPoint* in = key->GetInHandle()) in->y += delta;
        if (CUIControlPoint* out = key->GetOutHandle()) out->y += delta;
        key->SetValue(value);
        return key->GetFrame();
    }
    return std::nullopt;
}

std::unique_ptr<CFunctionPoint> CSpline::CreateKey() const {
    return std::make_unique<CSplinePoint>();
}

std::int16_t CSpline::CopyValueToFrame(double from, double to, bool createSourceKey) {
    const std::int16_t position = CFunctionBase::CopyValueToFrame(from, to, createSourceKey);
    const std::int16_t source = GetKeyIndexAt(from);
    const std::int16_t target = GetKeyIndexAt(to);
    if (source >= 0 && target >= 0) {
        const CFunctionPoint& s = *EditKeys()[static_cast<std::size_t>(source)];
        CFunctionPoint& t = *EditKeys()[static_cast<std::size_t>(target)];
        const C2DPoint shift = pointOf(t) - pointOf(s);
        setIn(t, inOf(s) + shift);
        setOut(t, outOf(s) + shift);
    }
    RenumberKeys();
    return position;
}
