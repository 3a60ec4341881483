/*
 * Repeats one column's block of frames by copying it once into a memory stream and pasting that
 * stream, once per repetition, at the frame right after the block. Execute binds the stored
 * selection first, because the block, the paste target and the final notification are all derived
 * from it. The pastes' own undo commands serve only to show whether a paste worked. The inverse is
 * instead a single remove command whose frame range is computed from the block and the pasted
 * length.
 */
#include "commands/DC_CycleCommand.h"

#include "commands/DC_RemoveCellsCommand.h"
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/detail/selectedColumns.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

DC_CycleCommand::DC_CycleCommand(CAnimationSetObj* project, const AS_CellIterator& selection, std::int32_t sceneNumber,
                                 std::int32_t count)
    : DC_Command(project, true, sceneNumber), m_repetitions(count - 1), m_selection(selection) {}

DC_CycleCommand::~DC_CycleCommand() = default;

void DC_CycleCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

std::unique_ptr<UT_Command> DC_CycleCommand::Execute() {
    // The empty check also guards the back() call on the column list below.
    if (!BindCellIterator(m_selection) || m_selection.GetSelection().IsEmpty()) return nullptr;
    const std::int32_t first = m_selection.GetSelection().FirstFrame();
    const std::int32_t last = m_selection.GetSelection().LastFrame();
    const std::int32_t column = m_selection.GetSelection().GetColumns().back();
    if (first < 0 || last < first || m_repetitions < 1) return nullptr;
    const std::int32_t kind = m_selection.GetSelectionViewKind();

    // The block's drawings travel by identification only: the repetitions show them again.
    DS_CellCopyOptions copyOptions;
    copyOptions.fromCommand = true;
    const AS_CellIterator block = selectColumnFrames(m_selection, column, first, last);
    std::unique_ptr<DB_MemFile> payload = DD_CopyCellsToStream(block, copyOptions, DS_PasteOptions());

    // The target stays put for every pass: each insertion lands directly behind the block and
    // pushes earlier repetitions further back. As all repetitions are equal, their order makes no
    // difference.
    const AS_CellIterator target = selectColumnFrames(m_selection, column, last + 1, last + 1);
    const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(
        m_selection.GetCompositionOrder()->GetViewLevel(AS_ViewPosition{kind, column}));
    // Taken before the first paste, since the pastes change the count and the inverse needs the
    // old one.
    const std::int32_t exposuresBefore = drawings != nullptr ? drawings->GetExposureCount() : 0;
    DS_PasteOptions options;
    options.pasteMode = DS_PasteOptions::kInsert;
    std::int32_t length = 0;
    for (std::int32_t r = 0; r < m_repetitions; ++r) {
        // Each paste consumes the stream, so it has to start from the beginning again.
        payload->Rewind();
        DB_Archive archive(payload.get(), true);
        std::int32_t columns = 0;
        std::unique_ptr<UT_Command> undo =
            DD_PasteCellData(GetProject(), target, archive, options, true, false, GetSceneNumber(), columns, length);
        if (undo == nullptr) {
            // A failure on the first pass means nothing was repeated.
            if (r == 0) return nullptr;
            break;
        }
    }
    // For a block at frames 4 to 7 shown 3 times, there are 2 repetitions of length 4, so end is 7
    // + 2 * 4 = 15 and the inverse removes 8 to 15.
    const std::int64_t end = static_cast<std::int64_t>(last) + static_cast<std::int64_t>(m_repetitions) * length;

    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget()) {
        AS_CellIterator selected(m_selection);
        selected.SetSelection(kind, first, m_selection.GetSelection().MinColumn(), last, column);
        selected.SetCurrentCell(first, kind, column);
        AS_CellIteratorObservable::GetGlobal().AssignSelection(selected);
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, target);
    }
    DS_PasteOptions removal = DS_PasteOptions().ConvertedModes();
    removal.createKeyframe = true;
    // A block reaching past a drawing level's exposures made empty cells before the first
    // repetition: the inverse takes them away with the repetitions.
    std::int32_t from = last + 1;
    std::int32_t to = static_cast<std::int32_t>(end);
    // With 5 exposures (frames 0 to 4) and a block at 3 to 7, from moves from 8 back to 5 and to
    // becomes the last exposure present now. For a level that is not a drawing level the plain
    // range stands.
    if (drawings != nullptr && exposuresBefore < from) {
        from = exposuresBefore;
        to = drawings->GetExposureCount() - 1;
    }
    return std::make_unique<DC_RemoveCellsCommand>(GetProject(), GetNotify(),
                                                   selectColumnFrames(m_selection, column, from, to), removal,
                                                   GetSceneNumber(), -1);
}
