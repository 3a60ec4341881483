#include "color/CM_PaletteList.h"

#include "persistence/DB_Archive.h"

#include <set>

// Stored form: an int32 palette count and the palettes inline (no type id); then the scene
// flavours: an int32 scene count and per scene, ascending, its number, an int32 choice count
// and per choice, in signed palette-id order, the palette id and the flavour version (8 bytes
// each, low word first). Files older than 55 have no scene flavours: the current flavour of
// each palette as read stands for every scene until SyncWithScenes.
//
// Counts are checked against the bytes that remain before anything is allocated. A palette
// id that repeats one read before gets a new id: lookups, insertion and removal rely on
// unique ids, and the palette keeps its colours and flavours (its choices come from
// SyncWithScenes: its current flavour in every scene).

namespace {

// The least bytes a stored palette, scene and choice take.
constexpr std::size_t kMinPaletteBytes = 4 + 8 + 4 + 4 + 4;
constexpr std::size_t kMinSceneBytes = 4 + 4;
constexpr std::size_t kChoiceBytes = 8 + 8;

}  // namespace

void CM_PaletteList::Store(DB_Archive& archive) {
    archive.WriteInt32(static_cast<std::int32_t>(m_palettes.size()));
    for (const auto& palette : m_palettes) palette->Store(archive);
    archive.WriteInt32(static_cast<std::int32_t>(m_sceneFlavours.size()));
    for (const auto& [scene, choices] : m_sceneFlavours) {
        archive.WriteInt32(scene);
        archive.WriteInt32(static_cast<std::int32_t>(choices.size()));
        for (const auto& [palette, version] : choices) {
            archive.WriteUniqueId(palette);
            archive.WriteUniqueId(version);
        }
    }
}

void CM_PaletteList::Load(DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(kMinPaletteBytes);
    std::vector<std::unique_ptr<CM_Palette>> read;
    read.reserve(count);
    std::set<UT_UniqueId> ids;
    for (const auto& palette : m_palettes) ids.insert(palette->GetId());
    for (std::size_t i = 0; i < count; ++i) {
        auto palette = std::make_unique<CM_Palette>();
        palette->Load(archive);
        if (!ids.insert(palette->GetId()).second) {
            palette->SetId(UT_UniqueId::New());
            ids.insert(palette->GetId());
        }
        read.push_back(std::move(palette));
    }
    Choices legacy;
    SceneFlavours scenes;
    if (archive.GetVersion() < kSceneFlavoursVersion) {
        for (const auto& palette : read) legacy[palette->GetId()] = palette->GetCurrentFlavourVersion();
    } else {
        const std::size_t sceneCount = archive.ReadCount(kMinSceneBytes);
        for (std::size_t s = 0; s < sceneCount; ++s) {
            const std::int32_t scene = archive.ReadInt32();
            const std::size_t choiceCount = archive.ReadCount(kChoiceBytes);
            Choices& choices = scenes[scene];
            for (std::size_t c = 0; c < choiceCount; ++c) {
                const UT_UniqueId palette = archive.ReadUniqueId();
                choices[palette] = archive.ReadUniqueId();
            }
        }
    }

    for (auto& palette : read) m_palettes.push_back(std::move(palette));
    for (auto& [scene, choices] : scenes) {
        Choices& target = m_sceneFlavours[scene];
        for (auto& [palette, version] : choices) target[palette] = version;
    }
    m_legacyFlavours = std::move(legacy);
    Changed();
    FollowCurrentProject();
}

void CM_PaletteList::SyncWithScenes(const std::vector<std::int32_t>& sceneNumbers) {
    for (const std::int32_t scene : sceneNumbers)
        if (!m_sceneFlavours.contains(scene)) OnSceneAdded(scene);
    for (const auto& [scene, choices] : m_sceneFlavours)
        for (const auto& palette : m_palettes)
            if (!choices.contains(palette->GetId())) AddPaletteToSceneFlavours(*palette);
    if (!m_legacyFlavours.empty()) {
        for (auto& [scene, choices] : m_sceneFlavours) choices = m_legacyFlavours;
        m_legacyFlavours.clear();
    }
    Changed();
}
