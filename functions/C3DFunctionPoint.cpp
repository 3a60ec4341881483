#include "functions/C3DFunctionPoint.h"

#include "persistence/DB_Archive.h"

#include <cmath>

std::unique_ptr<C3DFunctionPoint> C3DFunctionPoint::Clone() const {
    return std::make_unique<C3DFunctionPoint>(*this);
}

void C3DFunctionPoint::Load(DB_Archive& archive) {
    C3DPoint::Load(archive);
    m_index = archive.ReadInt16();
    m_frame = archive.ReadDouble();
    m_frameFixed = archive.ReadBool();
    m_keyFrame = archive.ReadBool();
    m_constant = archive.GetVersion() >= kConstantVersion ? archive.ReadBool() : false;
}

void C3DFunctionPoint::Store(DB_Archive& archive) const {
    C3DPoint::Store(archive);
    archive.WriteInt16(m_index);
    archive.WriteDouble(m_frame);
    archive.WriteBool(m_frameFixed);
    archive.WriteBool(m_keyFrame);
    archive.WriteBool(m_constant);
}

bool C3DFunctionPoint::IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}
