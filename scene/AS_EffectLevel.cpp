/*
 * Places an effect on the time line by a start frame and a length extension, and passes questions
 * about the effect itself to the shared AS_CommonEffect. The frame count flows from there through
 * GetFrameCount into GetExposedLength, on which the last frame and the scene-to-effect frame
 * mapping rest. The stored, content-less and drag forms each end with the same two integers, start
 * and then extension. Changes to the shared effect reach the clones on it, while start and
 * extension belong to one level.
 */
#include "scene/AS_EffectLevel.h"

#include "scene/AS_CommonEffect.h"
#include "scene/AS_CopyCellsArgs.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragOffset.h"
#include "scene/DS_PasteOptions.h"
#include "scene/FX_Base.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Callers compute in 64 bits and narrow here, so extreme frames stop at the int32 limits instead
// of overflowing. Start 2147483647 with length 20 gives 2147483666, which comes back as
// 2147483647.
[[nodiscard]] std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A copy of the effect through its stored form.
[[nodiscard]] std::unique_ptr<FX_Base> copyEffect(FX_Base& effect) {
    DB_MemFile file;
    DB_Archive out(&file, true);
    if (!out.WriteObject(effect)) return nullptr;
    // Both archives work on the one memory file, so reading must begin again at its start.
    file.Rewind();
    DB_Archive in(&file, true);
    std::unique_ptr<CPersistentObjBase> object = in.ReadNewObject();
    // Ownership passes to the result only when the cast succeeds. An object of another type stays
    // with its pointer, is deleted on return, and the caller gets null.
    auto* copy = dynamic_cast<FX_Base*>(object.get());
    if (copy != nullptr) (void)object.release();
    return std::unique_ptr<FX_Base>(copy);
}

}  // namespace

AS_EffectLevel::AS_EffectLevel() : AS_ClonableLevel(nullptr, -1, kEffect) {}

AS_EffectLevel::AS_EffectLevel(AS_CommonEffect* content, std::int32_t id) : AS_ClonableLevel(content, id, kEffect) {}

AS_EffectLevel::AS_EffectLevel(const AS_EffectLevel& other, std::int32_t id)
    : AS_ClonableLevel(other.GetSharedEffect(), id, kEffect), m_lengthExtension(other.m_lengthExtension) {}

AS_EffectLevel::~AS_EffectLevel() = default;

std::unique_ptr<AS_EffectLevel> AS_EffectLevel::Create(const UT_String& name, std::int32_t id,
                                                       std::unique_ptr<FX_Base> effect) {
    return std::make_unique<AS_EffectLevel>(new AS_CommonEffect(name, id, std::move(effect)), id);
}

// ---- Persistence.

void AS_EffectLevel::StoreLevelFields(DB_Archive& archive) const {
    // The order is part of the data format: LoadLevelFields and LoadFromDragData read start first,
    // then extension.
    archive.WriteInt32(m_startFrame).WriteInt32(m_lengthExtension);
}

void AS_EffectLevel::LoadLevelFields(DB_Archive& archive) {
    const std::int32_t start = archive.ReadInt32();
    const std::int32_t extension = archive.ReadInt32();
    // Assigned only after both reads, so a throw from the second one leaves the old timing whole.
    m_startFrame = start;
    m_lengthExtension = extension;
}

void AS_EffectLevel::Store(DB_Archive& archive) {
    AS_ClonableLevel::Store(archive);
    StoreLevelFields(archive);
}

void AS_EffectLevel::Load(DB_Archive& archive) {
    AS_ClonableLevel::Load(archive);
    // Without an effect the level could never be stored again: the data is damaged.
    if (GetEffect() == nullptr) archive.ThrowUnexpectedData();
    LoadLevelFields(archive);
}

void AS_EffectLevel::StoreWithoutContent(DB_Archive& archive) {
    AS_ClonableLevel::StoreWithoutContent(archive);
    StoreLevelFields(archive);
}

void AS_EffectLevel::LoadWithoutContent(DB_Archive& archive) {
    AS_ClonableLevel::LoadWithoutContent(archive);
    LoadLevelFields(archive);
}

// ---- The effect.

AS_CommonEffect* AS_EffectLevel::GetSharedEffect() const { return static_cast<AS_CommonEffect*>(GetContent()); }

FX_Base* AS_EffectLevel::GetEffect() const {
    const AS_CommonEffect* content = GetSharedEffect();
    return content != nullptr ? content->GetEffect() : nullptr;
}

std::int32_t AS_EffectLevel::GetFrameCount() const {
    const AS_CommonEffect* content = GetSharedEffect();
    // 0 means that there is no length at all; GetExposedLength and ToEffectFrame test for it.
    return content != nullptr && content->HasDuration() ? content->GetFrameCount() : 0;
}

void AS_EffectLevel::SetEffectFrameCount(std::int32_t count) {
    if (AS_CommonEffect* content = GetSharedEffect()) content->SetFrameCount(count);
}

void AS_EffectLevel::SetLength(std::int32_t frames) {
    const std::int32_t count = GetFrameCount();
    // The extension holds the whole wanted length, not the surplus. With 20 effect frames, 30
    // stores 30, 20 stores 0 and 10 leaves the value as it was.
    if (frames > count)
        m_lengthExtension = frames;
    else if (frames == count)
        m_lengthExtension = 0;
}

std::int32_t AS_EffectLevel::ToEffectFrame(std::int32_t sceneFrame) const {
    const std::int64_t count = GetFrameCount();
    // With start 10, 20 effect frames and extension 50, scene frame 45 gives 35, which wraps to
    // 15; scene frame 100 gives 90, is cut to 49 and wraps to 9; scene frame 5 gives -5 and is not
    // wrapped.
    std::int64_t frame = static_cast<std::int64_t>(sceneFrame) - m_startFrame;
    // For an effect without a duration the exposed length is 0, so the limit is -1 and the result
    // is negative for every scene frame.
    frame = std::min<std::int64_t>(frame, static_cast<std::int64_t>(GetExposedLength()) - 1);
    if (count > 0 && frame > count - 1) {
        // The extension repeats the effect's frames from its frame 0.
        const auto wrapped = static_cast<float>(std::fmod(static_cast<double>(frame), static_cast<double>(count)));
        frame = static_cast<std::int64_t>(wrapped);
    }
    return clampToInt32(frame);
}

bool AS_EffectLevel::IsKeyFrame(std::int32_t sceneFrame) const {
    const FX_Base* effect = GetEffect();
    // The subtraction is done in double, so it cannot overflow int32. Unlike in ToEffectFrame, the
    // frame is neither cut nor wrapped: with start 10, scene frame 35 asks about frame 25 even
    // when the effect has 20 frames.
    return effect != nullptr && effect->IsKeyFrame(static_cast<double>(sceneFrame) - m_startFrame);
}

bool AS_EffectLevel::HasDuration() const {
    const FX_Base* effect = GetEffect();
    return effect != nullptr && effect->HasDuration();
}

bool AS_EffectLevel::IsMask() const {
    const FX_Base* effect = GetEffect();
    return effect != nullptr && effect->IsMask();
}

bool AS_EffectLevel::HasParameters() const {
    const FX_Base* effect = GetEffect();
    return effect != nullptr && !effect->GetParameterNames().empty();
}

// ---- Level operations.

UT_String AS_EffectLevel::GetDisplayName() const {
    const FX_Base* effect = GetEffect();
    return UT_FormatWString(UT_GetLocalizedString("IDS_AS_NAME_COMPOSITOR", "AS_Strings"),
                            effect != nullptr ? effect->GetDisplayName() : UT_String(),
                            AS_ClonableLevel::GetDisplayName());
}

std::int32_t AS_EffectLevel::GetExposedLength() const {
    const std::int32_t count = GetFrameCount();
    if (count == 0) return 0;
    // The extension can fall below the count when another clone lengthens the shared effect.
    // Extension 30 with a count that has grown to 40 gives 40.
    return m_lengthExtension == 0 ? count : std::max(m_lengthExtension, count);
}

std::int32_t AS_EffectLevel::GetLastExposedFrame() const {
    const std::int32_t length = GetExposedLength();
    // Without this case the formula below would give the frame before the start.
    if (length == 0) return m_startFrame;
    return clampToInt32(static_cast<std::int64_t>(m_startFrame) + length - 1);
}

void AS_EffectLevel::WriteDragHeader(DD_DragDataStore& store) const { StoreDragData(store); }

std::unique_ptr<DD_DragDataStore> AS_EffectLevel::CreateDragData() {
    auto store = std::make_unique<DD_DragDataStore>();
    WriteDragHeader(*store);
    DB_Archive& archive = store->GetArchive();
    // Content without an effect has no drag form: its StoreDragData refuses it.
    if (AS_CommonEffect* content = GetSharedEffect())
        content->StoreDragData(archive);
    else
        AS_CommonEffect().StoreDragData(archive);
    // Must stay last, after the header and the effect, because LoadFromDragData reads the archive
    // in this order.
    StoreLevelFields(archive);
    return store;
}

void AS_EffectLevel::LoadFromDragData(DD_DragDataStore& store, bool /*apply*/) {
    // The level values of a dragged effect are read past; its effect and timing are taken.
    const UT_String note = GetNote();
    const bool locked = IsLocked();
    AS_ClonableLevel::LoadFromDragData(store, false);
    // Puts back the level's own note and lock, whatever the base load did with them.
    SetNote(note);
    SetLocked(locked);
    DB_Archive& archive = store.GetArchive();
    // Read whole, then taken: a dragged object that is no effect is refused as damaged.
    AS_CommonEffect dragged;
    dragged.LoadDragData(archive);
    const std::int32_t start = archive.ReadInt32();
    const std::int32_t extension = archive.ReadInt32();
    AS_CommonEffect* content = GetSharedEffect();
    if (dragged.GetEffect() == nullptr || content == nullptr) archive.ThrowUnexpectedData();
    // Count and effect go into the shared content, so the clones on it change too; the start and
    // extension below change this level alone.
    content->SetFrameCount(dragged.GetFrameCount());
    content->SetEffect(dragged.TakeEffect());
    m_startFrame = start;
    m_lengthExtension = extension;
}

std::unique_ptr<CPersistentObjBase> AS_EffectLevel::CopyCells(const AS_CopyCellsArgs& args) {
    std::unique_ptr<DD_DragDataStore> store = CreateDragData();
    const DS_PasteOptions defaults;
    // The offset keeps the distance from the copied range to the effect's start. Start 12 copied
    // from frame 10 gives 2, and a paste at frame 30 then puts the start at 32.
    store->SetOffset(GetDragOffset(args.firstFrame, args.options != nullptr ? *args.options : defaults));
    return store;
}

bool AS_EffectLevel::PasteCells(const AS_PasteCellsArgs& args) {
    const auto* store = dynamic_cast<const DD_DragDataStore*>(args.dragData);
    // Only the start frame moves; the effect inside the store is not read here. Data that is no
    // store is passed on as it is, since it may itself be the offset.
    return ReceiveDrop(args.firstFrame, store != nullptr ? store->GetOffset() : args.dragData);
}

std::unique_ptr<DD_DragOffset> AS_EffectLevel::GetDragOffset(std::int32_t frame, const DS_PasteOptions& options) const {
    if (options.selectionFlags[0]) return nullptr;
    return std::make_unique<DD_DragOffset>(m_startFrame - frame);
}

bool AS_EffectLevel::ReceiveDrop(std::int32_t delta, const CPersistentObjBase* dropped) {
    // The cast of a null pointer is null, so missing data, an absent offset and an object of
    // another type all shift the present start by delta.
    if (const auto* offset = dynamic_cast<const DD_DragOffset*>(dropped))
        m_startFrame = delta + offset->Get();
    else
        m_startFrame += delta;
    return true;
}

// ---- Clones and duplicates.

void AS_EffectLevel::CopyLevelBaseTo(AS_EffectLevel& other) const {
    other.SetNote(GetNote());
    other.SetFolder(GetFolder());
    other.SetLocked(IsLocked());
}

std::unique_ptr<AS_ClonableLevel> AS_EffectLevel::Clone(std::int32_t newId, std::int32_t /*option*/) {
    auto clone = std::make_unique<AS_EffectLevel>(*this, newId);
    // The constructor took over this level's extension; cleared, the clone lasts just as long as
    // the effect.
    clone->m_lengthExtension = 0;
    CopyLevelBaseTo(*clone);
    return clone;
}

bool AS_EffectLevel::CanClone() const {
    const FX_Base* effect = GetEffect();
    return effect != nullptr && effect->CanClone();
}

std::unique_ptr<AS_ClonableLevel> AS_EffectLevel::Duplicate(const UT_String& name, std::int32_t newId,
                                                            std::int32_t /*option*/) {
    FX_Base* effect = GetEffect();
    if (effect == nullptr) return nullptr;
    // Copied before anything else is built, so a failed copy ends in null with no half-made level.
    std::unique_ptr<FX_Base> copy = copyEffect(*effect);
    if (!copy) return nullptr;
    auto duplicate = std::make_unique<AS_EffectLevel>(new AS_CommonEffect(name, newId, std::move(copy)), newId);
    // The new shared effect starts with a count of its own, so this level's count must be carried
    // over. The shared effect cannot be null here, because GetEffect found an effect in it.
    duplicate->SetEffectFrameCount(GetSharedEffect()->GetFrameCount());
    duplicate->m_startFrame = m_startFrame;
    duplicate->m_lengthExtension = m_lengthExtension;
    CopyLevelBaseTo(*duplicate);
    return duplicate;
}
