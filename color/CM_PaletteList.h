#pragma once
#include "color/CM_PaletteListInterface.h"

#include "persistence/CPersistentObjBase.h"

#include <cstdint>
#include <set>
#include <vector>

// The palette list of a project, as far as the project and the archive use it until the
// colour model exists: whether the default palette was made, and the scene numbers that
// have their per-scene palette set. It holds no palettes yet: every colour lookup finds
// nothing and recovery deletes the colours handed to it. Persistent type 120,
// "CM_PaletteList". Owned by the project; the archive and the scenes point at it.
class CM_PaletteList : public CPersistentObjBase, public CM_PaletteListInterface {
public:
    static constexpr std::uint16_t kTypeId = 120;

    CM_PaletteList() = default;
    // The project passes 1.
    explicit CM_PaletteList(std::int32_t argument) : m_argument(argument) {}

    void CreateDefaultPalette() { m_hasDefaultPalette = true; }
    [[nodiscard]] bool HasDefaultPalette() const noexcept { return m_hasDefaultPalette; }
    // Adds the per-scene palette set of a scene number (nothing when it has one).
    void AddScenePalettes(std::int32_t sceneNumber) { m_scenes.insert(sceneNumber); }
    // Adds the sets of the numbers that lack one.
    void SyncScenes(const std::vector<std::int32_t>& sceneNumbers);
    [[nodiscard]] const std::set<std::int32_t>& GetSceneNumbers() const noexcept { return m_scenes; }
    [[nodiscard]] std::int32_t GetArgument() const noexcept { return m_argument; }

    void FindColor(CM_ColorReference& record, std::int32_t context, const UT_UniqueId& colorId) const override;
    [[nodiscard]] const CM_Palette* FindPaletteOfColor(const UT_UniqueId& colorId) const override;
    void DescribePalette(CM_ColorReference& record, const CM_Palette* palette) const override;
    void RecoverColors(ColorTable& table, std::int32_t context) override;
    [[nodiscard]] bool IsTexture(const CPersistentObjBase& colorObject) const override;
    [[nodiscard]] std::int32_t GetGradientType(const CPersistentObjBase& colorObject) const override;

    // int32 argument, bool default palette, int32 count and the scene numbers ascending.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

private:
    std::int32_t m_argument = 0;
    bool m_hasDefaultPalette = false;
    std::set<std::int32_t> m_scenes;
};
