/*
 * Keeps the ordered entries of a scene's level hierarchy and answers questions about them by entry
 * index, by view position or by level id. View positions are first translated to an entry index,
 * and the entry accessors then do the work, with -1 passed along as the mark of an invalid
 * position. The entry list is the source of truth; the two view lists and the cached frame range
 * are derived from it. Code that replaces or reorders entries must therefore finish with
 * EntriesChanged, while SetFlag refreshes only what its flag affects. Loading and attaching a
 * scene both filter a separate list before committing it, so refused data leaves the current
 * entries alone.
 */
#include "scene/AS_CompositionOrder.h"

#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_BkgAutoExtention.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

// Entries, views, frame range and persistence. The hierarchy and its moves are in
// AS_CompositionOrder_Hierarchy.cpp.

namespace {

constexpr std::int32_t kTestedMaskBits = 0xFF;  // the masks' low byte only

// The bytes of the smallest stored entry: level id, shown, depth, expanded, visible.
constexpr std::size_t kStoredEntryBytes = 4 + 1 + 4 + 1 + 1;

// The view-mask class of a level, from its kind code.
std::int32_t levelClass(const AS_DopeSheetLevelObj& level) {
    // Each class is a single bit, so it can be tested against a view mask with a bitwise and. Both
    // drawing kinds share one bit, and a kind without a class yields 0, which matches no mask and
    // keeps the level out of every view.
    switch (level.GetKind()) {
    case AS_DopeSheetLevelObj::kVectorDrawing:
    case AS_DopeSheetLevelObj::kBitmapDrawing: return AS_CompositionOrder::kDrawingClass;
    case AS_DopeSheetLevelObj::kCamera: return AS_CompositionOrder::kCameraClass;
    case AS_DopeSheetLevelObj::kPeg: return AS_CompositionOrder::kPegClass;
    case AS_DopeSheetLevelObj::kSound: return AS_CompositionOrder::kSoundClass;
    case AS_DopeSheetLevelObj::kMediaLink: return AS_CompositionOrder::kMediaLinkClass;
    case AS_DopeSheetLevelObj::kEffect: return AS_CompositionOrder::kEffectClass;
    case AS_DopeSheetLevelObj::kParamGroup: return AS_CompositionOrder::kParamGroupClass;
    default: return 0;
    }
}

// An entry as a file describes it before its fields are read.
AS_CompositionEntry blankEntry() {
    AS_CompositionEntry entry;
    entry.depth = 0;
    entry.visible = false;
    return entry;
}

}  // namespace

AS_CompositionOrder::AS_CompositionOrder(CDopeSheetObj* scene) : m_scene(scene) {}

AS_CompositionOrder::~AS_CompositionOrder() = default;

void AS_CompositionOrder::SetScene(CDopeSheetObj* scene) {
    if (scene != nullptr) {
        // The new scene has to be in place before the filtering, because DropUnusableEntries looks
        // levels up through m_scene. The filter works on a copy, so restoring the pointer is
        // enough to undo a failed attempt.
        CDopeSheetObj* previous = std::exchange(m_scene, scene);
        std::vector<AS_CompositionEntry> entries = m_entries;
        if (!DropUnusableEntries(entries)) {
            m_scene = previous;
            throw DB_Exception::FromKey("IDS_DB_UNEXPECTED_DATA");
        }
        m_entries = std::move(entries);
    } else {
        // Detaching keeps the entries. With no scene no level can be found, so the rebuild below
        // leaves both view lists empty until a scene is attached again.
        m_scene = nullptr;
    }
    EntriesChanged();
}

AS_DopeSheetLevelObj* AS_CompositionOrder::FindLevel(std::int32_t levelId) const {
    // Without a scene every id counts as unknown, which callers see as a null level.
    if (m_scene == nullptr || !m_scene->HasLevel(levelId)) return nullptr;
    return m_scene->GetLevel(levelId);
}

// Filters the list in place, keeping the first entry of a repeated level id. An empty list is
// accepted; false means that there were entries and all of them were dropped.
bool AS_CompositionOrder::DropUnusableEntries(std::vector<AS_CompositionEntry>& entries) const {
    if (entries.empty()) return true;
    std::set<std::int32_t> seen;
    for (std::size_t i = 0; i < entries.size();) {
        // The id is recorded only when its level exists. The index moves on only past a kept
        // entry, since an erase brings the next candidate to the same place.
        if (FindLevel(entries[i].levelId) != nullptr && seen.insert(entries[i].levelId).second) {
            ++i;
            continue;
        }
        const std::int32_t depth = entries[i].depth;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        // Lifts the whole subtree of the dropped entry by one level, stopping at the first entry
        // that is not deeper. For depths 1, 2, 3, 2, 1, dropping the first leaves 1, 2, 1, 1: the
        // former children become top-level and the grandchild stays below its parent.
        for (std::size_t j = i; j < entries.size() && entries[j].depth > depth; ++j) --entries[j].depth;
    }
    return !entries.empty();
}

void AS_CompositionOrder::Load(DB_Archive& archive) {
    const bool withLayerFlag = archive.GetVersion() >= kLayerFlagVersion;
    // The smallest entry takes 11 bytes, or 12 when the version has the layer flag.
    const std::size_t count = archive.ReadCount(kStoredEntryBytes + (withLayerFlag ? 1 : 0));
    std::vector<AS_CompositionEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        AS_CompositionEntry entry = blankEntry();
        // The field order and the version test must match Store exactly, since the stream carries
        // no field names.
        archive.ReadInt32(entry.levelId).ReadBool(entry.shown).ReadInt32(entry.depth).ReadBool(entry.expanded);
        if (withLayerFlag) archive.ReadBool(entry.layerFlag);
        archive.ReadBool(entry.visible);
        if (entry.depth < 0) archive.ThrowUnexpectedData();  // written as unsigned, never above 2^31
        entries.push_back(entry);
    }
    // Without a scene the level ids cannot be checked yet; SetScene does the same filtering when
    // one is attached.
    if (m_scene != nullptr && !DropUnusableEntries(entries)) archive.ThrowUnexpectedData();
    m_entries = std::move(entries);
    EntriesChanged();
}

void AS_CompositionOrder::Store(DB_Archive& archive) {
    const bool withLayerFlag = archive.GetVersion() >= kLayerFlagVersion;
    archive.WriteUInt32(static_cast<std::uint32_t>(m_entries.size()));
    // Only these fields are persistent. The other display flags are not written, so after a load
    // they hold the values a newly constructed entry has.
    for (const AS_CompositionEntry& entry : m_entries) {
        archive.WriteInt32(entry.levelId).WriteBool(entry.shown);
        archive.WriteUInt32(static_cast<std::uint32_t>(entry.depth)).WriteBool(entry.expanded);
        if (withLayerFlag) archive.WriteBool(entry.layerFlag);
        archive.WriteBool(entry.visible);
    }
}

// ---- Entries

const AS_CompositionEntry* AS_CompositionOrder::GetEntry(std::int32_t index) const {
    // The pointer refers into m_entries, so it must not be kept across a change that inserts,
    // removes or replaces entries.
    return IsValidIndex(index) ? &m_entries[static_cast<std::size_t>(index)] : nullptr;
}

std::int32_t AS_CompositionOrder::GetLevelIdAt(std::int32_t index) const {
    const AS_CompositionEntry* entry = GetEntry(index);
    return entry != nullptr ? entry->levelId : -1;
}

AS_DopeSheetLevelObj* AS_CompositionOrder::GetLevelAt(std::int32_t index) const {
    const AS_CompositionEntry* entry = GetEntry(index);
    return entry != nullptr ? FindLevel(entry->levelId) : nullptr;
}

std::int32_t AS_CompositionOrder::GetDepth(std::int32_t index) const {
    const AS_CompositionEntry* entry = GetEntry(index);
    return entry != nullptr ? entry->depth : 0;
}

bool AS_CompositionOrder::GetEntryFlag(std::int32_t index, bool AS_CompositionEntry::*field) const {
    const AS_CompositionEntry* entry = GetEntry(index);
    return entry != nullptr && entry->*field;
}

// Refreshes neither the views nor the frame range, so it suits only flags that neither depends on.
void AS_CompositionOrder::SetEntryFlag(std::int32_t index, bool AS_CompositionEntry::*field, bool value) {
    if (IsValidIndex(index)) m_entries[static_cast<std::size_t>(index)].*field = value;
}

void AS_CompositionOrder::SetFlag(std::int32_t kind, std::int32_t index, bool value) {
    if (!IsValidIndex(index)) return;
    if (kind == 0) {
        m_entries[static_cast<std::size_t>(index)].visible = value;
        // Membership of the view lists does not depend on the visible flag, so only the frame
        // range becomes outdated.
        InvalidateFrameRange();
    } else if (kind == 3) {
        // Shown is written to every descendant too, overwriting their individual values; the lists
        // are rebuilt once after the whole run.
        const std::int32_t end = SubtreeEnd(index);
        for (std::int32_t i = index; i < end; ++i) m_entries[static_cast<std::size_t>(i)].shown = value;
        RebuildViews();
    }
}

// ---- Views

const std::vector<std::int32_t>* AS_CompositionOrder::ViewList(std::int32_t kind) const {
    // Null means that the kind has no list of its own. That covers kinds 0 and 1 as well as
    // unknown kinds, so callers that must tell them apart check the range of the kind first.
    if (kind == 2) return &m_view2;
    if (kind == 3) return &m_view3;
    return nullptr;
}

std::int32_t AS_CompositionOrder::GetViewCount(std::int32_t kind) const {
    if (kind == 0 || kind == 1) return GetCount();
    const std::vector<std::int32_t>* list = ViewList(kind);
    return list != nullptr ? static_cast<std::int32_t>(list->size()) : 0;
}

std::int32_t AS_CompositionOrder::ToOrderIndex(std::int32_t kind, std::int32_t index) const {
    // The bounds depend on the kind: with a list of {1, 4, 6}, index 1 gives entry 4 and index 3
    // gives -1, while kinds 0 and 1 return a valid index unchanged.
    if (kind < 0 || kind >= kViewKindCount || index < 0 || index >= GetViewCount(kind)) return -1;
    const std::vector<std::int32_t>* list = ViewList(kind);
    return list != nullptr ? (*list)[static_cast<std::size_t>(index)] : index;
}

AS_ViewPosition AS_CompositionOrder::ToViewPosition(std::int32_t kind, std::int32_t entryIndex) const {
    if (kind < 0 || kind >= kViewKindCount) return {kind, 0};
    const std::vector<std::int32_t>* list = ViewList(kind);
    if (list == nullptr) return {kind, entryIndex};
    // The list is ascending, so the search can stop at the first larger value. In {1, 4, 6}, entry
    // 4 is at place 1, while entry 5 ends the loop at 6 and gives -1.
    for (std::size_t i = 0; i < list->size() && (*list)[i] <= entryIndex; ++i)
        if ((*list)[i] == entryIndex) return {kind, static_cast<std::int32_t>(i)};
    return {kind, -1};
}

AS_ViewPosition AS_CompositionOrder::GetInsertionViewPosition(std::int32_t kind, std::int32_t entryIndex) const {
    const std::vector<std::int32_t>* list = ViewList(kind);
    if (list == nullptr) return ToViewPosition(kind, entryIndex);
    // The binary search relies on the ascending order that RebuildViews produces. In {1, 4, 6},
    // entry 5 would go to place 2 and entry 7 to place 3, the end of the list.
    const auto it = std::lower_bound(list->begin(), list->end(), entryIndex);
    return {kind, static_cast<std::int32_t>(it - list->begin())};
}

AS_ViewPosition AS_CompositionOrder::GetViewPosition(std::int32_t kind, std::int32_t levelId) const {
    if (kind < 0 || kind >= kViewKindCount) return {kind, -1};
    const std::int32_t index = FindLevelIndex(levelId);
    if (kind == 0 || kind == 1) return {1, index};
    if (index == -1) return {kind, -1};
    return ToViewPosition(kind, index);
}

AS_DopeSheetLevelObj* AS_CompositionOrder::GetViewLevel(AS_ViewPosition position) const {
    return GetLevelAt(ToOrderIndex(position));
}

AS_DopeSheetLevelObj* AS_CompositionOrder::GetViewLevel2(std::int32_t kind, std::int32_t index) const {
    return GetLevelAt(ToOrderIndex(kind, index));
}

std::int32_t AS_CompositionOrder::GetViewLevelId(AS_ViewPosition position) const {
    return GetLevelIdAt(ToOrderIndex(position));
}

std::int32_t AS_CompositionOrder::GetViewDepth(AS_ViewPosition position) const {
    const std::int32_t index = ToOrderIndex(position);
    // GetDepth reads 0 for an invalid index, as it does for the root, so the invalid position is
    // singled out here.
    return index == -1 ? -1 : GetDepth(index);
}

bool AS_CompositionOrder::IsViewExpanded(AS_ViewPosition position) const {
    return IsExpandedAt(ToOrderIndex(position));
}

void AS_CompositionOrder::SetViewExpanded(AS_ViewPosition position, bool value) {
    SetExpandedAt(ToOrderIndex(position), value);
}

bool AS_CompositionOrder::IsViewVisible(AS_ViewPosition position) const {
    return IsVisibleAt(ToOrderIndex(position));
}

// The kind in the position only serves to find the entry; the visible flag is what changes, even
// for a position in the exposure sheet.
void AS_CompositionOrder::SetViewVisible(AS_ViewPosition position, bool value) {
    SetVisibleAt(ToOrderIndex(position), value);
}

bool AS_CompositionOrder::IsViewEffectParametersShown(AS_ViewPosition position) const {
    return IsEffectParametersShownAt(ToOrderIndex(position));
}

void AS_CompositionOrder::SetViewEffectParametersShown(AS_ViewPosition position, bool value) {
    SetEffectParametersShownAt(ToOrderIndex(position), value);
}

bool AS_CompositionOrder::IsInView(std::int32_t kind, const AS_CompositionEntry& entry,
                                   const std::vector<std::int32_t>& backgroundLevelIds) const {
    // The kind indexes m_viewMasks below, so it has to be checked first. The entry's shown flag
    // plays no part here; RebuildViews and IsVisibleInView test it themselves.
    if (kind < 0 || kind >= kViewKindCount) return false;
    const AS_DopeSheetLevelObj* level = FindLevel(entry.levelId);
    if (level == nullptr) return false;
    // For kind 3 the mask 49 is 1 + 16 + 32, admitting drawings, sounds and media links; a camera
    // gives 4 & 49 = 0 and is left out.
    if ((levelClass(*level) & m_viewMasks[static_cast<std::size_t>(kind)] & kTestedMaskBits) == 0) return false;
    return kind != 2 ||
           std::find(backgroundLevelIds.begin(), backgroundLevelIds.end(), entry.levelId) == backgroundLevelIds.end();
}

bool AS_CompositionOrder::IsInView(std::int32_t kind, const AS_CompositionEntry& entry) const {
    // Fetches the background levels on each call for kind 2. Loops over many entries should fetch
    // them once and use the other overload, as RebuildViews does.
    const std::vector<std::int32_t> background =
        kind == 2 ? BackgroundLevelIds() : std::vector<std::int32_t>();
    return IsInView(kind, entry, background);
}

bool AS_CompositionOrder::IsVisibleInView(std::int32_t kind, std::int32_t entryIndex) const {
    const AS_CompositionEntry* entry = GetEntry(entryIndex);
    if (entry == nullptr || !IsInView(kind, *entry)) return false;
    if (kind == 0) return entry->visible;
    if (kind == 3) return entry->shown;
    return true;
}

std::vector<std::int32_t> AS_CompositionOrder::ToOrderIndexes(const std::vector<AS_ViewPosition>& positions) const {
    std::vector<std::int32_t> indexes;
    indexes.reserve(positions.size());
    // Invalid positions stay in the result as -1, so it lines up with the input one for one.
    for (const AS_ViewPosition& position : positions) indexes.push_back(ToOrderIndex(position));
    return indexes;
}

std::vector<std::int32_t> AS_CompositionOrder::ToViewIndexes(std::int32_t kind,
                                                             const std::vector<std::int32_t>& levelIds) const {
    std::vector<std::int32_t> indexes;
    indexes.reserve(levelIds.size());
    for (const std::int32_t levelId : levelIds) indexes.push_back(GetViewPosition(kind, levelId).index);
    return indexes;
}

std::vector<std::int32_t> AS_CompositionOrder::BackgroundLevelIds() const {
    if (m_scene == nullptr) return {};
    return DS_BkgAutoExtention::GetInstance().GetBackgroundLevelIds(m_scene->GetNumber());
}

void AS_CompositionOrder::RebuildViews() {
    m_view2.clear();
    m_view3.clear();
    // The background levels come from outside the entries, so a change to them reaches m_view2
    // only at the next rebuild.
    const std::vector<std::int32_t> background = BackgroundLevelIds();
    for (std::int32_t i = 0; i < GetCount(); ++i) {
        const AS_CompositionEntry& entry = m_entries[static_cast<std::size_t>(i)];
        // An entry that is not shown is missing from both lists. Going through the entries in
        // order is what keeps the lists ascending.
        if (!entry.shown) continue;
        if (IsInView(3, entry, background)) m_view3.push_back(i);
        if (IsInView(2, entry, background)) m_view2.push_back(i);
    }
}

void AS_CompositionOrder::EntriesChanged() {
    InvalidateFrameRange();
    RebuildViews();
}

// ---- Frame range

std::pair<std::int32_t, std::int32_t> AS_CompositionOrder::GetFrameRange() const {
    if (m_frameRangeOutOfDate) {
        // The starting values lose to any real frame: levels exposed on 3 to 10 and 1 to 5 give
        // (1, 10). If no level counts, last stays at -1 and first is set to match.
        std::int32_t first = std::numeric_limits<std::int32_t>::max();
        std::int32_t last = -1;
        for (const AS_CompositionEntry& entry : m_entries) {
            const AS_DopeSheetLevelObj* level = entry.visible ? FindLevel(entry.levelId) : nullptr;
            if (level == nullptr || level->GetExposedLength() <= 0 || level->GetLastFrame() == -1) continue;
            first = std::min(first, level->GetFirstExposedFrame());
            last = std::max(last, level->GetLastExposedFrame());
        }
        if (last == -1) first = -1;
        m_firstFrame = first;
        m_lastFrame = last;
        m_frameRangeOutOfDate = false;
    }
    return {m_firstFrame, m_lastFrame};
}

std::int32_t AS_CompositionOrder::GetLastVisibleFrame() const {
    std::int32_t last = 0;
    bool found = false;
    for (const AS_CompositionEntry& entry : m_entries) {
        const AS_DopeSheetLevelObj* level = entry.visible ? FindLevel(entry.levelId) : nullptr;
        if (level == nullptr || level->GetLastExposedFrame() == -1) continue;
        // The first level found sets the result outright, and later ones can only raise it. Since
        // nothing is cached, changed exposures show up here without InvalidateFrameRange.
        last = found ? std::max(last, level->GetLastExposedFrame()) : level->GetLastExposedFrame();
        found = true;
    }
    return last;
}
