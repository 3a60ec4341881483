/*
 * Gives a scene column its motion: the animation sits in a shared peg that clones point to, while
 * the start frame, offsets and other settings belong to the single level. Saving and loading go
 * through one pair of helpers that must keep the same field order. A drop takes two steps:
 * LoadFromDragData stages the dragged animation and settings, then PasteCells hands over to
 * ReceiveDrop, which merges or swaps them in. Cell edits move the start frame or change the shared
 * animation, and the matrix methods build on one placement routine.
 */
#include "scene/AS_PegLevelObj.h"

#include "scene/AS_CopyCellsArgs.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragObjectTable.h"
#include "scene/DD_DragOffset.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"

#include <algorithm>

// Starts with no shared peg; until content is loaded, InsertCells and DeleteCells return without
// doing anything.
AS_PegLevelObj::AS_PegLevelObj() : AS_ClonableLevel(nullptr, 0, kPeg) {}

AS_PegLevelObj::AS_PegLevelObj(std::int32_t id, AS_CommonPegLevel* sharedPeg) : AS_ClonableLevel(sharedPeg, id, kPeg) {}

// Takes only the shared peg from the source. Settings, note, folder and lock are not copied here,
// which is why Clone calls CopyLevelFieldsTo afterwards.
AS_PegLevelObj::AS_PegLevelObj(const AS_PegLevelObj& source, std::int32_t id)
    : AS_ClonableLevel(source.GetSharedPeg(), id, kPeg) {}

AS_PegLevelObj::~AS_PegLevelObj() = default;

std::unique_ptr<AS_PegLevelObj> CreatePegLevel(const UT_String& name, std::int32_t id, std::int32_t length) {
    return std::make_unique<AS_PegLevelObj>(id, new AS_CommonPegLevel(name, id, length));
}

// ---- Persistence.

void AS_PegLevelObj::StorePegFields(DB_Archive& archive) const {
    if (archive.GetVersion() >= kReservedBlockVersion) {
        // Placeholders in the layout LoadPegFields reads back: 12 floats, an integer, three
        // doubles, an integer and a boolean. Changing their number or types on one side alone
        // would shift the settings that follow.
        for (int i = 0; i < 4 * 3; ++i) archive.WriteFloat(0.0f);
        archive.WriteInt32(0);
        archive.WriteDouble(0.0).WriteDouble(1.0).WriteDouble(1.0);
        archive.WriteInt32(0);
        archive.WriteBool(false);
    }
    StoreSettings(archive);
}

void AS_PegLevelObj::LoadPegFields(DB_Archive& archive, bool fromDragData, bool apply) {
    // The reads only move the archive on to the settings. An archive of version 56 has no such
    // block and goes straight to LoadSettings.
    if (archive.GetVersion() >= kReservedBlockVersion) {
        // Values older programs kept here; the peg's own settings replaced them.
        for (int i = 0; i < 4 * 3; ++i) (void)archive.ReadFloat();
        (void)archive.ReadInt32();
        for (int i = 0; i < 3; ++i) (void)archive.ReadDouble();
        (void)archive.ReadInt32();
        (void)archive.ReadBool();
    }
    LoadSettings(archive, fromDragData, apply);
}

void AS_PegLevelObj::Store(DB_Archive& archive) {
    AS_ClonableLevel::Store(archive);
    StorePegFields(archive);
}

void AS_PegLevelObj::Load(DB_Archive& archive) {
    AS_ClonableLevel::Load(archive);
    // The drag methods and Duplicate rely on a shared peg, so content that brought none is
    // rejected before the peg fields are read.
    if (GetSharedPeg() == nullptr) archive.ThrowUnexpectedData();
    LoadPegFields(archive, false, true);
}

void AS_PegLevelObj::StoreWithoutContent(DB_Archive& archive) {
    AS_ClonableLevel::StoreWithoutContent(archive);
    StorePegFields(archive);
}

void AS_PegLevelObj::LoadWithoutContent(DB_Archive& archive) {
    AS_ClonableLevel::LoadWithoutContent(archive);
    LoadPegFields(archive, false, true);
}

// ---- Drag data.

std::unique_ptr<DD_DragDataStore> AS_PegLevelObj::CreateDragData() {
    auto store = std::make_unique<DD_DragDataStore>();
    // Level header, shared peg and peg fields must go out in the order LoadFromDragData reads
    // them. The level must have a shared peg.
    StoreDragData(*store);
    DB_Archive& archive = store->GetArchive();
    GetSharedPeg()->StoreDragData(archive);
    StorePegFields(archive);
    return store;
}

void AS_PegLevelObj::LoadFromDragData(DD_DragDataStore& store, bool apply) {
    AS_ClonableLevel::LoadFromDragData(store, apply);
    DB_Archive& archive = store.GetArchive();
    // Fills the staging set only; the live animation changes when ReceiveDrop runs, so this load
    // has to come before the paste.
    GetSharedPeg()->LoadDragData(archive);
    LoadPegFields(archive, true, apply);
}

std::unique_ptr<CPersistentObjBase> AS_PegLevelObj::CopyCells(const AS_CopyCellsArgs& args) {
    std::unique_ptr<DD_DragDataStore> store = CreateDragData();
    const DS_PasteOptions defaults;
    // The store holds the whole peg whatever the arguments say; the frame and options affect only
    // this offset.
    store->SetOffset(GetDragOffset(args.firstFrame, args.options != nullptr ? *args.options : defaults));
    return store;
}

bool AS_PegLevelObj::PasteCells(const AS_PasteCellsArgs& args) {
    const DS_PasteOptions defaults;
    // The dragged object is either a store that carries an offset or the offset itself. With null
    // or another type, ReceiveDrop finds no offset and uses the dropped start frame.
    const auto* store = dynamic_cast<const DD_DragDataStore*>(args.dragData);
    const CPersistentObjBase* offset = store != nullptr ? store->GetOffset() : args.dragData;
    return ReceiveDrop(args.firstFrame, args.count, offset, args.options != nullptr ? *args.options : defaults,
                       args.dragTable);
}

// ---- Clones and duplicates.

void AS_PegLevelObj::CopyLevelFieldsTo(AS_PegLevelObj& other) const {
    other.SetNote(GetNote());
    other.SetFolder(GetFolder());
    other.SetLocked(IsLocked());
    other.CopySettingsFrom(*this);
}

std::unique_ptr<AS_ClonableLevel> AS_PegLevelObj::Duplicate(const UT_String& name, std::int32_t newId,
                                                            std::int32_t /*option*/) {
    // Builds a separate shared peg from the source's, under the new name and id, where Clone stays
    // on the same one and so takes no name.
    auto copy = std::make_unique<AS_PegLevelObj>(newId, new AS_CommonPegLevel(name, newId, *GetSharedPeg()));
    CopyLevelFieldsTo(*copy);
    return copy;
}

std::unique_ptr<AS_ClonableLevel> AS_PegLevelObj::Clone(std::int32_t newId, std::int32_t /*option*/) {
    auto clone = std::make_unique<AS_PegLevelObj>(*this, newId);
    CopyLevelFieldsTo(*clone);
    return clone;
}

// ---- Drops.

std::unique_ptr<DD_DragOffset> AS_PegLevelObj::GetDragOffset(std::int32_t frame, const DS_PasteOptions& options) const {
    if (options.selectionFlags[0] && !options.selectionFlags[2])
        return std::make_unique<DD_DragOffset>(DD_DragOffset::kNoOffset);
    // The result is signed: a peg starting at 12 and copied at frame 5 gives 7, one starting at 5
    // and copied at frame 12 gives -7.
    return std::make_unique<DD_DragOffset>(GetStartFrame() - frame);
}

bool AS_PegLevelObj::ReceiveDrop(std::int32_t targetFrame, std::int32_t count, const CPersistentObjBase* offsetObject,
                                 const DS_PasteOptions& options, DD_DragObjectTable* pasted) {
    // Having no motion to paste counts as success; false is kept for a level without a shared peg.
    if (!options.HasAnyMotionFlag()) return true;
    AS_CommonPegLevel* peg = GetSharedPeg();
    if (peg == nullptr) return false;
    const auto* dragOffset = dynamic_cast<const DD_DragOffset*>(offsetObject);
    const std::int32_t offset = dragOffset != nullptr ? dragOffset->Get() : GetLiveSettings().droppedStartFrame;
    if (offset == DD_DragOffset::kNoOffset) {
        // A whole peg was dropped: its animation and settings replace this one's.
        ApplySpareSettings();
        // The target frame and count play no part in this case, since the staged animation is
        // taken as a whole.
        peg->MoveStagedToLive();
        return true;
    }
    // Clones share one peg, so pasting again would merge the same frames into it twice. Only this
    // level's own start frame is still to be set.
    if (pasted != nullptr && pasted->Contains(peg)) {
        // Another clone received this drop already.
        SetStartFrame(std::max(offset, 0));
        return true;
    }
    if (pasted != nullptr) pasted->Add(peg);
    const AS_PegSettings& spare = GetSpareSettings();
    const AS_PegSettings& live = GetLiveSettings();
    // Makes up for the different offsets of the two levels. With a dropped offset of 5 and a live
    // one of 2 the difference is 3, so a position of 10 still shows at 15: 10 + 3 + 2 equals 10 +
    // 5.
    AS_CommonPegLevel::ValueAdjustments adjustments{spare.offsetX - live.offsetX,
                                                    spare.offsetY - live.offsetY,
                                                    spare.offsetZ - live.offsetZ,
                                                    0.0,
                                                    0.0,
                                                    1.0,
                                                    1.0};
    SetStartFrame(peg->PasteStaged(targetFrame, count, GetStartFrame(), offset, options, adjustments, 0));
    return true;
}

// ---- Cells.

void AS_PegLevelObj::InsertCells(std::int32_t frame, bool apply, std::int32_t count) {
    AS_CommonPegLevel* peg = GetSharedPeg();
    if (!apply || peg == nullptr) return;
    const std::int32_t start = GetStartFrame();
    // Taken before the insertion, so the new length is the old one plus count. With start 10 and
    // length 20, three frames at 15 go in at local frame 5 and the length becomes 23; at 4 they
    // move the start to 13; at 30 or later nothing changes.
    const std::int32_t length = GetPassLength();
    if (frame < start) {
        SetStartFrame(start + count);
    } else if (frame < start + length) {
        // An insertion exactly at the start frame lands here as local frame 0. The change is in
        // the shared peg, so clones see it too.
        peg->InsertFrames(frame - start, count);
        peg->SetLength(length + count, true);
    }
}

void AS_PegLevelObj::ClearCells(std::int32_t frame, bool insert, std::int32_t count) {
    // A peg has no cells to empty; inserted cells make room in its animation.
    if (insert) InsertCells(frame, true, count);
}

void AS_PegLevelObj::DeleteCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options) {
    AS_CommonPegLevel* peg = GetSharedPeg();
    if (options.subMode == DS_PasteOptions::kSubModeCellsUnchanged || peg == nullptr) return;
    const std::int32_t start = GetStartFrame();
    std::int32_t localStart = 0;
    if (start < frame) {
        localStart = frame - start;
    } else {
        // Splits the range at the peg's start. With start 10, frame 6 and count 7, four frames lie
        // before the peg and three inside it.
        const std::int32_t before = std::min(start - frame, count);
        std::int32_t remaining = count - before;
        if (options.subMode == DS_PasteOptions::kSubModeCloseUp) {
            // Closing up pulls the peg back by the frames removed before it, from 10 to 6 in that
            // example; the three inside are cut below.
            SetStartFrame(start - before);
        } else if (options.HasAllTransformFlags()) {
            // Without closing up, the cut stretches to the next key so that the peg starts on one.
            // If three frames remain and the next key is at 5, five are cut and the start moves
            // from 10 to 15. A negative result means no key was found and leaves the range alone.
            const std::int32_t key = peg->FirstKeyAtOrAfter(remaining, true);
            if (key >= 0) remaining = key;
            SetStartFrame(start + remaining);
        }
        // The removed range ended before the peg, so its animation stays whole.
        if (remaining < 1) return;
        count = remaining;
    }
    if (localStart >= GetPassLength()) return;
    const std::int32_t length = peg->CutFrames(localStart, count, options);
    peg->SetLength(length, options.createKeyframe);
    // Nothing is left of the animation, so the start frame goes back to 0.
    if (length <= 0) SetStartFrame(0);
}

// ---- The peg side.

void AS_PegLevelObj::GetPlacement(double frame, C3DPoint& position, double& rotation, C3DPoint& scalePivot,
                                  C3DPoint& rotationPivot) const {
    (void)GetPosition(position, frame);
    position.Set(static_cast<float>(position.x + GetOffsetX()), static_cast<float>(position.y + GetOffsetY()),
                 static_cast<float>(position.z + GetOffsetZ()));
    C3DPoint pivot;
    (void)GetPivotPosition(pivot, frame, false);
    // The pivot serves either scaling or rotation; the other gets a default point, so both outputs
    // are set on either path.
    if (GetPivotAppliesToScaling()) {
        scalePivot = pivot;
        rotationPivot = C3DPoint();
    } else {
        scalePivot = C3DPoint();
        rotationPivot = pivot;
    }
    rotation = static_cast<float>(GetRotationAt(frame) + GetRotationOffset());
}

void AS_PegLevelObj::GetMatrix(VS_Matrix4& out, double frame) const {
    C3DPoint position;
    C3DPoint scalePivot;
    C3DPoint rotationPivot;
    double rotation = 0.0;
    GetPlacement(frame, position, rotation, scalePivot, rotationPivot);
    // Skew, like position and rotation, adds its level offset to the animated value, while scale
    // multiplies by its factor.
    const double skew = GetSkewAt(frame) + GetSkewOffset();
    const double scaleX = GetScaleXAt(frame) * GetScaleFactorX();
    const double scaleY = GetScaleYAt(frame) * GetScaleFactorY();
    BuildLevelMatrix(out, position, rotation, skew, scaleX, scaleY, scalePivot, rotationPivot);
}

void AS_PegLevelObj::GetPlacementMatrix(VS_Matrix4& out, double frame) const {
    C3DPoint position;
    C3DPoint scalePivot;
    C3DPoint rotationPivot;
    double rotation = 0.0;
    GetPlacement(frame, position, rotation, scalePivot, rotationPivot);
    // Skew 0 and scale 1 are neutral, which leaves only position, rotation and pivots in the
    // matrix.
    BuildLevelMatrix(out, position, rotation, 0.0, 1.0, 1.0, scalePivot, rotationPivot);
}

void AS_PegLevelObj::GetInversePlacementMatrix(VS_Matrix4& out, double frame) const {
    C3DPoint position;
    C3DPoint scalePivot;
    C3DPoint rotationPivot;
    double rotation = 0.0;
    GetPlacement(frame, position, rotation, scalePivot, rotationPivot);
    // Takes the same arguments as GetPlacementMatrix; a change to one must be made in the other,
    // or the two stop being inverses.
    BuildInverseLevelMatrix(out, position, rotation, 0.0, 1.0, 1.0, scalePivot, rotationPivot);
}

std::int32_t& AS_PegLevelObj::GetLevelId(std::int32_t& out) const {
    out = GetId();
    return out;
}

UT_String& AS_PegLevelObj::GetName(UT_String& out) const {
    out = GetDisplayName();
    return out;
}

// The cast is not checked at run time, so the content must be a peg's or null; null stays null.
AS_CommonPegLevel* AS_PegLevelObj::GetSharedPeg() const { return static_cast<AS_CommonPegLevel*>(GetContent()); }
