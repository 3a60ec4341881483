/*
 * Reads a palette file through CUI_PaletteFileReader, appends its palettes to the list and builds
 * the undo step from the ids that went in. The list is touched only after the whole file was read,
 * so a refused or damaged file leaves nothing to roll back.
 */
#include "panels/palette/CUI_ImportPaletteCommand.h"

#include "panels/palette/CUI_PaletteFileReader.h"
#include "panels/palette/CUI_RemovePaletteCommand.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "platform/UT_ComplexCommand.h"

#include <vector>

CUI_ImportPaletteCommand::CUI_ImportPaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId,
                                                   std::int32_t sceneNumber, const PL_FileSpec& path)
    : CUI_BaseCommand(paletteList, paletteId, sceneNumber), m_path(path) {}

std::unique_ptr<UT_Command> CUI_ImportPaletteCommand::Execute() {
    m_errorText.clear();
    if (m_commandPaletteList == nullptr) return nullptr;
    std::vector<std::unique_ptr<CM_Palette>> palettes;
    {
        CUI_PaletteFileReader reader(m_path);
        if (!reader.Read(palettes)) {
            m_errorText = reader.GetErrorText();
            return nullptr;
        }
    }
    std::vector<UT_UniqueId> inserted;
    for (auto& palette : palettes) {
        // Names are settled one palette at a time, so two palettes of the same name within the
        // file also end up different: the first is already listed when the second asks.
        palette->SetName(m_commandPaletteList->MakeUniquePaletteName(palette->GetName()));
        const UT_UniqueId id = palette->GetId();
        // The reader gives every palette a new id; one the list holds already is dropped.
        if (m_commandPaletteList->InsertPalette(palette, m_commandPaletteList->GetPaletteCount())) inserted.push_back(id);
    }
    if (inserted.empty()) return nullptr;
    Notify(CM_PaletteListData(CM_PaletteListData::kPaletteAdded, inserted.back()));
    auto undo = std::make_unique<UT_ComplexCommand>();
    // Built after the insertions because the constructor of the removal looks its palette up in
    // the list.
    for (const UT_UniqueId& id : inserted)
        undo->Add(std::make_unique<CUI_RemovePaletteCommand>(m_commandPaletteList, id, false, m_commandScene));
    return undo;
}
