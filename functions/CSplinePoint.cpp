/*
 * Keeps a key and its two Bezier handles together through copying, moving, saving and loading.
 * Because handles are absolute positions, moving a key must shift them too, and a tangent becomes
 * two points placed symmetrically about the key. Storing narrows coordinates to float, so a reload
 * can lose precision.
 */
#include "functions/CSplinePoint.h"

#include "persistence/DB_Archive.h"

namespace {

// A tangent whose frame component is at most this is used as it is, not scaled to one frame:
// a (nearly) vertical tangent would otherwise give handles of huge value offsets.
constexpr double kSteepTangentFrame = 0.03;

}  // namespace

std::unique_ptr<CFunctionPoint> CSplinePoint::Clone() const {
    return std::make_unique<CSplinePoint>(*this);
}

void CSplinePoint::Offset(double frameOffset, double valueOffset, double scale) {
    CFunctionPoint::Offset(frameOffset, valueOffset, scale);
    for (CUIControlPoint* handle : {&m_outHandle, &m_inHandle}) {
        handle->x += frameOffset;
        // The two cases exclude each other: with scale 2 and valueOffset 3, a handle at value 4
        // goes to 8 and the offset is not applied to it.
        if (scale == 1.0)
            handle->y += valueOffset;
        else
            handle->y *= scale;
    }
}

void CSplinePoint::Load(DB_Archive& archive) {
    if (archive.GetVersion() < kHoldVersion) {
        CFunctionPoint::Load(archive);
        m_outHandle.Load(archive);
        m_inHandle.Load(archive);
        return;
    }
    // The common record and both handles in one run.
    float frame = 0;
    float value = 0;
    std::int16_t reserved = 0;
    std::int16_t index = 0;
    bool hold = false;
    float outX = 0;
    float outY = 0;
    std::int16_t outTag = 0;
    float inX = 0;
    float inY = 0;
    std::int16_t inTag = 0;
    // The order and types must match the WriteValues call in Store, out-handle before in-handle,
    // or the fields are read shifted.
    archive.ReadValues(frame, value, reserved, index, hold, outX, outY, outTag, inX, inY, inTag);
    C2DPoint::Set(frame, value);
    SetReserved(reserved);
    SetIndex(index);
    SetHold(hold);
    m_outHandle = CUIControlPoint(outX, outY, outTag);
    m_inHandle = CUIControlPoint(inX, inY, inTag);
}

void CSplinePoint::Store(DB_Archive& archive) const {
    archive.WriteValues(static_cast<float>(x), static_cast<float>(y), GetReserved(), GetIndex(), IsHold(),
                        static_cast<float>(m_outHandle.x), static_cast<float>(m_outHandle.y), m_outHandle.GetTag(),
                        static_cast<float>(m_inHandle.x), static_cast<float>(m_inHandle.y), m_inHandle.GetTag());
}

void CSplinePoint::Set(double frame, double value, C2DPoint tangent) {
    CFunctionPoint::Set(frame, value, tangent);
    C2DPoint d = tangent;
    // Negating both components keeps the slope while putting the in-handle at or before the key:
    // (-2, 4) becomes (2, -4), then (1, -2) below. The steepness test also keeps a zero frame
    // component from being a divisor.
    if (d.x < 0.0) d = C2DPoint(-d.x, -d.y);
    if (d.x > kSteepTangentFrame) d = C2DPoint(1.0, d.y / d.x);
    m_inHandle.Set(frame - d.x, value - d.y);
    m_outHandle.Set(frame + d.x, value + d.y);
}

void CSplinePoint::FlattenHandles() noexcept {
    m_inHandle.Set(x, y);
    m_outHandle.Set(x, y);
}
