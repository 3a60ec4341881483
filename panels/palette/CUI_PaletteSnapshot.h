#pragma once
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "persistence/DB_Exception.h"
#include "persistence/UT_StreamCommand.h"

#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>

// Helpers of the palette commands that keep a whole palette in their snapshot stream.
namespace CUI_PaletteSnapshot {

// The palette read back from the command's snapshot; null when it cannot be read or holds
// another palette than the id.
[[nodiscard]] inline std::unique_ptr<CM_Palette> Load(UT_StreamCommand& command, const UT_UniqueId& paletteId) {
    try {
        std::unique_ptr<CPersistentObjBase> object = command.LoadObject();
        auto* palette = dynamic_cast<CM_Palette*>(object.get());
        if (palette == nullptr || palette->GetId() != paletteId) return nullptr;
        object.release();
        return std::unique_ptr<CM_Palette>(palette);
    } catch (const DB_Exception&) {
        return nullptr;
    }
}

// The palette's position in the list; the palette count when the list lacks it.
[[nodiscard]] inline std::int32_t PositionOf(const CM_PaletteList& list, const UT_UniqueId& paletteId) {
    std::size_t i = 0;
    while (i < list.GetPaletteCount() && list.GetPalette(i)->GetId() != paletteId) ++i;
    return static_cast<std::int32_t>(i);
}

// Puts back a scene-style table taken earlier (CM_PaletteList::GetSceneFlavours): every
// scene the list knows takes the table's choice for each palette of the list; a scene or a
// palette that the table lacks keeps its present choice, and scenes that are gone stay out.
inline void RestoreSceneFlavours(CM_PaletteList& list, const CM_PaletteList::SceneFlavours& table) {
    const CM_PaletteList::SceneFlavours current = list.GetSceneFlavours();
    for (const auto& [scene, choices] : current) {
        const auto stored = table.find(scene);
        if (stored == table.end()) continue;
        for (const auto& [palette, version] : stored->second)
            if (choices.contains(palette)) list.SetSceneFlavour(scene, palette, version);
    }
}

}  // namespace CUI_PaletteSnapshot
