#include "panels/palette/CUI_PaletteSnapshot.h"
#include "panels/palette/CUI_RenameFlavourCommand.h"
#include "panels/palette/CUI_RenamePaletteCommand.h"
#include "panels/palette/CUI_TintPaletteCommand.h"
#include "panels/palette/CUI_TypeChangePaletteCommand.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include <algorithm>

// The commands that change a palette in place: its name, its current style and that style's
// name, and the colours of its current style.

namespace {

// The flavour at the index; null when the palette has no such flavour.
const CM_Flavour* flavourAt(const CM_Palette& palette, std::uint32_t index) {
    return index < palette.GetFlavours().size() ? &palette.GetFlavours()[index] : nullptr;
}

}  // namespace

// ---- Tint

CUI_TintPaletteCommand::CUI_TintPaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId,
                                               CM_Palette& palette, std::int32_t sceneNumber)
    : UT_StreamCommand(sceneNumber, paletteList), CUI_BaseCommand(paletteList, paletteId, sceneNumber) {
    (void)StoreObject(palette);
}

std::unique_ptr<UT_Command> CUI_TintPaletteCommand::Execute() {
    CM_Palette* live = FindCommandPalette();
    if (live == nullptr) return nullptr;
    std::unique_ptr<CM_Palette> copy = CUI_PaletteSnapshot::Load(*this, m_paletteId);
    const std::int32_t index = live->GetCurrentFlavourIndex();
    if (copy == nullptr || index < 0 || static_cast<std::size_t>(index) >= copy->GetFlavours().size()) return nullptr;

    auto inverse = std::make_unique<CUI_TintPaletteCommand>(m_commandPaletteList, m_paletteId, *live, m_commandScene);
    copy->SetCurrentFlavourIndex(index);
    const UT_UniqueId version = live->GetCurrentFlavourVersion();
    m_commandPaletteList->SetSceneFlavour(m_commandScene, m_paletteId, version);
    const UT_UniqueId copyVersion = copy->GetCurrentFlavourVersion();
    const std::size_t count = std::min(live->GetColorCount(), copy->GetColorCount());
    for (std::size_t i = 0; i < count; ++i) {
        auto* to = dynamic_cast<CM_Color*>(live->GetColor(i));
        const auto* from = dynamic_cast<const CM_Color*>(copy->GetColor(i));
        if (to != nullptr && from != nullptr && from->HasVersion(copyVersion))
            to->CopyVersionFrom(version, copyVersion, *from);
    }
    Notify(CM_PaletteListData(CM_PaletteListData::kPaletteTinted, m_paletteId));
    return inverse;
}

// ---- Rename palette

CUI_RenamePaletteCommand::CUI_RenamePaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId,
                                                   std::int32_t sceneNumber)
    : CUI_BaseCommand(paletteList, paletteId, sceneNumber) {
    if (const CM_Palette* palette = FindCommandPalette()) m_name = palette->GetName();
}

std::unique_ptr<UT_Command> CUI_RenamePaletteCommand::Execute() {
    CM_Palette* palette = FindCommandPalette();
    if (palette == nullptr) return nullptr;
    auto inverse = std::make_unique<CUI_RenamePaletteCommand>(m_commandPaletteList, m_paletteId, m_commandScene);
    palette->SetName(m_name);
    Notify(CM_PaletteListData(CM_PaletteListData::kPaletteRenamed, m_paletteId));
    return inverse;
}

// ---- Rename style

CUI_RenameFlavourCommand::CUI_RenameFlavourCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId,
                                                   std::int32_t sceneNumber)
    : CUI_BaseCommand(paletteList, paletteId, sceneNumber) {
    const CM_Palette* palette = FindCommandPalette();
    if (palette == nullptr) return;
    m_styleIndex = static_cast<std::uint32_t>(std::max(palette->GetCurrentFlavourIndex(), 0));
    if (const CM_Flavour* flavour = flavourAt(*palette, m_styleIndex)) m_styleName = flavour->name;
}

std::unique_ptr<UT_Command> CUI_RenameFlavourCommand::Execute() {
    CM_Palette* palette = FindCommandPalette();
    const CM_Flavour* flavour = palette != nullptr ? flavourAt(*palette, m_styleIndex) : nullptr;
    if (flavour == nullptr) return nullptr;
    auto inverse = std::make_unique<CUI_RenameFlavourCommand>(m_commandPaletteList, m_paletteId, m_commandScene);
    palette->SetCurrentFlavourIndex(static_cast<std::int32_t>(m_styleIndex));
    m_commandPaletteList->SetSceneFlavour(m_commandScene, m_paletteId, flavour->version);
    palette->SetCurrentFlavourName(m_styleName);
    Notify(CM_PaletteListData(CM_PaletteListData::kFlavourRenamed, m_paletteId));
    return inverse;
}

// ---- Choose style

CUI_TypeChangePaletteCommand::CUI_TypeChangePaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId,
                                                           std::int32_t sceneNumber)
    : CUI_BaseCommand(paletteList, paletteId, sceneNumber) {
    if (const CM_Palette* palette = FindCommandPalette())
        m_styleIndex = static_cast<std::uint32_t>(std::max(palette->GetCurrentFlavourIndex(), 0));
}

std::unique_ptr<UT_Command> CUI_TypeChangePaletteCommand::Execute() {
    CM_Palette* palette = FindCommandPalette();
    const CM_Flavour* flavour = palette != nullptr ? flavourAt(*palette, m_styleIndex) : nullptr;
    if (flavour == nullptr) return nullptr;
    auto inverse = std::make_unique<CUI_TypeChangePaletteCommand>(m_commandPaletteList, m_paletteId, m_commandScene);
    palette->SetCurrentFlavourIndex(static_cast<std::int32_t>(m_styleIndex));
    m_commandPaletteList->SetSceneFlavour(m_commandScene, m_paletteId, flavour->version);
    Notify(CM_PaletteListData(CM_PaletteListData::kCurrentFlavourChanged, m_paletteId));
    return inverse;
}
