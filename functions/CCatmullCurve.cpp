/*
 * Edits the control points of a motion path and computes positions on its curved segments. Changes
 * to points mark the path dirty instead of rebuilding it, so several edits can share one later
 * rebuild, which also re-times the points between keys. An insertion that first checks the
 * existing path is the exception, since evaluating may rebuild on the spot.
 */
#include "functions/CCatmullCurve.h"

#include "functions/CCatmullPoint.h"

#include "persistence/DB_Archive.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

std::unique_ptr<CCatmullPoint> keyPoint(std::int16_t frame, const C3DPoint& position, std::int16_t index) {
    auto point = std::make_unique<CCatmullPoint>(true, true);
    point->SetPosition(position);
    point->SetFrame(frame);
    point->SetIndex(index);
    return point;
}

}  // namespace

CCatmullCurve::CCatmullCurve(const C3DPoint& defaultPosition, VelocityLink velocity)
    : C3DFunction(defaultPosition), m_velocity(velocity) {}

CCatmullCurve::CCatmullCurve(const C3DPoint& defaultPosition, std::int16_t frame, const C3DPoint& position,
                             VelocityLink velocity)
    : C3DFunction(defaultPosition), m_velocity(velocity) {
    m_points.push_back(keyPoint(frame, position, 0));
}

CCatmullCurve::CCatmullCurve(const C3DPoint& defaultPosition, std::int16_t frame0, const C3DPoint& position0,
                             std::int16_t frame1, const C3DPoint& position1, VelocityLink velocity, bool spare)
    : C3DFunction(defaultPosition, spare), m_velocity(velocity) {
    m_points.push_back(keyPoint(frame0, position0, 0));
    m_points.push_back(keyPoint(frame1, position1, 1));
}

std::unique_ptr<C3DFunction> CCatmullCurve::Clone(bool withPoints) const {
    auto copy = std::make_unique<CCatmullCurve>();
    if (withPoints) {
        // The copy reads its velocity from the same owner as this path, so a copy meant for
        // another owner has to be linked again. Without points it gets no link at all, while
        // resolution and the constant-Z flag are carried over either way.
        copy->m_velocity = m_velocity;
        copy->CopyFrom(*this);
    }
    copy->m_resolution = m_resolution;
    copy->m_constantZ = m_constantZ;
    copy->m_dirty = true;
    return copy;
}

void CCatmullCurve::CopyFrom(const C3DFunction& other) {
    CopyBaseFrom(other);
}

const CFunctionBase* CCatmullCurve::GetVelocityFunction() const {
    // Both the link and the pointer it leads to may be null. Because the owner's pointer is read
    // afresh on each call, the owner can replace its function without linking again, but that
    // pointer must stay in place while it is linked.
    return m_velocity != nullptr ? m_velocity->get() : nullptr;
}

void CCatmullCurve::SetConstantZ(bool on) {
    m_constantZ = on;
    // The flag takes effect while samples and table are being filled, so it shows only after a
    // rebuild.
    m_dirty = true;
}

void CCatmullCurve::SetPointConstant(std::int16_t index, bool constant) {
    const int at = PositionOfIndex(index);
    if (at >= 0) m_points[static_cast<std::size_t>(at)]->SetConstant(constant);
    m_dirty = true;
}

std::unique_ptr<C3DFunctionPoint> CCatmullCurve::NewPoint() const {
    return std::make_unique<CCatmullPoint>();
}

void CCatmullCurve::LoadOwnFields(DB_Archive& archive) {
    // Records of these versions hold a double here. It is read and dropped so that reading goes on
    // at the right place.
    if (archive.GetVersion() < kResolutionVersion) (void)archive.ReadDouble();
    m_constantZ = archive.GetVersion() >= kConstantZVersion ? archive.ReadBool() : false;
}

void CCatmullCurve::StoreOwnFields(DB_Archive& archive) const {
    archive.WriteBool(m_constantZ);
}

double CCatmullCurve::SetPointPosition(std::int16_t index, const C3DPoint& position) {
    C3DFunctionPoint* point = GetPoint(index);
    if (point == nullptr) return -1.0;
    point->SetPosition(position);
    m_dirty = true;
    // This is the frame before any rebuild; a point that is not a key may be given another one
    // when the path is next timed.
    return point->GetFrame();
}

void CCatmullCurve::InsertPoint(C3DPointInsertion& record) {
    // Unlike the pivot path, this one accepts negative frames.
    if (m_points.size() >= kMaxPoints || !std::isfinite(record.frame)) return;
    if (FindPointAtFrame(record.frame) != -1) return;
    if (record.check) {
        const C3DPoint here = Evaluate(record.frame);
        const C3DPoint& p = record.position;
        if (std::abs(here.x - p.x) < record.tolerance && std::abs(here.y - p.y) < record.tolerance &&
            std::abs(here.z - p.z) < record.tolerance)
            return;
    }
    // The place is found after the check: evaluating rebuilds the path, which re-times the
    // free points.
    std::size_t at = 0;
    while (at < m_points.size() && m_points[at]->GetFrame() <= record.frame) {
        // The frame is tested a second time because the re-timing may have moved a free point onto
        // it since the first test.
        if (m_points[at]->GetFrame() == record.frame) return;
        ++at;
    }
    auto point = std::make_unique<CCatmullPoint>(false, record.keyFrame);
    point->SetPosition(record.position);
    const std::int16_t index = IndexForInsertAt(at);
    point->SetIndex(index);
    point->SetFrame(record.frame);
    point->SetConstant(record.constant);
    record.index = index;
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), std::move(point));
    for (std::size_t i = at + 1; i < m_points.size(); ++i)
        m_points[i]->SetIndex(static_cast<std::int16_t>(m_points[i]->GetIndex() + 1));
    m_dirty = true;
}

void CCatmullCurve::SetFromPositions(const std::vector<C3DPoint>& positions, int firstFrame, VelocityLink velocity) {
    m_points.clear();
    m_velocity = velocity;
    const std::size_t count = std::min(positions.size(), kMaxPoints);
    for (std::size_t i = 0; i < count; ++i) {
        // The end is judged by the capped count, so when positions are cut off, the last one kept
        // is the end point. Three positions from frame 5 land on 5, 6 and 7, and only the middle
        // one gets the zero parameters.
        const bool end = i == 0 || i + 1 == count;
        auto point = end ? std::make_unique<CCatmullPoint>(true, true) : std::make_unique<CCatmullPoint>(true, true, 0.0f, 0.0f, 0.0f);
        point->SetIndex(static_cast<std::int16_t>(i));
        point->SetPosition(positions[i]);
        point->SetFrame(static_cast<double>(firstFrame) + static_cast<double>(i));
        m_points.push_back(std::move(point));
    }
    m_dirty = true;
    Renumber();
}

C3DPoint CCatmullCurve::SegmentPosition(std::size_t i, double s) const {
    const C3DFunctionPoint& p0 = *m_points[i];
    const C3DFunctionPoint& p1 = *m_points[i + 1];
    // At either end of the path the missing neighbour is the end point itself, which makes the
    // tangent there zero. Two points alone therefore give a straight line eased at both ends:
    // coordinates 0 and 8 at s = 0.25 give 1.25, not 2.
    const C3DFunctionPoint& pm = i > 0 ? *m_points[i - 1] : p0;
    const C3DFunctionPoint& p2 = i + 2 < m_points.size() ? *m_points[i + 2] : p1;
    const double chord = p0.Distance(p1);
    const double before = pm.Distance(p0);
    const double after = p1.Distance(p2);
    // The shorter side weighs more: before = 1 and chord = 3 give o = 0.75 for the incoming
    // difference and 0.25 for the outgoing one. The test avoids dividing zero by zero when points
    // coincide.
    const double o = chord + before != 0.0 ? chord / (chord + before) : 0.0;
    const double t = after + chord != 0.0 ? after / (after + chord) : 0.0;
    auto tcb = [](const C3DFunctionPoint& p) {
        // The list holds base-class points, so one of another kind is treated as having all three
        // parameters 0.
        if (const auto* c = dynamic_cast<const CCatmullPoint*>(&p)) return std::array<double, 3>{c->GetTension(), c->GetContinuity(), c->GetBias()};
        return std::array<double, 3>{0.0, 0.0, 0.0};
    };
    const auto [t0, c0, b0] = tcb(p0);
    const auto [t1, c1, b1] = tcb(p1);
    // These weights serve all three coordinates. With zero parameters and equal chords each is
    // 0.5, so the start tangent is (q1 - m) / 2.
    const double a0 = (1 - t0) * (1 + c0) * (1 + b0) * o;
    const double a1 = (1 - t0) * (1 - c0) * (1 - b0) * (1 - o);
    const double e0 = (1 - t1) * (1 - c1) * (1 + b1) * t;
    const double e1 = (1 - t1) * (1 + c1) * (1 - b1) * (1 - t);
    auto coordinate = [&](double m, double q0, double q1, double q2) {
        const double d0 = a0 * (q0 - m) + a1 * (q1 - q0);
        const double d1 = e0 * (q1 - q0) + e1 * (q2 - q1);
        const double a = 2 * q0 - 2 * q1 + d0 + d1;
        const double b = -3 * q0 + 3 * q1 - 2 * d0 - d1;
        // The cubic gives q0 at s = 0 and, as a + b + d0 equals q1 - q0, reaches q1 at s = 1 apart
        // from rounding.
        return static_cast<float>(((a * s + b) * s + d0) * s + q0);
    };
    return {coordinate(pm.x, p0.x, p1.x, p2.x), coordinate(pm.y, p0.y, p1.y, p2.y), coordinate(pm.z, p0.z, p1.z, p2.z)};
}
