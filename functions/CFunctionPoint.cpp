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
    if (valueOffset == 0.0)
        y *= scale;
    else
        y += valueOffset;
}

void CFunctionPoint::Load(DB_Archive& archive) {
    C2DPoint::Load(archive);
    m_reserved = archive.ReadInt16();
    m_index = archive.ReadInt16();
    m_hold = archive.GetVersion() >= kHoldVersion ? archive.ReadBool() : false;
}

void CFunctionPoint::Store(DB_Archive& archive) const {
    C2DPoint::Store(archive);
    archive.WriteInt16(m_reserved);
    archive.WriteInt16(m_index);
    archive.WriteBool(m_hold);
}

void CFunctionPoint::Set(double frame, double value, C2DPoint) {
    x = frame;
    y = value;
}
