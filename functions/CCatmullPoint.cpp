/*
 * Builds, clones, loads and stores a path point that adds three float parameters to the common
 * point data. The constructors defined here fill the parameters from the preferences, and Load
 * then overwrites them with the archived values. Load and Store must agree on the order of the
 * fields, since the record is read back purely by position.
 */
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
    // Archives below kConstantVersion hold the common part in the base class's own form, so the
    // base reads it and only the three floats follow.
    if (archive.GetVersion() < kConstantVersion) {
        C3DFunctionPoint::Load(archive);
        archive.ReadValues(m_tension, m_continuity, m_bias);
        return;
    }
    // The common record and the three parameters in one run.
    float px = 0;
    float py = 0;
    float pz = 0;
    std::int16_t index = 0;
    double frame = 0;
    bool frameFixed = false;
    bool keyFrame = false;
    bool constant = false;
    archive.ReadValues(px, py, pz, index, frame, frameFixed, keyFrame, constant, m_tension, m_continuity, m_bias);
    C3DPoint::Set(px, py, pz);
    SetIndex(index);
    SetFrame(frame);
    SetFrameFixedFlag(frameFixed);
    SetKeyFrameFlag(keyFrame);
    SetConstant(constant);
}

void CCatmullPoint::Store(DB_Archive& archive) const {
    // The newest layout is written without a version check, in the same order in which the single
    // ReadValues call of Load takes it.
    archive.WriteValues(x, y, z, GetIndex(), GetFrame(), IsFrameFixed(), IsKeyFrame(), IsConstant(), m_tension,
                        m_continuity, m_bias);
}

bool CCatmullPoint::IsFinite() const {
    return C3DFunctionPoint::IsFinite() && std::isfinite(m_tension) && std::isfinite(m_continuity) && std::isfinite(m_bias);
}
