/*
 * Keeps scene numbers in a set and moves them, with an argument and a default flag, to and from an
 * archive; Load reads in the order Store writes.
 */
#include "scene/CM_PaletteList.h"

#include "persistence/DB_Archive.h"

void CM_PaletteList::SyncScenes(const std::vector<std::int32_t>& sceneNumbers) {
    // Only adds: numbers already held but absent from the argument stay, and duplicates collapse.
    m_scenes.insert(sceneNumbers.begin(), sceneNumbers.end());
}

void CM_PaletteList::Load(DB_Archive& archive) {
    const std::int32_t argument = archive.ReadInt32();
    const bool hasDefault = archive.ReadBool();
    const std::size_t count = archive.ReadCount(sizeof(std::int32_t));
    std::set<std::int32_t> scenes;
    for (std::size_t i = 0; i < count; ++i) scenes.insert(archive.ReadInt32());
    // Members change only after the last read, so a throwing read leaves the list as it was.
    m_argument = argument;
    m_hasDefaultPalette = hasDefault;
    m_scenes = std::move(scenes);
}

void CM_PaletteList::Store(DB_Archive& archive) {
    archive.WriteInt32(m_argument);
    archive.WriteBool(m_hasDefaultPalette);
    archive.WriteInt32(static_cast<std::int32_t>(m_scenes.size()));
    for (const std::int32_t scene : m_scenes) archive.WriteInt32(scene);
}
