#include "color/CM_PaletteList.h"

#include "persistence/CPersistentObjBase.h"
#include "persistence/DB_Archive.h"

void CM_PaletteList::SyncScenes(const std::vector<std::int32_t>& sceneNumbers) {
    m_scenes.insert(sceneNumbers.begin(), sceneNumbers.end());
}

void CM_PaletteList::Load(DB_Archive& archive) {
    const std::int32_t argument = archive.ReadInt32();
    const bool hasDefault = archive.ReadBool();
    const std::size_t count = archive.ReadCount(sizeof(std::int32_t));
    std::set<std::int32_t> scenes;
    for (std::size_t i = 0; i < count; ++i) scenes.insert(archive.ReadInt32());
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

void CM_PaletteList::FindColor(CM_ColorReference& record, std::int32_t /*context*/, const UT_UniqueId& /*colorId*/) const {
    record.SetColor(nullptr);
    record.SetVersion(UT_UniqueId());
}

const CM_Palette* CM_PaletteList::FindPaletteOfColor(const UT_UniqueId& /*colorId*/) const { return nullptr; }

void CM_PaletteList::DescribePalette(CM_ColorReference& record, const CM_Palette* /*palette*/) const {
    record.SetPaletteName(UT_String());
    record.SetPaletteFlag(0);
    record.SetFlavourName(UT_String());
}

void CM_PaletteList::RecoverColors(ColorTable& table, std::int32_t /*context*/) {
    for (auto& [id, reference] : table) {
        delete reference.GetColor();
        reference.SetColor(nullptr);
    }
}

bool CM_PaletteList::IsTexture(const CPersistentObjBase& /*colorObject*/) const { return false; }

std::int32_t CM_PaletteList::GetGradientType(const CPersistentObjBase& /*colorObject*/) const { return 0; }
