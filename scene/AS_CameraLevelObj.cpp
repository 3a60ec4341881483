/*
 * Keeps a camera's placement, size, timing and field of view, and carries them through archives,
 * drag data, clones and duplicates. Both constructors go through InitCamera, which also creates
 * the field-of-view function that later code uses without a null test. StoreCameraFields and
 * LoadCameraFields define one field order, used by the archive forms and the drag data alike,
 * after the base class has handled its own part. Copying cells records the start frame relative to
 * the copied frame, and pasting uses that offset to move the start.
 */
#include "scene/AS_CameraLevelObj.h"

#include "scene/AS_CommonCameraLevel.h"
#include "scene/AS_CopyCellsArgs.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragOffset.h"
#include "scene/DS_PasteOptions.h"
#include "scene/SP_CameraDrawingObj.h"

#include "functions/CFunctionBase.h"
#include "functions/CSpline.h"

#include "persistence/DB_Archive.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Coordinate.h"

#include <algorithm>

namespace {

constexpr double kDefaultFrontBackFields = 12.0;

// A constant curve with a key on the first and the last frame: start 0 and length 10 put the keys
// on frames 0 and 9, both at 30 degrees.
[[nodiscard]] std::unique_ptr<CFunctionBase> defaultFieldOfView(std::int32_t start, std::int32_t length) {
    return std::make_unique<CSpline>(static_cast<float>(AS_CameraLevelObj::kDefaultFieldOfView), start,
                                     AS_CameraLevelObj::kDefaultFieldOfView, start + length - 1,
                                     AS_CameraLevelObj::kDefaultFieldOfView,
                                     PR_Preferences::Instance().GetUseLinearSpline());
}

}  // namespace

AS_CameraLevelObj::AS_CameraLevelObj() : AS_ClonableLevel(nullptr, 0, kCamera) {
    InitCamera(kDefaultLength, kDefaultWidth, kDefaultHeight);
}

AS_CameraLevelObj::AS_CameraLevelObj(std::int32_t id, AS_CommonCameraLevel* camera, std::int32_t length, double width,
                                     double height)
    : AS_ClonableLevel(camera, id, kCamera) {
    InitCamera(length, width, height);
}

AS_CameraLevelObj::~AS_CameraLevelObj() = default;

std::unique_ptr<AS_CameraLevelObj> CreateCameraLevel(const UT_String& name, std::int32_t id, std::int32_t length,
                                                     double width, double height) {
    return std::make_unique<AS_CameraLevelObj>(id, new AS_CommonCameraLevel(name, id), length, width, height);
}

std::unique_ptr<AS_CameraLevelObj> CreateDefaultCameraLevel(const UT_String& name, std::int32_t id) {
    return CreateCameraLevel(name, id, AS_CameraLevelObj::kDefaultLength, 0.0, 0.0);
}

// The default is held in front-back field units and converted to world units, the unit m_frontBack
// is kept in.
double AS_CameraLevelObj::DefaultFrontBack() {
    return UT_Coordinate(kDefaultFrontBackFields, UT_Coordinate::kFrontBackField)
        .GetValueInUnit(UT_Coordinate::kWorldUnit);
}

// Start and length must be set before the function is made, since its keys are placed from them.
void AS_CameraLevelObj::InitCamera(std::int32_t length, double width, double height) {
    m_startFrame = 0;
    m_length = length;
    m_northSouth = 0.0;
    m_eastWest = 0.0;
    m_frontBack = DefaultFrontBack();
    // Only an exact 0 selects the default; other values, negative ones included, are kept.
    m_width = width == 0.0 ? kDefaultWidth : width;
    m_height = height == 0.0 ? kDefaultHeight : height;
    m_fieldOfViewFunction = defaultFieldOfView(m_startFrame, m_length);
    m_fieldOfView = kDefaultFieldOfView;
    m_staticFieldOfView = true;
}

// ---- Persistence.

void AS_CameraLevelObj::StoreCameraFields(DB_Archive& archive) const {
    // North-south comes before east-west, and height before width, the reverse of the argument
    // order in SetOffsets and SetSize. Any change here has to be made in LoadCameraFields too.
    archive.WriteDouble(m_northSouth).WriteDouble(m_eastWest).WriteDouble(m_frontBack);
    archive.WriteDouble(m_height).WriteDouble(m_width);
    archive.WriteBool(m_staticFieldOfView);
    archive.WriteDouble(m_fieldOfView);
    // The pointer is not null here: InitCamera creates a function, SetFieldOfViewFunction refuses
    // null, and loading replaces it only with a real one.
    if (!archive.WriteObject(*m_fieldOfViewFunction)) archive.ThrowUnexpectedData();
    archive.WriteInt32(m_startFrame);
    archive.WriteInt32(m_length);
}

void AS_CameraLevelObj::LoadCameraFields(DB_Archive& archive) {
    const double northSouth = archive.ReadDouble();
    const double eastWest = archive.ReadDouble();
    const double frontBack = archive.ReadDouble();
    const double height = archive.ReadDouble();
    const double width = archive.ReadDouble();
    const bool isStatic = archive.ReadBool();
    const double fieldOfView = archive.ReadDouble();
    // The function sits between the static value and the start frame, so it must be read at this
    // point even if it turns out to be unusable.
    std::unique_ptr<CPersistentObjBase> object = archive.ReadNewObject();
    const std::int32_t start = archive.ReadInt32();
    const std::int32_t length = archive.ReadInt32();
    m_northSouth = northSouth;
    m_eastWest = eastWest;
    m_frontBack = frontBack;
    m_height = height;
    m_width = width;
    m_staticFieldOfView = isStatic;
    m_fieldOfView = fieldOfView;
    // An object that is missing or not a function is dropped, and the camera keeps the function it
    // had. Ownership is released only after the cast has succeeded, so the object is neither
    // leaked nor deleted twice.
    if (auto* function = dynamic_cast<CFunctionBase*>(object.get())) {
        (void)object.release();
        m_fieldOfViewFunction.reset(function);
    }
    m_startFrame = start;
    m_length = length;
}

void AS_CameraLevelObj::Store(DB_Archive& archive) {
    AS_ClonableLevel::Store(archive);
    StoreCameraFields(archive);
}

void AS_CameraLevelObj::Load(DB_Archive& archive) {
    AS_ClonableLevel::Load(archive);
    LoadCameraFields(archive);
}

void AS_CameraLevelObj::StoreWithoutContent(DB_Archive& archive) {
    AS_ClonableLevel::StoreWithoutContent(archive);
    StoreCameraFields(archive);
}

void AS_CameraLevelObj::LoadWithoutContent(DB_Archive& archive) {
    AS_ClonableLevel::LoadWithoutContent(archive);
    LoadCameraFields(archive);
}

// ---- Level operations.

std::int32_t AS_CameraLevelObj::GetExposedLength() const { return m_staticFieldOfView ? 0 : m_length; }

// The level part goes first and the camera fields follow in the same archive, the order in which
// LoadFromDragData reads them.
std::unique_ptr<DD_DragDataStore> AS_CameraLevelObj::CreateDragData() {
    auto store = std::make_unique<DD_DragDataStore>();
    StoreDragData(*store);
    StoreCameraFields(store->GetArchive());
    return store;
}

void AS_CameraLevelObj::LoadFromDragData(DD_DragDataStore& store, bool /*apply*/) {
    // The level values of a dragged camera are read past; its camera values are taken.
    const UT_String note = GetNote();
    const bool locked = IsLocked();
    // The base part has to be read even though its note and lock are put back afterwards, because
    // the camera fields come after it in the archive.
    AS_ClonableLevel::LoadFromDragData(store, false);
    SetNote(note);
    SetLocked(locked);
    LoadCameraFields(store.GetArchive());
}

// Without options in the arguments, default paste options decide whether an offset is stored.
std::unique_ptr<CPersistentObjBase> AS_CameraLevelObj::CopyCells(const AS_CopyCellsArgs& args) {
    std::unique_ptr<DD_DragDataStore> store = CreateDragData();
    const DS_PasteOptions defaults;
    store->SetOffset(GetDragOffset(args.firstFrame, args.options != nullptr ? *args.options : defaults));
    return store;
}

// The dragged object may be a whole store or a bare offset. Only the offset is used here, so
// pasting moves the camera in time and leaves its size, placement and field of view unchanged.
bool AS_CameraLevelObj::PasteCells(const AS_PasteCellsArgs& args) {
    const auto* store = dynamic_cast<const DD_DragDataStore*>(args.dragData);
    return ReceiveDrop(args.firstFrame, store != nullptr ? store->GetOffset() : args.dragData);
}

std::unique_ptr<DD_DragOffset> AS_CameraLevelObj::GetDragOffset(std::int32_t frame,
                                                                const DS_PasteOptions& options) const {
    if (options.selectionFlags[0]) return nullptr;
    // Positive when the camera starts after the copied frame: with start 5, copying at frame 3
    // stores 2, and pasting at frame 10 then gives start 12.
    return std::make_unique<DD_DragOffset>(m_startFrame - frame);
}

// A null or different object fails the cast and takes the relative branch: start 5 with target
// frame 10 becomes 15.
bool AS_CameraLevelObj::ReceiveDrop(std::int32_t targetFrame, const CPersistentObjBase* dropped) {
    if (const auto* offset = dynamic_cast<const DD_DragOffset*>(dropped))
        m_startFrame = targetFrame + offset->Get();
    else
        m_startFrame += targetFrame;
    return true;
}

// ---- Clones and duplicates.

std::unique_ptr<AS_ClonableLevel> AS_CameraLevelObj::Duplicate(const UT_String& name, std::int32_t newId,
                                                               std::int32_t /*option*/) {
    // The option is ignored, so a duplicate takes over all camera values. Its shared part is new,
    // with the given name and id.
    auto copy = CreateCameraLevel(name, newId, m_length, m_width, m_height);
    CopyCameraValues(*copy, *this);
    return copy;
}

std::unique_ptr<AS_ClonableLevel> AS_CameraLevelObj::Clone(std::int32_t newId, std::int32_t option) {
    // Length and size are passed on whatever the option is; with option 0 the start, offsets and
    // field of view stay at the InitCamera defaults.
    auto clone = std::make_unique<AS_CameraLevelObj>(newId, static_cast<AS_CommonCameraLevel*>(GetContent()), m_length,
                                                     m_width, m_height);
    clone->SetNote(GetNote());
    clone->SetFolder(GetFolder());
    clone->SetLocked(IsLocked());
    if (option != 0) CopyCameraValues(*clone, *this);
    return clone;
}

// ---- Camera values.

double AS_CameraLevelObj::ClampFieldOfView(double value) { return std::clamp(value, kMinFieldOfView, kMaxFieldOfView); }

// The function is evaluated on frames counted from the camera's start, so moving the camera moves
// its curve too: with start 5, frame 8 reads the curve at 3.
double AS_CameraLevelObj::GetFieldOfView(double frame) const {
    const double value = m_staticFieldOfView || !m_fieldOfViewFunction
                             ? m_fieldOfView
                             : m_fieldOfViewFunction->Evaluate(frame - m_startFrame);
    // Limits are applied on reading, not on storing: a static value of 200 stays stored as 200 but
    // is returned as 150.
    return ClampFieldOfView(value);
}

// A null argument changes nothing and returns null. Otherwise the swap leaves the old function in
// the parameter, and the caller becomes its owner.
std::unique_ptr<CFunctionBase> AS_CameraLevelObj::SetFieldOfViewFunction(std::unique_ptr<CFunctionBase> function) {
    if (!function) return nullptr;
    std::swap(function, m_fieldOfViewFunction);
    return function;
}

void AS_CameraLevelObj::CopyCameraValues(AS_CameraLevelObj& target, const AS_CameraLevelObj& source) {
    if (&target == &source) return;
    // The function is cloned because each camera owns its own; later edits to one curve must not
    // reach the other.
    target.m_fieldOfViewFunction = source.m_fieldOfViewFunction->Clone(true);
    target.m_northSouth = source.m_northSouth;
    target.m_eastWest = source.m_eastWest;
    target.m_frontBack = source.m_frontBack;
    target.m_height = source.m_height;
    target.m_width = source.m_width;
    target.m_staticFieldOfView = source.m_staticFieldOfView;
    target.m_fieldOfView = source.m_fieldOfView;
    target.m_startFrame = source.m_startFrame;
    target.m_length = source.m_length;
}

void AS_CameraLevelObj::GetCameraBounds(C3DBoundingBox& box, double frame, std::int32_t viewKind) {
    // The drawing object is a temporary built on this camera for the one call, so no bounds are
    // cached and each call uses the current values.
    SP_CameraDrawingObj(this, nullptr).GetBounds(box, frame, viewKind);
}
