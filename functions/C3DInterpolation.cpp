/*
 * Keeps a path of straight stretches between points in ascending frame order and derives the
 * sampled form from them. Evaluation reads the points themselves, not the samples, so its answers
 * do not depend on a rebuild. Inserting or moving a point rebuilds at once, whereas rescaling only
 * marks the path dirty and leaves the samples as they were.
 */
#include "functions/C3DInterpolation.h"

#include "functions/C3DInterpolationPoint.h"

#include <algorithm>
#include <cmath>

namespace {

std::unique_ptr<C3DInterpolationPoint> pointAt(std::int16_t frame, const C3DPoint& position, std::int16_t index) {
    auto point = std::make_unique<C3DInterpolationPoint>();
    point->SetPosition(position);
    point->SetFrame(frame);
    point->SetIndex(index);
    return point;
}

}  // namespace

C3DInterpolation::C3DInterpolation(const C3DPoint& defaultPosition, std::int16_t frame, const C3DPoint& position)
    : C3DFunction(defaultPosition) {
    m_resolution = 1;
    m_points.push_back(pointAt(frame, position, 0));
    // Called from a constructor, this runs this class's own Rebuild even if a derived class
    // overrides it.
    Rebuild(true);
}

C3DInterpolation::C3DInterpolation(const C3DPoint& defaultPosition, std::int16_t frame0, const C3DPoint& position0,
                                   std::int16_t frame1, const C3DPoint& position1, bool spare)
    : C3DFunction(defaultPosition, spare) {
    m_resolution = 1;
    m_points.push_back(pointAt(frame0, position0, 0));
    m_points.push_back(pointAt(frame1, position1, 1));
    Rebuild(true);
}

std::unique_ptr<C3DFunction> C3DInterpolation::Clone(bool withPoints) const {
    auto copy = std::make_unique<C3DInterpolation>();
    if (withPoints) copy->CopyFrom(*this);
    return copy;
}

void C3DInterpolation::CopyFrom(const C3DFunction& other) {
    CopyBaseFrom(other);
}

std::unique_ptr<C3DFunctionPoint> C3DInterpolation::NewPoint() const {
    return std::make_unique<C3DInterpolationPoint>();
}

C3DPoint C3DInterpolation::Evaluate(double x, C3DPoint*, C3DPoint*) {
    if (m_points.empty()) return m_defaultPosition;
    if (x <= m_points.front()->GetFrame()) return m_points.front()->GetPosition();
    if (x >= m_points.back()->GetFrame()) return m_points.back()->GetPosition();
    // With x strictly between the end frames, some point at or after x exists, so the search stops
    // inside the list.
    std::size_t q = 1;
    while (q < m_points.size() && m_points[q]->GetFrame() < x) ++q;
    // The exact match must come before the constant test: a constant point holds up to the next
    // point's frame, and at that frame the path has already jumped.
    if (m_points[q]->GetFrame() == x) return m_points[q]->GetPosition();
    const C3DFunctionPoint& p = *m_points[q - 1];
    if (p.GetFrame() == x || p.IsConstant()) return p.GetPosition();
    const C3DFunctionPoint& n = *m_points[q];
    // For points at frames 10 and 20, x = 12.5 gives 2.5 / 10 = 0.25: three quarters of p and one
    // quarter of n.
    return C3DPoint::Lerp(p.GetPosition(), n.GetPosition(), (x - p.GetFrame()) / (n.GetFrame() - p.GetFrame()));
}

void C3DInterpolation::Rebuild(bool) {
    m_curve.Clear();
    // The samples have to cover frame 0: an empty path gets the default position there, and a path
    // starting later gets its first point's position.
    if (m_points.empty()) {
        m_curve.AppendSample(SampleAt(m_defaultPosition, 0.0, false));
    } else if (m_points.front()->GetFrame() > 0.0) {
        m_curve.AppendSample(SampleAt(m_points.front()->GetPosition(), 0.0, false));
    }
    for (const auto& point : m_points) m_curve.AppendSample(SampleAt(point->GetPosition(), point->GetFrame(), point->IsConstant()));
    const int n = m_curve.GetSampleCount();
    // Entries go by sample here, not by frame. Each names its own sample and the next, and the
    // last repeats the final pair: three samples give 0-1, 1-2, 1-2.
    for (int j = 0; j + 1 < n; ++j) m_curve.AppendEntry(m_curve.GetSample(j), j, j + 1);
    m_curve.AppendEntry(m_curve.GetSample(n - 1), n - 2, n - 1);
    m_dirty = false;
}

void C3DInterpolation::InsertPoint(C3DPointInsertion& record) {
    const double f = record.frame;
    // Written as a negated comparison so that a frame that is not a number is turned away too.
    if (!(f >= 0.0) || !std::isfinite(f) || m_points.size() >= kMaxPoints || FindPointAtFrame(f) != -1) return;
    std::size_t at = 0;
    while (at < m_points.size() && m_points[at]->GetFrame() < f) ++at;
    if (record.check) {
        const C3DPoint here = Evaluate(f);
        const C3DPoint& p = record.position;
        // The comparison is strict, so with a tolerance of 0 the point goes in even where the path
        // already passes exactly through it.
        if (std::abs(here.x - p.x) < record.tolerance && std::abs(here.y - p.y) < record.tolerance &&
            std::abs(here.z - p.z) < record.tolerance)
            return;
    }
    auto point = std::make_unique<C3DInterpolationPoint>();
    point->SetPosition(record.position);
    const std::int16_t index = IndexForInsertAt(at);
    point->SetIndex(index);
    point->SetFrame(f);
    point->SetConstant(record.constant);
    record.index = index;
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), std::move(point));
    // Later points are raised by one from their own index rather than numbered by place, so gaps
    // in the numbering survive.
    for (std::size_t i = at + 1; i < m_points.size(); ++i)
        m_points[i]->SetIndex(static_cast<std::int16_t>(m_points[i]->GetIndex() + 1));
    Rebuild(true);
}

double C3DInterpolation::SetPointPosition(std::int16_t index, const C3DPoint& position) {
    for (const auto& point : m_points) {
        if (point->GetIndex() != index) continue;
        point->SetPosition(position);
        Rebuild(true);
        return point->GetFrame();
    }
    return -1.0;
}

void C3DInterpolation::RescaleFrames(int length) {
    if (m_points.size() < 2) return;
    const int d = static_cast<int>(m_points.back()->GetFrame());
    // A path whose last point lies below frame 1 has no span to stretch.
    if (length == d + 1 || length < 2 || d <= 0) return;
    // Frames 0, 3, 4, 9 with length 4 give the ratio 3 / 9: 3 and 4 both round to 1, the last
    // becomes 3, and the merge below leaves 0, 1, 3. The first point is not scaled.
    const double ratio = static_cast<double>(length - 1) / d;
    for (std::size_t i = 1; i + 1 < m_points.size(); ++i)
        m_points[i]->SetFrame(std::min(std::floor(ratio * m_points[i]->GetFrame() + 0.5), static_cast<double>(length - 1)));
    m_points.back()->SetFrame(length - 1);
    std::size_t i = 0;
    // After an erase i stays put, so a run of several points on one frame shrinks to its first,
    // even if the run includes the path's last point.
    while (i + 1 < m_points.size()) {
        if (m_points[i]->GetFrame() == m_points[i + 1]->GetFrame())
            m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i + 1));
        else
            ++i;
    }
    Renumber();
    m_dirty = true;
}
