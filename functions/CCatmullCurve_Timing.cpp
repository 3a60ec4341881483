// Motion paths: sampling, timing and evaluation.
//
// Sampling walks the segments between control points and places up to `resolution` samples
// on each (at most two per frame of the segment), skipping the stretches that a constant
// key holds. Timing then gives every sample a frame: a stretch runs from one key-frame point
// to the next; inside it the arc length travelled is mapped through the velocity function
// (percent of the path at each frame) to a frame, by inverting the function on its sampled
// form. The per-frame table then holds, for every whole frame from 0 to the last point, the
// position blended between the two samples around it by the velocity's progress, so that
// whole frames are read without evaluating any curve.
//
// Costs: sampling is linear in the samples; timing does one inversion (a binary search on the
// velocity's running maximum, then a short walk) per sample, and one table entry per frame.
#include "functions/CCatmullCurve.h"

#include "functions/CCatmullPoint.h"
#include "functions/CSplineTable.h"
#include "functions/CVelocityInverse.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A velocity change below this counts as none: the stretch is timed by arc length alone.
constexpr double kNoVelocityChange = 0.000001;

}  // namespace

// Stands in for a missing velocity function: progress equals the frame, so that timing
// follows arc length evenly.
class CCatmullCurve::EvenVelocity {
public:
    explicit EvenVelocity(const CFunctionBase* function) : m_function(function) {
        if (function == nullptr) return;
        m_inverse.emplace(*function);
        // A spline is read from its tables for the timing's many evaluations (same values).
        m_table = CSplineTable::For(*function);
    }
    [[nodiscard]] double At(double frame) const {
        if (m_table) return m_table->Evaluate(frame);
        return m_function != nullptr ? m_function->Evaluate(frame) : frame;
    }
    [[nodiscard]] double FrameOf(double value) const { return m_inverse ? m_inverse->FrameOf(value) : value; }

private:
    const CFunctionBase* m_function;
    std::optional<CVelocityInverse> m_inverse;
    std::optional<CSplineTable> m_table;
};

void CCatmullCurve::RetimeFreePoints(std::size_t key) {
    std::size_t end = key + 1;
    while (end + 1 < m_points.size() && !m_points[end]->IsKeyFrame()) ++end;
    double total = 0.0;
    for (std::size_t i = key + 1; i <= end; ++i) total += m_points[i - 1]->Distance(*m_points[i]);
    const double start = m_points[key]->GetFrame();
    const double span = m_points[end]->GetFrame() - start;
    double travelled = 0.0;
    for (std::size_t i = key + 1; i < end; ++i) {
        travelled += m_points[i - 1]->Distance(*m_points[i]);
        // Positions far enough apart to overflow the lengths count as no length.
        const double share = total > 0.0 && std::isfinite(total) ? travelled / total : 0.0;
        m_points[i]->SetFrame(start + share * span);
    }
}

std::vector<int> CCatmullCurve::Sample() {
    const std::size_t count = m_points.size();
    const int endFrame = GetEndFrame();
    m_curve.Clear();
    m_curve.Reserve(3 * (count + static_cast<std::size_t>(std::max(endFrame, 0))) + 1,
                    static_cast<std::size_t>(std::max(endFrame, 0)) + 1);
    std::vector<int> pointSamples;
    pointSamples.reserve(count + 1);
    int running = 0;
    if (count == 0 || m_points.front()->GetFrame() > 0.0) {
        m_curve.AppendSample(SampleAt(count == 0 ? m_defaultPosition : m_points.front()->GetPosition(), 0.0, true));
        pointSamples.push_back(0);
        running = 1;
    }
    if (count == 0) return pointSamples;
    const C3DFunctionPoint& first = *m_points.front();
    m_curve.AppendSample(SampleAt(first.GetPosition(), first.GetFrame(), first.IsConstant()));
    pointSamples.push_back(running);
    bool holding = false;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const C3DFunctionPoint& p0 = *m_points[i];
        const C3DFunctionPoint& p1 = *m_points[i + 1];
        if (p0.IsKeyFrame()) holding = p0.IsConstant();
        if (holding) {
            if (p1.IsKeyFrame()) {
                m_curve.AppendSample(SampleAt(p1.GetPosition(), 0.0, p1.IsConstant()));
                running += 1;
            }
            pointSamples.push_back(running);
            continue;
        }
        if (p0.IsKeyFrame() && !p1.IsKeyFrame()) RetimeFreePoints(i);
        const double steps = 2.0 * std::ceil(p1.GetFrame() - p0.GetFrame());
        const int n = static_cast<int>(std::min(static_cast<double>(m_resolution), steps));
        for (int k = 1; k < n; ++k) m_curve.AppendSample(SampleAt(SegmentPosition(i, static_cast<double>(k) / n), 0.0, false));
        m_curve.AppendSample(SampleAt(p1.GetPosition(), 0.0, p1.IsConstant()));
        running += std::max(n - 1, 0) + 1;
        pointSamples.push_back(running);
    }
    return pointSamples;
}

void CCatmullCurve::Time(const std::vector<int>& pointSamples) {
    const std::size_t count = m_points.size();
    const EvenVelocity velocity(GetVelocityFunction());
    int frame = 0;  // the next frame to receive a table entry
    std::size_t u = TimeLeadIn(pointSamples, frame);  // the stretch's first point in pointSamples
    std::vector<double> steps;
    std::size_t p = 0;
    while (count > 1 && p + 1 < count) {
        std::size_t q = p + 1;
        while (q + 1 < count && !m_points[q]->IsKeyFrame()) ++q;
        const C3DFunctionPoint& start = *m_points[p];
        if (start.IsKeyFrame() && start.IsConstant())
            TimeHeldStretch(p, q, pointSamples[u], frame);
        else
            TimeStretch(velocity, p, q, u, pointSamples, steps, frame);
        u += q - p;
        p = q;
    }
    if (count > 0) m_curve.GetSample(m_curve.GetSampleCount() - 1).frame = m_points.back()->GetFrame();
    // A path that ends before frame 0 still answers every frame: with its last sample.
    if (m_curve.GetEntryCount() == 0) {
        const int lastSample = m_curve.GetSampleCount() - 1;
        m_curve.AppendEntry(m_curve.GetSample(lastSample).position, lastSample, lastSample);
    }
}

void CCatmullCurve::AppendTimedEntry(const C3DPoint& position, int first, int second, int& frame) {
    m_curve.AppendEntry(position, first, second);
    ++frame;
}

std::size_t CCatmullCurve::TimeLeadIn(const std::vector<int>& pointSamples, int& frame) {
    const std::size_t count = m_points.size();
    if (count > 0 && m_points.front()->GetFrame() <= 0.0) {
        if (count != 1) return 0;
        AppendTimedEntry(m_curve.GetSample(pointSamples[0]).position, pointSamples[0], pointSamples[0], frame);
        return 1;
    }
    C3DSample& start = m_curve.GetSample(0);
    start.frame = 0.0;
    AppendTimedEntry(start.position, 0, 0, frame);
    if (count > 0) {
        const int whole = static_cast<int>(m_points.front()->GetFrame());
        while (frame < whole) AppendTimedEntry(start.position, 0, 0, frame);
        if (frame <= std::max(whole, 1)) AppendTimedEntry(m_points.front()->GetPosition(), 0, 1, frame);
    }
    return 1;
}

void CCatmullCurve::TimeHeldStretch(std::size_t p, std::size_t q, int k, int& frame) {
    const C3DFunctionPoint& start = *m_points[p];
    const double held = std::trunc(start.GetFrame());
    m_curve.GetSample(k).frame = held;
    // The skipped points take the key's whole frame, held between the stretch's ends so that
    // a key off a whole frame cannot break the order.
    for (std::size_t i = p + 1; i < q; ++i)
        m_points[i]->SetFrame(std::clamp(held, start.GetFrame(), m_points[q]->GetFrame()));
    const int endFrame = static_cast<int>(m_points[q]->GetFrame());
    const C3DPoint heldPosition = m_curve.GetSample(k).position;
    // A constant stretch ending on a key jumps to the key's sample; one that runs to a last
    // point that is no key holds to the end.
    const bool jumps = m_points[q]->IsKeyFrame() && k + 1 < m_curve.GetSampleCount();
    while (frame < endFrame) AppendTimedEntry(heldPosition, k, k, frame);
    if (frame == endFrame) {
        if (jumps)
            AppendTimedEntry(m_points[q]->GetPosition(), k + 1, k + 1, frame);
        else
            AppendTimedEntry(heldPosition, k, k, frame);
    }
    if (jumps) m_curve.GetSample(k + 1).frame = m_points[q]->GetFrame();
}

void CCatmullCurve::TimeStretch(const EvenVelocity& velocity, std::size_t p, std::size_t q, std::size_t u,
                                const std::vector<int>& pointSamples, std::vector<double>& steps, int& frame) {
    const std::size_t segments = q - p;
    const C3DFunctionPoint& start = *m_points[p];
    const int k = pointSamples[u];
    const int last = pointSamples[u + segments];
    const double g0 = std::trunc(start.GetFrame());
    const double g1 = std::trunc(m_points[q]->GetFrame());
    const double span = g1 - g0;
    const double va = velocity.At(g0);
    const double dv = velocity.At(g1) - va;
    double length = 0.0;
    // The steps between samples, kept for the travelled length below.
    steps.clear();
    for (int j = k + 1; j <= last; ++j) {
        steps.push_back(m_curve.GetSample(j).position.Distance(m_curve.GetSample(j - 1).position));
        length += steps.back();
    }
    m_curve.GetSample(k).frame = g0;
    double travelled = 0.0;
    std::size_t nextPoint = u + 1;
    // The velocity at the previous sample's frame: each sample's is the next one's start.
    auto atPrevious = static_cast<float>(velocity.At(g0));
    const float startZ = m_curve.GetSample(k).position.z;
    for (int j = k + 1; j <= last; ++j) {
        const C3DSample& previous = m_curve.GetSample(j - 1);
        C3DSample& sample = m_curve.GetSample(j);
        travelled += steps[static_cast<std::size_t>(j - k - 1)];
        double e = 1.0;
        if (j != last && span != 0.0 && length > 0.0) {
            e = travelled / length;
            if (dv > kNoVelocityChange) e = (velocity.FrameOf(va + e * dv) - g0) / span;
            e = e >= 0.0 ? std::min(e, 1.0) : 0.0;  // also when lengths overflowed to no number
        }
        // A velocity that falls somewhere is inverted at its first rise: the frames are kept
        // from running backwards.
        const double mj = std::max(g0 + e * span, previous.frame);
        sample.frame = mj;
        if (nextPoint < u + segments && pointSamples[nextPoint] == j) {
            m_points[p + (nextPoint - u)]->SetFrame(std::clamp(mj, start.GetFrame(), m_points[q]->GetFrame()));
            ++nextPoint;
        }
        const float a = atPrevious;
        const auto b = static_cast<float>(velocity.At(mj));
        atPrevious = b;
        while (frame <= mj) {
            C3DPoint position;
            if (a == b) {
                position = frame == mj ? sample.position : previous.position;
            } else {
                const double w = (velocity.At(frame) - a) / (b - a);
                position = C3DPoint::Lerp(previous.position, sample.position, w);
            }
            if (m_constantZ && frame < mj) position.z = start.z;
            AppendTimedEntry(position, j - 1, j, frame);
        }
    }
    if (m_constantZ)
        for (int j = k + 1; j < last; ++j) m_curve.GetSample(j).position.z = startZ;
}

void CCatmullCurve::Rebuild(bool force) {
    if (!m_dirty && !force) return;
    const std::vector<int> pointSamples = Sample();
    Time(pointSamples);
    m_dirty = false;
}

C3DPoint CCatmullCurve::Evaluate(double x, C3DPoint* first, C3DPoint* second) {
    auto both = [&](const C3DPoint& p) {
        if (first != nullptr) *first = p;
        if (second != nullptr) *second = p;
        return p;
    };
    if (m_points.empty()) {
        both(C3DPoint());
        return m_defaultPosition;
    }
    if (x < m_points.front()->GetFrame()) return both(m_points.front()->GetPosition());
    if (x >= m_points.back()->GetFrame()) return both(m_points.back()->GetPosition());
    if (m_dirty) {
        for (const auto& point : m_points)
            if (point->IsKeyFrame() && point->GetFrame() == x) return point->GetPosition();
        Rebuild(false);
    }
    if (x == std::floor(x)) return m_curve.GetEntryPosition(static_cast<int>(x));
    const int lo = static_cast<int>(std::floor(x));
    const int i = m_curve.GetEntryFirstSample(std::clamp(lo, 0, m_curve.GetEntryCount() - 1));
    const int k = m_curve.GetEntrySecondSample(std::clamp(lo + 1, 0, m_curve.GetEntryCount() - 1));
    if (i == k || i == k - 1)
        return C3DPoint::Lerp(m_curve.GetEntryPosition(lo), m_curve.GetEntryPosition(lo + 1), x - lo);
    for (int j = std::max(i + 1, 1); j <= k && j < m_curve.GetSampleCount(); ++j) {
        const C3DSample& after = m_curve.GetSample(j);
        if (!(x < after.frame)) continue;
        const C3DSample& before = m_curve.GetSample(j - 1);
        const double span = after.frame - before.frame;
        if (span <= 0.0) return after.position;
        return C3DPoint::Lerp(before.position, after.position, (x - before.frame) / span);
    }
    return m_curve.GetEntryPosition(static_cast<int>(x));
}
