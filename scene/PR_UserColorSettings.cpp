/*
 * Keeps colour and width choices in two ordered maps and answers from the preferences or the
 * configuration when a key has no entry. Each lookup or edit by level goes through KeyOf, so the
 * project's current scene decides which entry is touched. The setters and erasers that take a
 * level set m_changed even when the value stays the same; a store to a file and a load clear it.
 * Store and Load must agree on the stream order: element map, background map, then from version 32
 * the four flags.
 */
#include "scene/PR_UserColorSettings.h"

#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_Archive.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"

namespace {

// Configuration numbers of the dope sheet's default column width and row height, with the
// values of this edition for a run without a configuration.
constexpr std::int32_t kColumnWidthNumber = 16;
constexpr std::int32_t kFallbackColumnWidth = 100;
constexpr std::int32_t kRowHeightNumber = 17;
constexpr std::int32_t kFallbackRowHeight = 58;
// An element of a kind without a preference colour.
constexpr std::uint8_t kOtherKindGrey = 128;
// Stored entry: scene number and level id (int32 each) and three colour bytes, then from
// version 32 the int32 width.
constexpr std::size_t kEntryBytesBefore32 = 4 + 4 + 3;
// 15 bytes, against 11 before version 32. Both sizes have to follow what StoreMap writes, because
// LoadMap hands them to ReadCount, which rejects a count the stream cannot hold.
constexpr std::size_t kEntryBytes = kEntryBytesBefore32 + 4;

// The fallback serves only a run without a UT_Config instance; with one, the answer of GetInt is
// returned as it is.
std::int32_t configInt(std::int32_t id, std::int32_t fallback) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr ? config->GetInt(id) : fallback;
}

// Copies the three colour bytes only. The width stays at kDefaultWidth, so a record made from a
// preference carries 100 and not the configured column width.
PR_UserColorSettings::ElementColorRecord recordOf(CM_ColorRGBA color) {
    PR_UserColorSettings::ElementColorRecord record;
    record.red = color.r;
    record.green = color.g;
    record.blue = color.b;
    return record;
}

PR_UserColorSettings::ElementColorRecord preferenceRecord(PR_Preferences::UIColor which) {
    return recordOf(PR_Preferences::Instance().GetUIColor(which));
}

}  // namespace

// ---- Colours.

PR_UserColorSettings::ElementKey PR_UserColorSettings::KeyOf(const AS_DopeSheetLevelObj& level) const {
    // Without a project or a current scene the number is 0. The level's own scene is not asked:
    // level id 5 gives the key {1, 5} while scene 1 is current and {2, 5} once scene 2 is, which
    // are two separate entries.
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    return {scene != nullptr ? scene->GetNumber() : 0, level.GetId()};
}

PR_UserColorSettings::ElementColorRecord PR_UserColorSettings::GetKindColor(const AS_DopeSheetLevelObj& level) {
    using Color = PR_Preferences::UIColor;
    switch (level.GetKind()) {
        case AS_DopeSheetLevelObj::kVectorDrawing: return preferenceRecord(Color::Drawing);
        case AS_DopeSheetLevelObj::kBitmapDrawing: return preferenceRecord(Color::Image);
        case AS_DopeSheetLevelObj::kSound: return preferenceRecord(Color::Sound);
        case AS_DopeSheetLevelObj::kPeg: return preferenceRecord(Color::Peg);
        case AS_DopeSheetLevelObj::kEffect: return preferenceRecord(Color::Effect);
        case AS_DopeSheetLevelObj::kParamGroup: return preferenceRecord(Color::ParamGroup);
        case AS_DopeSheetLevelObj::kCamera: return preferenceRecord(Color::Camera);
        case AS_DopeSheetLevelObj::kMediaLink: return preferenceRecord(Color::Media);
        default: break;
    }
    return ElementColorRecord{kDefaultWidth, kOtherKindGrey, kOtherKindGrey, kOtherKindGrey};
}

PR_UserColorSettings::ElementColorRecord PR_UserColorSettings::GetDefaultBackgroundColor() {
    return preferenceRecord(PR_Preferences::UIColor::TimelineBG);
}

PR_UserColorSettings::ElementColorRecord PR_UserColorSettings::GetElementColor(const AS_DopeSheetLevelObj& level) const {
    const auto found = m_elementColors.find(KeyOf(level));
    return found != m_elementColors.end() ? found->second : GetKindColor(level);
}

// Replaces the whole record, width included, so a caller that changes only the colour has to pass
// the width it wants kept.
void PR_UserColorSettings::SetElementColor(const AS_DopeSheetLevelObj& level, const ElementColorRecord& record) {
    m_changed = true;
    m_elementColors[KeyOf(level)] = record;
}

// The column width lives in the same entry and goes with it; GetColumnWidth then answers the
// configured value again.
void PR_UserColorSettings::EraseElementColor(const AS_DopeSheetLevelObj& level) {
    m_changed = true;
    m_elementColors.erase(KeyOf(level));
}

PR_UserColorSettings::ElementColorRecord PR_UserColorSettings::GetBackgroundColor(const AS_DopeSheetLevelObj& level) const {
    const auto found = m_backgroundColors.find(KeyOf(level));
    return found != m_backgroundColors.end() ? found->second : GetDefaultBackgroundColor();
}

void PR_UserColorSettings::SetBackgroundColor(const AS_DopeSheetLevelObj& level, const ElementColorRecord& record) {
    m_changed = true;
    m_backgroundColors[KeyOf(level)] = record;
}

void PR_UserColorSettings::EraseBackgroundColor(const AS_DopeSheetLevelObj& level) {
    m_changed = true;
    m_backgroundColors.erase(KeyOf(level));
}

bool PR_UserColorSettings::HasBackgroundColor(const AS_DopeSheetLevelObj& level) const {
    return m_backgroundColors.contains(KeyOf(level));
}

// ---- Widths.

std::int32_t PR_UserColorSettings::GetColumnWidth(const AS_DopeSheetLevelObj& level) const {
    const auto found = m_elementColors.find(KeyOf(level));
    return found != m_elementColors.end() ? found->second.width : configInt(kColumnWidthNumber, kFallbackColumnWidth);
}

void PR_UserColorSettings::SetColumnWidth(const AS_DopeSheetLevelObj& level, std::int32_t width) {
    m_changed = true;
    const ElementKey key = KeyOf(level);
    auto found = m_elementColors.find(key);
    // A width needs a record to live in, so the kind's present colour is copied into the new
    // entry. From then on a changed preference no longer shows on this element until its entry is
    // erased or given another colour.
    if (found == m_elementColors.end()) found = m_elementColors.emplace(key, GetKindColor(level)).first;
    found->second.width = width;
}

void PR_UserColorSettings::ResetColumnWidths() {
    const std::int32_t width = configInt(kRowHeightNumber, kFallbackRowHeight);
    // Only existing entries are touched; an element without one still gets its width from the
    // fallback in GetColumnWidth.
    for (auto& [key, record] : m_elementColors) record.width = width;
}

// ---- Persistence.

bool PR_UserColorSettings::IsLive(const ElementKey& key) const {
    if (m_project == nullptr) return true;  // nothing to check against
    // Level ids are looked up inside their scene, so the scene has to exist first. An entry made
    // under scene number 0 lasts only if the project has such a scene holding that level.
    const CDopeSheetObj* scene = m_project->GetScene(key.sceneNumber);
    return scene != nullptr && scene->GetLevel(key.levelId) != nullptr;
}

void PR_UserColorSettings::StoreMap(DB_Archive& archive, const ColorMap& map) const {
    // The count comes first and LoadMap reads exactly that many entries, so dead ones must be
    // filtered out before this call. Both maps share one layout: backgrounds carry a width too,
    // though GetColumnWidth never reads it.
    archive.WriteInt32(static_cast<std::int32_t>(map.size()));
    for (const auto& [key, record] : map) {
        archive.WriteInt32(key.sceneNumber).WriteInt32(key.levelId);
        archive.WriteChar(record.red).WriteChar(record.green).WriteChar(record.blue);
        if (archive.GetVersion() >= kWidthVersion) archive.WriteInt32(record.width);
    }
}

void PR_UserColorSettings::Store(DB_Archive& archive) {
    if (archive.IsCopyMode()) {
        // A copy leaves this object as it is.
        ColorMap elements;
        ColorMap backgrounds;
        for (const auto& entry : m_elementColors)
            if (IsLive(entry.first)) elements.insert(entry);
        for (const auto& entry : m_backgroundColors)
            if (IsLive(entry.first)) backgrounds.insert(entry);
        StoreMap(archive, elements);
        StoreMap(archive, backgrounds);
    } else {
        std::erase_if(m_elementColors, [this](const auto& entry) { return !IsLive(entry.first); });
        std::erase_if(m_backgroundColors, [this](const auto& entry) { return !IsLive(entry.first); });
        m_changed = false;
        StoreMap(archive, m_elementColors);
        StoreMap(archive, m_backgroundColors);
    }
    if (archive.GetVersion() >= kWidthVersion) {
        archive.WriteBool(m_showElementNames).WriteBool(m_exposureWithText);
        archive.WriteBool(m_showAnnotations).WriteBool(m_showThumbnails);
    }
}

void PR_UserColorSettings::LoadMap(DB_Archive& archive, ColorMap& map) {
    const bool withWidth = archive.GetVersion() >= kWidthVersion;
    const std::size_t count = archive.ReadCount(withWidth ? kEntryBytes : kEntryBytesBefore32);
    // Entries from before version 32 have no width in the stream; each takes configuration number
    // 17, or 58 without a configuration.
    const std::int32_t oldWidth = configInt(kRowHeightNumber, kFallbackRowHeight);
    for (std::size_t i = 0; i < count; ++i) {
        ElementKey key;
        key.sceneNumber = archive.ReadInt32();
        key.levelId = archive.ReadInt32();
        ElementColorRecord& record = map[key];  // a key read twice keeps its last values
        record.red = archive.ReadUChar();
        record.green = archive.ReadUChar();
        record.blue = archive.ReadUChar();
        record.width = withWidth ? archive.ReadInt32() : oldWidth;
    }
}

void PR_UserColorSettings::Load(DB_Archive& archive) {
    // Everything is read into locals and the members change only after the last read, so an
    // exception part-way leaves the settings and the changed mark as they were.
    ColorMap elements;
    ColorMap backgrounds;
    LoadMap(archive, elements);
    LoadMap(archive, backgrounds);
    // In the order Store writes them: element names, exposure text, annotations, thumbnails. Older
    // files keep these values, which equal the member defaults.
    bool flags[4] = {true, true, true, false};
    if (archive.GetVersion() >= kWidthVersion)
        for (bool& flag : flags) flag = archive.ReadBool();

    m_elementColors = std::move(elements);
    m_backgroundColors = std::move(backgrounds);
    m_showElementNames = flags[0];
    m_exposureWithText = flags[1];
    m_showAnnotations = flags[2];
    m_showThumbnails = flags[3];
    m_changed = false;
}
