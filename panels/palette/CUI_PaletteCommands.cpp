/*
 * Pairs three commands so that each Execute returns its opposite: Remove yields Add for a whole
 * palette and Clone for a style, and those two yield a Remove with the matching flag. Add and
 * Clone take their snapshot in the constructor, so they must be built while the palette is still
 * listed and unchanged; Remove therefore creates its inverse before altering anything. Listeners
 * are told of the result last, when list and scene styles agree again.
 */
#include "panels/palette/CUI_AddPaletteCommand.h"
#include "panels/palette/CUI_ClonePaletteCommand.h"
#include "panels/palette/CUI_PaletteSnapshot.h"
#include "panels/palette/CUI_RemovePaletteCommand.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include <algorithm>

// The commands that take whole palettes or styles out of the list and put them back. The
// ones that put back keep the whole palette and the whole scene-style table, so that undoing
// a removal gives every scene back the style it showed.

// ---- Add

CUI_AddPaletteCommand::CUI_AddPaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId,
                                             std::int32_t sceneNumber)
    : UT_StreamCommand(sceneNumber, paletteList), CUI_BaseCommand(paletteList, paletteId, sceneNumber) {
    if (m_commandPaletteList == nullptr) return;
    m_position = CUI_PaletteSnapshot::PositionOf(*m_commandPaletteList, m_paletteId);
    m_sceneFlavours = m_commandPaletteList->GetSceneFlavours();
    if (CM_Palette* palette = FindCommandPalette()) (void)StoreObject(*palette);
}

std::unique_ptr<UT_Command> CUI_AddPaletteCommand::Execute() {
    // Runs only while the id is absent from the list; a palette already there means there is
    // nothing to put back.
    if (m_commandPaletteList == nullptr || FindCommandPalette() != nullptr) return nullptr;
    std::unique_ptr<CM_Palette> palette = CUI_PaletteSnapshot::Load(*this, m_paletteId);
    if (palette == nullptr) return nullptr;
    // Built while the palette is still absent, so it records no style version; the whole-palette
    // branch of Remove does not read one.
    auto inverse = std::make_unique<CUI_RemovePaletteCommand>(m_commandPaletteList, m_paletteId, false, m_commandScene);
    // A negative position must not reach the cast: -1 would become the largest std::size_t,
    // whereas the clamp makes it 0, the front of the list.
    if (!m_commandPaletteList->InsertPalette(palette, static_cast<std::size_t>(std::max(m_position, 0))))
        return nullptr;
    // Follows the insertion, so that the restored scene entries refer to a palette the list holds
    // again.
    CUI_PaletteSnapshot::RestoreSceneFlavours(*m_commandPaletteList, m_sceneFlavours);
    Notify(CM_PaletteListData(CM_PaletteListData::kPaletteAdded, m_paletteId));
    return inverse;
}

// ---- Clone

CUI_ClonePaletteCommand::CUI_ClonePaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId,
                                                 std::int32_t sceneNumber)
    : UT_StreamCommand(sceneNumber, paletteList), CUI_BaseCommand(paletteList, paletteId, sceneNumber) {
    if (m_commandPaletteList == nullptr) return;
    m_position = CUI_PaletteSnapshot::PositionOf(*m_commandPaletteList, m_paletteId);
    m_sceneFlavours = m_commandPaletteList->GetSceneFlavours();
    if (CM_Palette* palette = FindCommandPalette()) (void)StoreObject(*palette);
}

std::unique_ptr<UT_Command> CUI_ClonePaletteCommand::Execute() {
    if (FindCommandPalette() == nullptr) return nullptr;
    // Loaded before the listed palette is removed, so a snapshot that yields nothing leaves the
    // list as it was.
    std::unique_ptr<CM_Palette> palette = CUI_PaletteSnapshot::Load(*this, m_paletteId);
    if (palette == nullptr) return nullptr;
    // Built before the swap, so it records the style that is current without the removed one. If B
    // was removed and A is current now, the snapshot brings B back, and redoing removes B and
    // selects A again.
    auto inverse = std::make_unique<CUI_RemovePaletteCommand>(m_commandPaletteList, m_paletteId, true, m_commandScene);
    // Sent while the palette can still be found by its id; the next line takes it out, since the
    // snapshot returns under the same id.
    Notify(CM_PaletteListData(CM_PaletteListData::kPaletteAboutToGo, m_paletteId));
    m_commandPaletteList->RemovePalette(m_paletteId);
    (void)m_commandPaletteList->InsertPalette(palette, static_cast<std::size_t>(std::max(m_position, 0)));
    CUI_PaletteSnapshot::RestoreSceneFlavours(*m_commandPaletteList, m_sceneFlavours);
    Notify(CM_PaletteListData(CM_PaletteListData::kPaletteRestored, m_paletteId));
    return inverse;
}

// ---- Remove

CUI_RemovePaletteCommand::CUI_RemovePaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId,
                                                   bool styleFlag, std::int32_t sceneNumber)
    : CUI_BaseCommand(paletteList, paletteId, sceneNumber), m_styleFlag(styleFlag) {
    if (m_commandPaletteList != nullptr) m_position = CUI_PaletteSnapshot::PositionOf(*m_commandPaletteList, m_paletteId);
    // A palette without styles has no current version to ask for, so m_styleVersion keeps its
    // initial value.
    if (const CM_Palette* palette = FindCommandPalette(); palette != nullptr && !palette->GetFlavours().empty())
        m_styleVersion = palette->GetCurrentFlavourVersion();
}

std::unique_ptr<UT_Command> CUI_RemovePaletteCommand::Execute() {
    CM_Palette* palette = FindCommandPalette();
    if (palette == nullptr) return nullptr;
    if (!m_styleFlag) {
        // The constructor of the inverse stores the palette, so it has to run before
        // RemovePalette.
        auto inverse = std::make_unique<CUI_AddPaletteCommand>(m_commandPaletteList, m_paletteId, m_commandScene);
        m_commandPaletteList->RemovePalette(m_paletteId);
        Notify(CM_PaletteListData(CM_PaletteListData::kPaletteRemoved, m_paletteId));
        return inverse;
    }
    // A palette keeps at least one style.
    if (palette->GetFlavours().size() < 2) return nullptr;
    auto inverse = std::make_unique<CUI_ClonePaletteCommand>(m_commandPaletteList, m_paletteId, m_commandScene);
    // The style that was current when the command was built becomes current again (a style
    // added since then is the one removed); the scenes that showed the removed style follow.
    const UT_UniqueId removed = palette->GetCurrentFlavourVersion();
    // `removed` is a copy and stays usable after the style is gone. Example: built with A current,
    // then B is added and selected; B is removed here and A selected below.
    palette->RemoveFlavour(removed);
    if (m_styleVersion != removed) palette->SelectFlavourByVersion(m_styleVersion);
    // Comes after the selection, so the palette handed over already has its final current style.
    m_commandPaletteList->ReplaceFlavourInScenes(*palette, removed);
    Notify(CM_PaletteListData(CM_PaletteListData::kFlavourRemoved, m_paletteId));
    return inverse;
}
