/*
 * Copies, shifts and archives a key's common fields. Load and Store must keep the same field
 * order, and frame and value pass through 32-bit floats, so precision beyond that is lost in a
 * round trip.
 */
#include "functions/CFunctionPoint.h"

#include "persistence/DB_Archive.h"

std::size_t CFunctionPoint::GetSizeEstimate() const {
    return sizeof(CFunctionPoint);
}

std::unique_ptr<CFunctionPoint> CFunctionPoint::Clone() const {
    return std::make_unique<CFunctionPoint>(*this);
}

void CFunctionPoint::Assign(const CFunctionPoint& other) {
    x = other.x;
    y = other.y;
    m_reserved = other.m_reserved;
    m_index = other.m_index;
    m_hold = other.m_hold;
}

void CFunctionPoint::Offset(double frameOffset, double valueOffset, double scale) {
    x += frameOffset;
    // With value 10 and scale 2, a valueOffset of 5 gives 15 and one of 0 gives 20.
    if (valueOffset == 0.0)
        y *= scale;
    else
        y += valueOffset;
}

void CFunctionPoint::Load(DB_Archive& archive) {
    float frame = 0;
    float value = 0;
    if (archive.GetVersion() >= kHoldVersion) {
        archive.ReadValues(frame, value, m_reserved, m_index, m_hold);
    } else {
        archive.ReadValues(frame, value, m_reserved, m_index);
        m_hold = false;
    }
    // The qualifier is needed because the three-argument Set hides the base's.
    C2DPoint::Set(frame, value);
}

void CFunctionPoint::Store(DB_Archive& archive) const {
    archive.WriteValues(static_cast<float>(x), static_cast<float>(y), m_reserved, m_index, m_hold);
}

void CFunctionPoint::Set(double frame, double value, C2DPoint) {
    x = frame;
    y = value;
}
