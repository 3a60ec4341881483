/*
 * Copies a path point, tests its coordinates, and moves its record to and from an archive in one
 * fixed order: position, index, frame, then flags.
 */
#include "functions/C3DFunctionPoint.h"

#include "persistence/DB_Archive.h"

#include <cmath>

std::unique_ptr<C3DFunctionPoint> C3DFunctionPoint::Clone() const {
    return std::make_unique<C3DFunctionPoint>(*this);
}

void C3DFunctionPoint::Load(DB_Archive& archive) {
    float px = 0;
    float py = 0;
    float pz = 0;
    if (archive.GetVersion() >= kConstantVersion) {
        archive.ReadValues(px, py, pz, m_index, m_frame, m_frameFixed, m_keyFrame, m_constant);
    } else {
        archive.ReadValues(px, py, pz, m_index, m_frame, m_frameFixed, m_keyFrame);
        // Older records end at the key-frame flag, so the member is reset here lest a reused
        // object keep its earlier value.
        m_constant = false;
    }
    C3DPoint::Set(px, py, pz);
}

void C3DFunctionPoint::Store(DB_Archive& archive) const {
    archive.WriteValues(x, y, z, m_index, m_frame, m_frameFixed, m_keyFrame, m_constant);
}

bool C3DFunctionPoint::IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}
