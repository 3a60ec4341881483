/*
 * Builds the command that removes what an import added and wraps it with the scene number it
 * belongs to. The constructor only assembles the removals; nothing changes until Execute runs the
 * inner command, whose inverse is wrapped the same way, so undo and redo alternate.
 */
#include "swf/import/FL_UndoImport.h"

#include "panels/palette/CUI_RemoveColorCommand.h"
#include "panels/palette/CUI_RemovePaletteCommand.h"

#include "commands/DC_RemoveLevelCommand.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "platform/UT_ComplexCommand.h"

FL_UndoImport::FL_UndoImport(CAnimationSetObj* project, std::int32_t sceneNumber,
                             const std::vector<std::int32_t>& levelIds, CM_PaletteList* paletteList,
                             const std::vector<UT_UniqueId>& paletteIds, const std::vector<UT_UniqueId>& colorIds)
    : m_sceneNumber(sceneNumber) {
    auto levels = std::make_unique<DC_RemoveLevelCommand>(project, true, sceneNumber, levelIds);
    // A null palette list leaves only the level removal, even when palette or colour ids are
    // given.
    if ((paletteIds.empty() && colorIds.empty()) || paletteList == nullptr) {
        m_inner = std::move(levels);
        return;
    }
    auto all = std::make_unique<UT_ComplexCommand>();
    for (const UT_UniqueId& paletteId : paletteIds)
        all->Add(std::make_unique<CUI_RemovePaletteCommand>(paletteList, paletteId, false, sceneNumber));
    // The owning palette is looked up now, before any removal has run; a colour found in no
    // palette is skipped.
    for (const UT_UniqueId& colorId : colorIds)
        if (const CM_Palette* palette = paletteList->FindPaletteOfColor(colorId))
            all->Add(std::make_unique<CUI_RemoveColorCommand>(paletteList, palette->GetId(), colorId, sceneNumber));
    all->Add(std::move(levels));
    m_inner = std::move(all);
}

// Takes ownership of a ready command; Execute uses this to wrap the inverse.
FL_UndoImport::FL_UndoImport(std::unique_ptr<UT_Command> inner, std::int32_t sceneNumber)
    : m_inner(std::move(inner)), m_sceneNumber(sceneNumber) {}

FL_UndoImport::~FL_UndoImport() = default;

std::unique_ptr<UT_Command> FL_UndoImport::Execute() {
    if (!m_inner) return nullptr;
    std::unique_ptr<UT_Command> inverse = m_inner->Execute();
    if (!inverse) return nullptr;
    // The inverse keeps the scene number, so RestoreContext activates the same scene for it.
    return std::make_unique<FL_UndoImport>(std::move(inverse), m_sceneNumber);
}

std::uint32_t FL_UndoImport::GetSize() const { return m_inner ? m_inner->GetSize() : 0; }

void FL_UndoImport::RestoreContext() { ActivateCommandScene(m_sceneNumber); }
