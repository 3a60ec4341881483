/*
 * Loads, stores and names levels that may share one content object through a counted reference.
 * Load and Store are the without-content forms followed by that reference, so each pair must keep
 * the same field order. Content comes in through the constructor, Load or AttachContent, and the
 * last two test its class against the level's kind before taking it. The number of holders then
 * decides whether the clone number shows in the display name.
 */
#include "scene/AS_ClonableLevel.h"

#include "scene/AS_CommonBitmapDrawingLevel.h"
#include "scene/AS_CommonCameraLevel.h"
#include "scene/AS_CommonEffect.h"
#include "scene/AS_CommonParamGroupLevel.h"
#include "scene/AS_CommonPegLevel.h"
#include "scene/AS_CommonSoundLevel.h"
#include "scene/AS_CommonVectorDrawingLevel.h"
#include "scene/DD_DragDataStore.h"

#include "persistence/DB_Archive.h"

#include "platform/UT_FormatString.h"

namespace {

[[nodiscard]] bool isOldStreamVersion(std::int32_t version) { return version == 30 || version == 31; }

// The content class that each kind of level shares; kinds missing here take any content.
struct KindContent {
    std::int32_t kind;
    bool (*isContentOfKind)(const AS_CommonLevel& content);
};

// The cast also accepts classes derived from Content, so a more special content passes for its
// base class.
template <class Content>
bool isA(const AS_CommonLevel& content) {
    return dynamic_cast<const Content*>(&content) != nullptr;
}

// Sound levels and media links share one content class, so this test lets the content of either be
// attached to the other.
constexpr KindContent kKindContents[] = {
    {AS_DopeSheetLevelObj::kVectorDrawing, &isA<AS_CommonVectorDrawingLevel>},
    {AS_DopeSheetLevelObj::kBitmapDrawing, &isA<AS_CommonBitmapDrawingLevel>},
    {AS_DopeSheetLevelObj::kSound, &isA<AS_CommonSoundLevel>},
    {AS_DopeSheetLevelObj::kPeg, &isA<AS_CommonPegLevel>},
    {AS_DopeSheetLevelObj::kCamera, &isA<AS_CommonCameraLevel>},
    {AS_DopeSheetLevelObj::kMediaLink, &isA<AS_CommonSoundLevel>},
    {AS_DopeSheetLevelObj::kEffect, &isA<AS_CommonEffect>},
    {AS_DopeSheetLevelObj::kParamGroup, &isA<AS_CommonParamGroupLevel>},
};

[[nodiscard]] bool isContentOfKind(const AS_CommonLevel& content, std::int32_t kind) {
    for (const KindContent& entry : kKindContents)
        if (entry.kind == kind) return entry.isContentOfKind(content);
    return true;
}

}  // namespace

AS_ClonableLevel::AS_ClonableLevel(AS_CommonLevel* content, std::int32_t id, std::int32_t kind)
    : AS_DopeSheetLevelObj(id, kind), m_content(content) {
    // The number comes from the content's own counter, so each construction with content uses one
    // up, even when Load replaces it afterwards. Without content it stays 0.
    if (content != nullptr) m_cloneNumber = content->NextCloneNumber();
}

AS_ClonableLevel::~AS_ClonableLevel() = default;

void AS_ClonableLevel::Load(DB_Archive& archive) {
    // This class's part alone: a subclass reads its own fields after the whole of Load.
    AS_ClonableLevel::LoadWithoutContent(archive);
    // Taken before the reference is read, because DiscardSharedRef needs the count as it stood
    // then.
    const std::int32_t readCountBefore = archive.GetObjectTable().GetReadCount();
    UT_MaybeOwnedPtr<CPersistentObjBase> object = archive.ReadSharedRef();
    auto* content = dynamic_cast<AS_CommonLevel*>(object.Get());
    // A null reference is accepted and leaves the level without content. An object that is no
    // level content fails the cast and is refused like one of the wrong kind. The level fields and
    // the clone number have already been replaced by then, but m_content has not.
    if (object && (content == nullptr || !isContentOfKind(*content, GetKind()))) {
        archive.DiscardSharedRef(std::move(object), readCountBefore);
        archive.ThrowUnexpectedData();
    }
    (void)object.Release();  // counted from here on
    m_content.Reset(content);
    if (content == nullptr) return;
    // If level 7 reads content with id 3 from a version 30 stream, the content ends up with id 7;
    // in a later version it keeps 3, and only -1 would become 7.
    if (isOldStreamVersion(archive.GetVersion()) || content->GetContentId() == -1) content->SetContentId(GetId());
}

void AS_ClonableLevel::Store(DB_Archive& archive) {
    AS_ClonableLevel::StoreWithoutContent(archive);
    // An unregistered content class would leave the reference out and the stream unreadable.
    if (!archive.WriteSharedRef(m_content.Get())) archive.ThrowUnexpectedData();
}

void AS_ClonableLevel::LoadWithoutContent(DB_Archive& archive) {
    AS_DopeSheetLevelObj::Load(archive);
    m_cloneNumber = archive.ReadInt32();
}

void AS_ClonableLevel::StoreWithoutContent(DB_Archive& archive) {
    AS_DopeSheetLevelObj::Store(archive);
    // Written unsigned but read back with ReadInt32: the same four bytes, so the value survives
    // the round trip.
    archive.WriteUInt32(static_cast<std::uint32_t>(m_cloneNumber));
}

bool AS_ClonableLevel::AttachContent(AS_CommonLevel* content) {
    if (content == nullptr || !isContentOfKind(*content, GetKind())) return false;
    m_content.Reset(content);
    return true;
}

std::int32_t AS_ClonableLevel::GetCommonId() const { return m_content ? m_content->GetContentId() : -1; }

UT_String AS_ClonableLevel::GetName() const { return m_content ? m_content->GetName() : UT_String(); }

UT_String AS_ClonableLevel::GetDisplayName() const {
    if (IsUnique()) return GetName();
    // With the name Hero, clone number 2 and two holders this gives Hero(2); when the other holder
    // lets go, the level shows plain Hero again.
    return UT_FormatString("%S(%d)", GetName(), m_cloneNumber);
}

void AS_ClonableLevel::SetName(const UT_String& name) {
    if (m_content) (void)m_content->SetName(name);
}

// A level without content counts as unique, so GetDisplayName then answers the empty plain name.
bool AS_ClonableLevel::IsUnique() const { return !m_content || m_content->GetReferenceCount() < 2; }

bool AS_ClonableLevel::SharesContentWith(const AS_DopeSheetLevelObj& other) const {
    const auto* clonable = dynamic_cast<const AS_ClonableLevel*>(&other);
    return clonable != nullptr && clonable->GetCommonId() == GetCommonId();
}

// Null agrees with CanDuplicate answering false; a subclass that overrides one has to override the
// other.
std::unique_ptr<AS_ClonableLevel> AS_ClonableLevel::Duplicate(const UT_String&, std::int32_t, std::int32_t) {
    return nullptr;
}

std::unique_ptr<AS_ClonableLevel> AS_ClonableLevel::Clone(std::int32_t, std::int32_t) { return nullptr; }

void AS_ClonableLevel::StoreDragData(DD_DragDataStore& store) const {
    DB_Archive& archive = store.GetArchive();
    archive.WriteUInt32(static_cast<std::uint32_t>(GetId()));
    archive.WriteString(GetName());
    archive.WriteInt32(GetCommonId());
    archive.WriteString(GetNote());
    // A reader has to make the same version test before it reads this byte, or every later field
    // would be off by one.
    if (archive.GetVersion() >= kLockedVersion) archive.WriteBool(IsLocked());
}
