#include "scene/AS_BaseLevelElement.h"

#include "persistence/DB_Archive.h"

namespace {

constexpr double kNeutralScale = 1.0;

void storePoint(DB_Archive& archive, const AS_BaseLevelElement::Point3& point) {
    for (const float value : point) archive.WriteFloat(value);
}

AS_BaseLevelElement::Point3 loadPoint(DB_Archive& archive) {
    AS_BaseLevelElement::Point3 point{};
    for (float& value : point) value = archive.ReadFloat();
    return point;
}

}  // namespace

AS_BaseLevelElement::AS_BaseLevelElement(AS_CommonLevel* content, std::int32_t id, std::int32_t kind)
    : AS_ClonableLevel(content, id, kind) {}

void AS_BaseLevelElement::StoreElementBlock(DB_Archive& archive) const {
    storePoint(archive, Point3{});
    storePoint(archive, m_rotationPivot);
    storePoint(archive, m_scalePivot);
    storePoint(archive, m_thirdPivot);
    archive.WriteInt32(0);
    archive.WriteDouble(0.0).WriteDouble(kNeutralScale).WriteDouble(kNeutralScale);
    archive.WriteInt32(m_compositingMode);
    archive.WriteBool(false);
}

void AS_BaseLevelElement::LoadElementBlock(DB_Archive& archive) {
    (void)loadPoint(archive);
    const Point3 rotationPivot = loadPoint(archive);
    const Point3 scalePivot = loadPoint(archive);
    const Point3 thirdPivot = loadPoint(archive);
    (void)archive.ReadInt32();
    (void)archive.ReadDouble();
    (void)archive.ReadDouble();
    (void)archive.ReadDouble();
    const std::int32_t mode = archive.ReadInt32();
    (void)archive.ReadBool();
    m_rotationPivot = rotationPivot;
    m_scalePivot = scalePivot;
    m_thirdPivot = thirdPivot;
    m_compositingMode = mode;
}

void AS_BaseLevelElement::CopyElementFieldsTo(AS_BaseLevelElement& other) const {
    other.m_rotationPivot = m_rotationPivot;
    other.m_scalePivot = m_scalePivot;
    other.m_compositingMode = m_compositingMode;
}
