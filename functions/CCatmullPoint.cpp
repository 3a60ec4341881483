#include "functions/CCatmullPoint.h"

#include "persistence/DB_Archive.h"

#include "platform/PR_Preferences.h"

#include <cmath>

CCatmullPoint::CCatmullPoint() {
    TakePreferences();
}

CCatmullPoint::CCatmullPoint(bool frameFixed, bool keyFrame) : C3DFunctionPoint(frameFixed, keyFrame) {
    TakePreferences();
}

void CCatmullPoint::TakePreferences() {
    const PR_Preferences& preferences = PR_Preferences::Instance();
    m_tension = static_cast<float>(preferences.GetTension());
    m_continuity = static_cast<float>(preferences.GetContinuity());
    m_bias = static_cast<float>(preferences.GetBias());
}

std::unique_ptr<C3DFunctionPoint> CCatmullPoint::Clone() const {
    return std::make_unique<CCatmullPoint>(*this);
}

void CCatmullPoint::Load(DB_Archive& archive) {
    C3DFunctionPoint::Load(archive);
    m_tension = archive.ReadFloat();
    m_continuity = archive.ReadFloat();
    m_bias = archive.ReadFloat();
}

void CCatmullPoint::Store(DB_Archive& archive) const {
    C3DFunctionPoint::Store(archive);
    archive.WriteFloat(m_tension);
    archive.WriteFloat(m_continuity);
    archive.WriteFloat(m_bias);
}

bool CCatmullPoint::IsFinite() const {
    return C3DFunctionPoint::IsFinite() && std::isfinite(m_tension) && std::isfinite(m_continuity) && std::isfinite(m_bias);
}
