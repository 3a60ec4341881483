/*
 * Builds an element's matrices from its animated peg values plus its own offsets, factors and
 * pivots, and reads and writes that state in archives and drag data. GetPlacement is the common
 * first step: it adds the offsets to the animated position and rotation, and the matrix methods
 * pass its result on with the two pivots. Scene archives carry the shared peg as a reference,
 * while drag data carries the peg's drag form followed by the peg fields. Each load must read in
 * the order its store wrote, under the same version test.
 */
#include "scene/AS_BaseLevelElement.h"

#include "scene/AS_LevelMatrix.h"

#include "persistence/DB_Archive.h"

namespace {

constexpr double kNeutralScale = 1.0;
// The name of every element's own shared peg.
constexpr char16_t kElementPegName[] = u"Animated Element Peg";

void storePoint(DB_Archive& archive, const AS_BaseLevelElement::Point3& point) {
    for (const float value : point) archive.WriteFloat(value);
}

AS_BaseLevelElement::Point3 loadPoint(DB_Archive& archive) {
    AS_BaseLevelElement::Point3 point{};
    for (float& value : point) value = archive.ReadFloat();
    return point;
}

[[nodiscard]] C3DPoint toPoint(const AS_BaseLevelElement::Point3& point) { return {point[0], point[1], point[2]}; }

}  // namespace

AS_BaseLevelElement::AS_BaseLevelElement(AS_CommonLevel* content, std::int32_t id, std::int32_t kind)
    : AS_BaseLevelElement(content, id, kind, nullptr) {}

// The id goes to both the level and its shared peg. Both branches create a peg, so a new element
// never starts without one, and the methods below use m_sharedPeg without a null test.
AS_BaseLevelElement::AS_BaseLevelElement(AS_CommonLevel* content, std::int32_t id, std::int32_t kind,
                                         const AS_CommonPegLevel* templatePeg)
    : AS_ClonableLevel(content, id, kind),
      m_sharedPeg(templatePeg != nullptr ? new AS_CommonPegLevel(kElementPegName, id, *templatePeg)
                                         : new AS_CommonPegLevel(kElementPegName, id, 0)) {}

AS_BaseLevelElement::~AS_BaseLevelElement() = default;

// ---- Persistence.

void AS_BaseLevelElement::ReadSharedPeg(DB_Archive& archive) {
    UT_MaybeOwnedPtr<AS_CommonPegLevel> peg =
        archive.ReadSharedRefOf<AS_CommonPegLevel>(DB_Archive::ForeignRef::kRefuse);
    // Every element has its shared peg: a null reference is damaged data.
    if (!peg) archive.ThrowUnexpectedData();
    // The pointer is taken before Release gives up the reader's hold; after that only m_sharedPeg
    // keeps the object.
    AS_CommonPegLevel* object = peg.Get();
    (void)peg.Release();  // counted from here on
    m_sharedPeg.Reset(object);
}

// An archive below version 54 gets no peg reference, and a reference that can't be written ends
// the store with an exception instead of leaving a gap in the stream.
void AS_BaseLevelElement::Store(DB_Archive& archive) {
    AS_ClonableLevel::Store(archive);
    if (archive.GetVersion() >= kSharedPegVersion && !archive.WriteSharedRef(m_sharedPeg.Get()))
        archive.ThrowUnexpectedData();
}

// Below version 54 nothing more is read, and the element keeps the shared peg it was constructed
// with.
void AS_BaseLevelElement::Load(DB_Archive& archive) {
    AS_ClonableLevel::Load(archive);
    if (archive.GetVersion() >= kSharedPegVersion) ReadSharedPeg(archive);
}

void AS_BaseLevelElement::StoreWithoutContent(DB_Archive& archive) {
    AS_ClonableLevel::StoreWithoutContent(archive);
    if (archive.GetVersion() >= kSharedPegVersion && !archive.WriteSharedRef(m_sharedPeg.Get()))
        archive.ThrowUnexpectedData();
}

void AS_BaseLevelElement::LoadWithoutContent(DB_Archive& archive) {
    AS_ClonableLevel::LoadWithoutContent(archive);
    if (archive.GetVersion() >= kSharedPegVersion) ReadSharedPeg(archive);
}

// The legacy slots get values that change nothing when LoadElementPegFields folds them in: 0 for
// what is added, 1 for what is multiplied, false for the flag. The real placement goes out through
// StoreSettings, so a real offset in these slots would be counted twice on loading.
void AS_BaseLevelElement::StoreElementPegFields(DB_Archive& archive) const {
    storePoint(archive, Point3{});
    storePoint(archive, m_rotationPivot);
    storePoint(archive, m_scalePivot);
    storePoint(archive, m_thirdPivot);
    archive.WriteInt32(0);
    archive.WriteDouble(0.0).WriteDouble(kNeutralScale).WriteDouble(kNeutralScale);
    archive.WriteInt32(m_compositingMode);
    archive.WriteBool(false);
    if (archive.GetVersion() >= kSharedPegVersion) StoreSettings(archive);
}

// The fixed fields go into locals first, so if one of those reads throws, the pivots and the mode
// keep their former values.
void AS_BaseLevelElement::LoadElementPegFields(DB_Archive& archive, bool fromDragData, bool apply) {
    const Point3 legacyOffset = loadPoint(archive);
    const Point3 rotationPivot = loadPoint(archive);
    const Point3 scalePivot = loadPoint(archive);
    const Point3 thirdPivot = loadPoint(archive);
    (void)archive.ReadInt32();
    const double legacyRotation = archive.ReadDouble();
    // The Y scale comes before the X scale in the stream.
    const double legacyScaleY = archive.ReadDouble();
    const double legacyScaleX = archive.ReadDouble();
    const std::int32_t mode = archive.ReadInt32();
    const bool legacyFlag = archive.ReadBool();
    // The settings are read before the legacy values are folded in, because the fold works on the
    // offsets and factors that are current at that point.
    if (archive.GetVersion() >= kSharedPegVersion) LoadSettings(archive, fromDragData, apply);
    m_rotationPivot = rotationPivot;
    m_scalePivot = scalePivot;
    m_thirdPivot = thirdPivot;
    m_compositingMode = mode;
    // Older files kept the element's placement here; it now lives in the peg.
    SetOffsetX(GetOffsetX() + legacyOffset[0]);
    // Offsets and rotation add up, while scales multiply: a peg offset of 3 with a legacy offset
    // of 2 gives 5, and a factor of 2 with a legacy scale of 0.5 gives 1.
    SetOffsetY(GetOffsetY() + legacyOffset[1]);
    SetOffsetZ(GetOffsetZ() + legacyOffset[2]);
    SetRotationOffset(GetRotationOffset() + legacyRotation);
    SetScaleFactorY(GetScaleFactorY() * legacyScaleY);
    SetScaleFactorX(GetScaleFactorX() * legacyScaleX);
    // The flag can only switch proportional scaling on; false leaves the peg's setting as it is.
    if (legacyFlag) SetProportionalScaling(true);
}

void AS_BaseLevelElement::StoreElementDragData(DB_Archive& archive) {
    m_sharedPeg->StoreDragData(archive);
    StoreElementPegFields(archive);
}

void AS_BaseLevelElement::LoadElementDragData(DB_Archive& archive, bool apply) {
    // Older drag data is read as starting directly with the peg fields, so the shared peg is left
    // alone.
    if (archive.GetVersion() >= kSharedPegVersion) m_sharedPeg->LoadDragData(archive);
    LoadElementPegFields(archive, true, apply);
}

void AS_BaseLevelElement::CopyPivots(AS_BaseLevelElement& other) const {
    other.m_rotationPivot = m_rotationPivot;
    other.m_scalePivot = m_scalePivot;
    other.m_compositingMode = m_compositingMode;
}

// ---- Bounds.

GR_BoundingBox AS_BaseLevelElement::GetDrawingBox(std::int32_t) const { return {}; }

GR_BoundingBox AS_BaseLevelElement::GetDrawingBounds(std::int32_t frame, const VS_Matrix4& matrix) const {
    const GR_BoundingBox box = GetDrawingBox(frame);
    GR_BoundingBox bounds;
    // All four corners are needed because a rotation can make any of them the outermost. A box
    // from (0, 0) to (2, 2) turned by 45 degrees reaches about 1.41 to each side through the two
    // mixed corners; the minimum and maximum corners alone would give no width.
    for (const GR_Point2d corner : {box.GetMin(), GR_Point2d(box.GetXMax(), box.GetYMin()), box.GetMax(),
                                    GR_Point2d(box.GetXMin(), box.GetYMax())}) {
        const VS_Vec3 mapped =
            matrix.TransformPoint(VS_Vec3{static_cast<float>(corner.x), static_cast<float>(corner.y), 0.0f});
        bounds.AddPoint(GR_Point2d(mapped.x, mapped.y));
    }
    return bounds;
}

// ---- The peg side.

void AS_BaseLevelElement::GetPlacement(double frame, C3DPoint& position, double& rotation) const {
    (void)GetPosition(position, frame);
    // The sums are narrowed to float only after the offset has been added.
    position.Set(static_cast<float>(position.x + GetOffsetX()), static_cast<float>(position.y + GetOffsetY()),
                 static_cast<float>(position.z + GetOffsetZ()));
    rotation = GetRotationAt(frame) + GetRotationOffset();
}

// Rotation and skew offsets are added to the animated values, but the scale factors multiply them:
// an animated scale of 2 with a factor of 1.5 gives 3.
void AS_BaseLevelElement::GetMatrix(VS_Matrix4& out, double frame) const {
    C3DPoint position;
    double rotation = 0.0;
    GetPlacement(frame, position, rotation);
    const double skew = GetSkewAt(frame) + GetSkewOffset();
    const double scaleX = GetScaleXAt(frame) * GetScaleFactorX();
    const double scaleY = GetScaleYAt(frame) * GetScaleFactorY();
    // The scale pivot goes before the rotation pivot. Both have the same type, so the compiler
    // would not notice a swap.
    BuildLevelMatrix(out, position, rotation, skew, scaleX, scaleY, toPoint(m_scalePivot), toPoint(m_rotationPivot));
}

// Position and rotation only: skew is fixed at 0 and both scales at 1. GetInversePlacementMatrix
// must pass the same values, or the two matrices would no longer undo each other.
void AS_BaseLevelElement::GetPlacementMatrix(VS_Matrix4& out, double frame) const {
    C3DPoint position;
    double rotation = 0.0;
    GetPlacement(frame, position, rotation);
    BuildLevelMatrix(out, position, rotation, 0.0, 1.0, 1.0, toPoint(m_scalePivot), toPoint(m_rotationPivot));
}

void AS_BaseLevelElement::GetInversePlacementMatrix(VS_Matrix4& out, double frame) const {
    C3DPoint position;
    double rotation = 0.0;
    GetPlacement(frame, position, rotation);
    BuildInverseLevelMatrix(out, position, rotation, 0.0, 1.0, 1.0, toPoint(m_scalePivot),
                            toPoint(m_rotationPivot));
}

std::int32_t& AS_BaseLevelElement::GetLevelId(std::int32_t& out) const {
    out = GetId();
    return out;
}

UT_String& AS_BaseLevelElement::GetName(UT_String& out) const {
    out = GetDisplayName();
    return out;
}
