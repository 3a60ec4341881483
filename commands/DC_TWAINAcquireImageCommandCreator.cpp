/*
 * Turns the pages of one acquisition into imported images on successive frames, gathered in a
 * single history group. The start callback opens the group and clears the imported flag, each page
 * that goes in sets the flag and records its undo, and the end callback reads the flag to keep or
 * drop the group. The callbacks therefore have to arrive in the order start, pages, end.
 */
#include "commands/DC_TWAINAcquireImageCommandCreator.h"

#include "commands/DC_ImportImageCommand.h"

#include "scene/AS_CellIterator.h"
#include "scene/CAnimationSetObj.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_PixelMap.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <new>

namespace {

[[nodiscard]] UT_String importLabel() { return UT_GetLocalizedString("IDS_IMPORT_IMAGE", "DS_Strings"); }

// The page as RGB 24, or null when it cannot be converted.
[[nodiscard]] std::unique_ptr<BM_UncompressedBitmap> toRgb24(const BM_UncompressedBitmap& page) {
    // Running out of memory for a large page is treated like a failed conversion, so it costs that
    // page and does not end the acquisition.
    try {
        auto rgb = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(page.GetWidth(), page.GetHeight());
        if (BM_ConvertBitmap(*rgb, page)) return rgb;
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

}  // namespace

DC_TWAINAcquireImageCommandCreator::DC_TWAINAcquireImageCommandCreator(CAnimationSetObj* project, bool notify,
                                                                       AS_CellIterator* cell,
                                                                       const DS_PasteOptions& options,
                                                                       std::int32_t sceneNumber)
    : m_project(project), m_notify(notify), m_cell(cell), m_options(options), m_sceneNumber(sceneNumber) {}

DC_TWAINAcquireImageCommandCreator::~DC_TWAINAcquireImageCommandCreator() = default;

void DC_TWAINAcquireImageCommandCreator::OnAcquireStart() {
    m_imported = false;
    if (m_project != nullptr && m_project->GetCommandHistory() != nullptr) m_project->GetCommandHistory()->BeginGroup();
}

void DC_TWAINAcquireImageCommandCreator::OnImage(std::unique_ptr<BM_UncompressedBitmap> image) {
    if (!image || m_project == nullptr || m_cell == nullptr) return;
    if (image->GetBitsPerPixel() != 24) image = toRgb24(*image);
    // A page that cannot be converted or imported is skipped without moving the cell. If the cell
    // is at frame 5 and the second of three pages fails, the first lands on 5 and the third on 6.
    if (!image) return;
    DC_ImportImageCommand command(m_project, m_notify, *m_cell, std::make_unique<BM_KwyBitmap>(std::move(image)),
                                  m_options, m_sceneNumber);
    std::unique_ptr<UT_Command> undo = command.Execute();
    if (!undo) return;
    m_imported = true;
    if (UT_CommandHistory* history = m_project->GetCommandHistory()) history->Record(std::move(undo), importLabel());
    (void)m_cell->NextFrame();
}

void DC_TWAINAcquireImageCommandCreator::OnAcquireEnd() {
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (history == nullptr) return;
    if (m_imported) history->EndGroup(importLabel());
    else history->DiscardGroup();
}
